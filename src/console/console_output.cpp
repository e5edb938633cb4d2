// console_output.cpp - blocks of 128 bytes to standard output.
#include "console/console_output.h"

#include <cstring>

namespace gcd {

// Opens standard output on demand, cuts long text into 128-byte blocks and recovers the buffer
// after a failed write. The header's inline writes come here when the pieces may not fit the spare
// room, or when the stream is not open yet. Failures go into the shared pending code, where a
// later one replaces an earlier one.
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
    m_sink = Sink::Console;
    break;
  case platform::FileType::FileOrPipe:
    m_sink = Sink::FileOrPipe;
    break;
  }
  m_handle = result.handle;
  m_write_limit = kBufferSize;
  return true;
}

bool ConsoleOutput::FlushOutput() {
  if (m_count == 0)
    return true;
  const std::size_t count = m_count;
  // Cleared before the write, so that a failed block is dropped and not sent again.
  m_count = 0;
  const int error = m_platform.Write(m_handle, m_buffer, count);
  if (error != 0) {
    m_pending.Set(error);
    return false;
  }
  return true;
}

// Until Open raises the write limit from 0, even a short write arrives here; the sink test then
// keeps the unset handle away from Write, and false leads to RedoWrite.
bool ConsoleOutput::WriteOutFullBlock() { return m_sink != Sink::NotOpen && WriteOutBlock(); }

void ConsoleOutput::WriteTextInBlocks(std::string_view text) {
  if (m_sink == Sink::NotOpen && !Open()) {
    m_pending.Set(kOutputNotOpen);
    return;
  }
  // Fill the buffer and write it out each time the text reaches its end; the rest waits there.
  std::size_t room = kBufferSize - m_count;
  // An exact fit also goes out, which keeps the count below 128. With 120 bytes buffered, a text
  // of 140 fills the block with 8, sends 128 more and leaves 4 waiting.
  while (text.size() >= room) {
    std::memcpy(m_buffer + m_count, text.data(), room);
    m_count = kBufferSize;
    text.remove_prefix(room);
    if (!FlushOutput())
      return;
    room = kBufferSize;
  }
  std::memcpy(m_buffer + m_count, text.data(), text.size());
  m_count += static_cast<std::uint32_t>(text.size());
}

void ConsoleOutput::WriteIntegerInBlocks(std::int32_t value) {
  char text[kMaxIntegerLength];
  WriteTextInBlocks(std::string_view(text, FormatInteger(value, text)));
}

void ConsoleOutput::WriteUnsignedInBlocks(std::uint32_t value) {
  char text[kMaxIntegerLength];
  WriteTextInBlocks(std::string_view(text, FormatUnsigned(value, text)));
}

// With `from` 120 and lengths 5, 10 and 4, the second piece crosses 128 and ends at 135; only the
// last 4 bytes move to the front.
bool ConsoleOutput::KeepAfterFailedBlock(std::size_t &from, const std::size_t *lengths,
                                         std::size_t count) {
  std::size_t piece = 0;
  while (piece < count && from + lengths[piece] < kBufferSize)
    from += lengths[piece++];
  if (piece == count)
    return false;
  std::size_t kept_from = from + lengths[piece]; // the end of the piece that filled the block
  std::size_t kept_to = kept_from;
  while (++piece < count)
    kept_to += lengths[piece];
  std::memmove(m_buffer, m_buffer + kept_from, kept_to - kept_from);
  m_count = static_cast<std::uint32_t>(kept_to - kept_from);
  return true;
}

void ConsoleOutput::PushOutStatement() {
  if (m_sink == Sink::NotOpen) {
    m_pending.Set(kOutputNotOpenAtStatementEnd);
    return;
  }
  if (m_sink == Sink::Console)
    FlushOutput();
}

bool ConsoleOutput::Close() {
  if (m_sink == Sink::NotOpen) {
    m_pending.Set(kOutputNotOpenAtStatementEnd);
    return false;
  }
  return FlushOutput();
}

} // namespace gcd
