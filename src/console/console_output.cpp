// console_output.cpp - blocks of 128 bytes to standard output.
#include "console/console_output.h"

#include <algorithm>
#include <cstring>

namespace gcd {

bool ConsoleOutput::Open() {
  const platform::HandleResult result =
      m_platform.GetStandardHandle(platform::StandardStream::Output);
  if (!result.obtained) {
    m_pending.Set(result.error);
    return false;
  }
  switch (m_platform.GetFileType(result.handle)) {
  case platform::FileType::Unknown:
    m_platform.CloseHandle(result.handle);
    return false;
  case platform::FileType::CharacterDevice:
    m_push_out = true;
    break;
  case platform::FileType::FileOrPipe:
    m_push_out = false;
    break;
  }
  m_handle = result.handle;
  m_open = true;
  return true;
}

bool ConsoleOutput::FlushOutput() {
  if (m_count == 0)
    return true;
  const std::size_t count = m_count;
  m_count = 0;
  const int error = m_platform.Write(m_handle, m_buffer, count);
  if (error != 0) {
    m_pending.Set(error);
    return false;
  }
  return true;
}

void ConsoleOutput::WriteTextInBlocks(std::string_view text) {
  if (!m_open && !Open()) {
    m_pending.Set(kOutputNotOpen);
    return;
  }
  while (!text.empty()) {
    const std::size_t room = kBufferSize - m_count;
    const std::size_t taken = std::min(room, text.size());
    std::memcpy(m_buffer + m_count, text.data(), taken);
    m_count += static_cast<std::uint32_t>(taken);
    text.remove_prefix(taken);
    if (m_count == kBufferSize && !FlushOutput())
      return;
  }
}

namespace {

std::size_t DecimalLength(std::uint32_t magnitude) {
  std::size_t length = 1;
  for (std::uint32_t bound = 10; length < 10 && magnitude >= bound; bound *= 10)
    ++length;
  return length;
}

// Writes the digits of `magnitude` so that the last one lands just before `end`.
void WriteDigitsBefore(char *end, std::uint32_t magnitude) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930"
      "31323334353637383940414243444546474849505152535455565758596061"
      "6263646566676869707172737475767778798081828384858687888990919293"
      "949596979899";
  while (magnitude >= 100) {
    const std::uint32_t pair = magnitude % 100 * 2;
    magnitude /= 100;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  }
  if (magnitude >= 10) {
    const std::uint32_t pair = magnitude * 2;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  } else {
    *--end = static_cast<char>('0' + magnitude);
  }
}

} // namespace

void ConsoleOutput::WriteInteger(std::int32_t value) {
  // Unsigned, so that the magnitude of -2147483648 is representable.
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const std::size_t length = DecimalLength(magnitude) + (value < 0 ? 1 : 0);
  // Digits go straight into the buffer when they fit without filling it, else through a copy.
  char spare[kMaxIntegerLength];
  const bool direct = m_open && length < kBufferSize - m_count;
  char *const text = direct ? reinterpret_cast<char *>(m_buffer + m_count) : spare;
  WriteDigitsBefore(text + length, magnitude);
  if (value < 0)
    text[0] = '-';
  if (direct)
    m_count += static_cast<std::uint32_t>(length);
  else
    WriteTextInBlocks(std::string_view(text, length));
}

void ConsoleOutput::WriteLineEnd() {
  WriteText("\r\n");
  EndWriteStatement();
}

void ConsoleOutput::EndWriteStatement() {
  if (!m_open) {
    m_pending.Set(kOutputNotOpenAtStatementEnd);
    return;
  }
  if (m_push_out)
    FlushOutput();
}

void ConsoleOutput::Close() {
  if (!m_open) {
    m_pending.Set(kOutputNotOpenAtStatementEnd);
    return;
  }
  FlushOutput();
}

} // namespace gcd
