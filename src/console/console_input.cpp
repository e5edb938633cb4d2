// console_input.cpp - refilling, tokens cut by a read, and line ends at the end of the buffer.
#include "console/console_input.h"

#include <cstring>
#include <optional>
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

bool ConsoleInput::Refill() {
  if (!m_open && !Open()) {
    m_pending.Set(kInputNotOpen);
    return false;
  }
  const platform::ReadResult result = m_platform.Read(m_handle, m_bytes, kBufferSize);
  if (result.outcome == platform::ReadOutcome::Failed) {
    // Not stored: the next read asks the platform again.
    m_pending.Set(result.error);
    SetBytes(0); // the failed read may have left bytes behind
    return false;
  }
  if (result.outcome == platform::ReadOutcome::BrokenPipe || result.bytes == 0) {
    // The end of input, for good: a 0x1A that is no end mark, which nothing reads past.
    m_bytes[0] = kEndOfInput;
    SetBytes(1);
    return true;
  }
  SetBytes(result.bytes);
  return true;
}

std::int32_t ConsoleInput::ReadOtherToken(const unsigned char *at) {
  if (*at == kEndOfInput) {
    if (at != m_end) {
      m_next = at; // the end of input stays
      return 0;
    }
    if (!Refill())
      return 0; // a failed read ends the input for this read only
    return ReadInteger();
  }
  const TokenScan scan = ScanToken(at);
  if (scan.end == m_end)
    return ReadCutToken(at);
  m_next = scan.end; // the separator or 0x1A after the token stays
  if (!scan.number)
    m_pending.Set(kNotANumber);
  return scan.value;
}

std::int32_t ConsoleInput::ReadCutToken(const unsigned char *token) {
  // The token's bytes, at most 32, taken from each read that holds some of them. Once the token
  // has run past 32 bytes it is no number, and its bytes need no longer be kept: the rest of it
  // is only skipped.
  char taken[kMaxTokenLength];
  std::size_t length = 0;
  bool too_long = false;
  const auto take = [&](const unsigned char *from, const unsigned char *to) {
    const auto count = static_cast<std::size_t>(to - from);
    too_long = too_long || count > kMaxTokenLength - length;
    if (!too_long) {
      std::memcpy(taken + length, from, count);
      length += count;
    }
  };
  take(token, m_end);
  for (;;) {
    // A failed read ends the token as the end of input does, for that read only.
    const bool read = Refill();
    const unsigned char *const end = SkipTokenBytes(m_next);
    take(m_next, end);
    if (end != m_end || !read) {
      m_next = end; // the separator or 0x1A after the token stays
      break;
    }
  }
  const std::optional<std::int32_t> value =
      too_long ? std::nullopt : ParseInteger(std::string_view(taken, length));
  if (!value) {
    m_pending.Set(kNotANumber);
    return 0;
  }
  return *value;
}

void ConsoleInput::SkipLineAtMark(const unsigned char *at) {
  if (at != m_end) {
    m_next = at; // the end of input stays
    return;
  }
  if (Refill())
    SkipLine();
}

void ConsoleInput::SkipLineFeedAfter(const unsigned char *at) {
  // The CR is taken; an LF right after it belongs to the line end, even in the next read.
  if (at == m_end) {
    if (!Refill())
      return;
    at = m_next;
  }
  m_next = at + (*at == '\n' ? 1 : 0);
}

void ConsoleInput::Close() {
  SetBytes(0);
  m_open = false;
}

} // namespace gcd
