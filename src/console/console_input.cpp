// console_input.cpp - refilling, token collection and line skipping on standard input.
#include "console/console_input.h"

#include "console/parse_integer.h"

#include <string_view>

namespace gcd {
namespace {

bool IsSeparator(unsigned char byte) { return byte <= 0x20 && byte != ConsoleInput::kEndOfInput; }

bool IsTokenByte(unsigned char byte) { return byte > 0x20; }

} // namespace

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

unsigned char ConsoleInput::RefillAndReadByte() {
  if (!m_open && !Open()) {
    m_pending.Set(kInputNotOpen);
    return kEndOfInput;
  }
  m_position = 0;
  m_count = 0;
  const platform::ReadResult result = m_platform.Read(m_handle, m_buffer, kBufferSize);
  if (result.outcome == platform::ReadOutcome::Failed) {
    // Not stored: the next read asks the platform again.
    m_pending.Set(result.error);
    return kEndOfInput;
  }
  if (result.outcome == platform::ReadOutcome::BrokenPipe || result.bytes == 0) {
    m_buffer[0] = kEndOfInput;
    m_count = 1;
    return kEndOfInput;
  }
  m_count = static_cast<std::uint32_t>(result.bytes);
  return ReadByte();
}

std::int32_t ConsoleInput::ReadInteger() {
  unsigned char byte = ReadByte();
  while (IsSeparator(byte))
    byte = ReadByte();
  if (byte == kEndOfInput)
    return 0;

  char token[kMaxTokenLength];
  std::size_t length = 0;
  token[length++] = static_cast<char>(byte);
  // The 32nd byte ends the token without another byte being taken: the rest of a longer run
  // is left for the next read.
  while (length < kMaxTokenLength) {
    // Straight from the buffer while it lasts, with the position kept out of memory.
    std::uint32_t position = m_position;
    while (position < m_count && length < kMaxTokenLength && IsTokenByte(m_buffer[position]))
      token[length++] = static_cast<char>(m_buffer[position++]);
    m_position = position;
    if (length == kMaxTokenLength || position < m_count)
      break; // full, or a separator or 0x1A is next and stays where it is
    byte = RefillAndReadByte();
    if (!IsTokenByte(byte)) {
      if (byte != kEndOfInput)
        PutBack();
      break;
    }
    token[length++] = static_cast<char>(byte);
  }

  const auto value = ParseInteger(std::string_view(token, length));
  if (!value) {
    m_pending.Set(kNotANumber);
    return 0;
  }
  return *value;
}

void ConsoleInput::SkipLine() {
  unsigned char byte;
  do {
    byte = ReadByte();
    if (byte == kEndOfInput)
      return;
  } while (byte != '\r');
  byte = ReadByte();
  if (byte != '\n' && byte != kEndOfInput)
    PutBack();
}

void ConsoleInput::Close() {
  m_position = 0;
  m_count = 0;
  m_open = false;
}

} // namespace gcd
