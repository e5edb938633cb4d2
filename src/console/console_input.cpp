// console_input.cpp - refilling, token collection and line skipping on standard input.
#include "console/console_input.h"

#include "console/parse_integer.h"

#include <array>
#include <cstring>
#include <string_view>

// GCC learnt the attribute in version 11; the generic tarball's g++ 10 keeps the canaries.
#if __has_attribute(no_stack_protector)
#define GCD_NO_STACK_PROTECTOR __attribute__((no_stack_protector))
#else
#define GCD_NO_STACK_PROTECTOR
#endif

namespace gcd {

bool ConsoleInput::Open() {
  const platform::HandleResult result =
      m_platform.GetStandardHandle(platform::StandardStream::Input);
  if (!result.obtained) {
    m_pending.Set(result.error);
    return false;
  }
  m_handle = result.handle;
  m_open = true;
  return true;
}

// No stack canary here and in the two functions below that carry a cut number into the next
// read, one of them for each chunk of input: their only locals in memory are the platform's
// result and a copy of constant size, which no index or length can overrun.
GCD_NO_STACK_PROTECTOR void ConsoleInput::Refill() {
  if (!m_open && !Open()) {
    m_pending.Set(kInputNotOpen);
    return;
  }
  m_position = 0;
  const platform::ReadResult result = m_platform.Read(m_handle, m_buffer, kBufferSize);
  if (result.outcome == platform::ReadOutcome::Failed) {
    // Not stored: the next read asks the platform again.
    m_pending.Set(result.error);
    SetCount(0); // the failed read may have left bytes behind
    return;
  }
  if (result.outcome == platform::ReadOutcome::BrokenPipe || result.bytes == 0) {
    m_buffer[0] = kEndOfInput;
    SetCount(1);
    return;
  }
  SetCount(static_cast<std::uint32_t>(result.bytes));
}

unsigned char ConsoleInput::RefillAndReadByte() {
  Refill();
  return m_count == 0 ? kEndOfInput : ReadByte();
}

GCD_NO_STACK_PROTECTOR std::int32_t ConsoleInput::ReadDecimalAcrossRead(const unsigned char *token,
                                                                        std::size_t length,
                                                                        std::uint64_t magnitude) {
  // The read overwrites the buffer. The whole array in one copy of constant size, which the
  // compiler inlines with no length to check; the buffer has room for it past any token.
  unsigned char taken[kLongestCarried];
  // A cut token starts at byte 127 at the latest: the copy stays within the buffer.
  static_assert(sizeof m_buffer >= kBufferSize - 1 + sizeof taken);
  std::memcpy(taken, token, sizeof taken);
  Refill();

  const unsigned char *const at = ScanDigits(m_buffer, magnitude);
  // A failed read ends the token as the end of input does, for that read only.
  const bool ended = !IsTokenByte(*at) && (at < m_buffer + m_count || m_count == 0);
  const std::size_t digits =
      length - SignLength(taken[0]) + static_cast<std::size_t>(at - m_buffer);
  if (!ended || (digits - 1 >= kSafeDigits && !InRange(taken[0], digits, magnitude)))
    return ReadToken(taken, length);
  m_position = static_cast<std::uint32_t>(at - m_buffer);
  return WithSign(taken[0], magnitude);
}

GCD_NO_STACK_PROTECTOR std::int32_t
ConsoleInput::ReadHexadecimalAcrossRead(const unsigned char *token, std::size_t length,
                                        std::size_t digits, std::uint32_t bits) {
  unsigned char taken[kLongestCarried]; // as for a decimal number above
  std::memcpy(taken, token, sizeof taken);
  Refill();

  const unsigned char *const at = ScanHexDigits(m_buffer, bits);
  // A failed read ends the token as the end of input does, for that read only.
  const bool ended = !IsTokenByte(*at) && (at < m_buffer + m_count || m_count == 0);
  if (!ended || digits + static_cast<std::size_t>(at - m_buffer) > kSafeHexDigits)
    return ReadToken(taken, length);
  m_position = static_cast<std::uint32_t>(at - m_buffer);
  return static_cast<std::int32_t>(bits);
}

std::int32_t ConsoleInput::ReadToken(const unsigned char *taken, std::size_t length) {
  // The whole run is taken, however long, so that no part of it is read as a number of its
  // own; only its first 32 bytes are kept, and a longer run is no number.
  char token[kMaxTokenLength];
  std::memcpy(token, taken, length);
  TokenLength counted{length};
  const auto take = [&](unsigned char token_byte) {
    if (!counted.Full())
      token[counted.bytes] = static_cast<char>(token_byte);
    counted.Add();
  };
  for (;;) {
    // Straight from the buffer while it lasts (the end mark is no token byte), with the
    // position kept out of memory.
    std::uint32_t position = m_position;
    while (IsTokenByte(m_buffer[position]))
      take(m_buffer[position++]);
    m_position = position;
    if (position < m_count)
      break; // a separator or 0x1A is next and stays where it is
    const unsigned char byte = RefillAndReadByte();
    if (!IsTokenByte(byte)) {
      if (byte != kEndOfInput)
        PutBack();
      break;
    }
    take(byte);
  }

  const auto value =
      counted.TooLong() ? std::nullopt : ParseInteger(std::string_view(token, counted.bytes));
  if (!value) {
    m_pending.Set(kNotANumber);
    return 0;
  }
  return *value;
}

void ConsoleInput::SkipRestOfLine() {
  unsigned char byte;
  do {
    byte = ReadByte();
    if (byte == kEndOfInput || byte == '\n')
      return;
  } while (byte != '\r');
  byte = ReadByte();
  if (byte != '\n' && byte != kEndOfInput)
    PutBack();
}

void ConsoleInput::Close() {
  m_position = 0;
  SetCount(0);
  m_open = false;
}

} // namespace gcd
