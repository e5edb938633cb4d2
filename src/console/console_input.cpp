// console_input.cpp - refilling, token collection and line skipping on standard input.
#include "console/console_input.h"

#include "console/parse_integer.h"
#include "console/token_length.h"

#include <cstring>
#include <string_view>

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

void ConsoleInput::Refill() {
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

std::int32_t ConsoleInput::ReadNumberAcrossRead(const unsigned char *token, std::size_t prefix,
                                                std::size_t digits, std::uint64_t value,
                                                Base base) {
  // Taken before the read overwrites them. The end mark follows the valid bytes, so the second
  // byte is there even when the token has one.
  const unsigned char first = token[0];
  const unsigned char second = token[1];
  Refill();
  std::uint64_t rest = value;
  const bool hexadecimal = base == Base::Hexadecimal;
  const unsigned char *const at =
      hexadecimal ? ScanHexDigits(m_buffer, rest) : ScanDigits(m_buffer, rest);
  // A failed read ends the token as the end of input does, for that read only.
  const bool ended = !IsTokenByte(*at) && (at < m_buffer + m_count || m_count == 0);
  const std::size_t all_digits = digits + static_cast<std::size_t>(at - m_buffer);
  const bool fits = hexadecimal ? all_digits <= kSafeHexDigits
                                : all_digits <= kSafeDigits || InRange(first, all_digits, rest);
  if (!ended || !fits)
    return ReadCutToken({first, second, static_cast<std::uint8_t>(prefix),
                         static_cast<std::uint8_t>(digits), base, value});
  m_position = static_cast<std::uint32_t>(at - m_buffer);
  return hexadecimal ? static_cast<std::int32_t>(static_cast<std::uint32_t>(rest))
                     : WithSign(first, rest);
}

std::int32_t ConsoleInput::ReadCutToken(CutNumber cut) {
  unsigned char taken[kLongestCut];
  taken[0] = cut.first;
  taken[1] = cut.second;
  const std::size_t length = std::size_t{cut.prefix} + cut.digits;
  const std::uint64_t base = cut.base == Base::Hexadecimal ? 16 : 10;
  for (std::size_t index = length; index-- > cut.prefix; cut.value /= base)
    taken[index] = static_cast<unsigned char>("0123456789ABCDEF"[cut.value % base]);
  return ReadToken(taken, length);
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
