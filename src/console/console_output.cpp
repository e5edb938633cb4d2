// console_output.cpp - blocks of 128 bytes to standard output.
#include "console/console_output.h"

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
    m_sink = Sink::Console;
    break;
  case platform::FileType::FileOrPipe:
    m_sink = Sink::FileOrPipe;
    break;
  }
  m_handle = result.handle;
  m_limit = kBufferSize;
  m_statement_limit = m_sink == Sink::Console ? 1 : kBufferSize;
  return true;
}

bool ConsoleOutput::WriteOut(std::size_t count) {
  const int error =
      m_platform.Write(m_handle, reinterpret_cast<const unsigned char *>(m_buffer), count);
  if (error != 0) {
    m_pending.Set(error);
    return false;
  }
  return true;
}

std::size_t ConsoleOutput::PutInParts(std::size_t count, std::string_view text, bool last) {
  for (;;) {
    const std::size_t part = text.size() < kSpareRoom ? text.size() : kSpareRoom;
    std::memcpy(m_buffer + count, text.data(), part);
    text.remove_prefix(part);
    const Continued continued =
        last && text.empty() ? AfterPart<true>(count + part) : AfterPart<false>(count + part);
    if (text.empty())
      return continued.count;
    if (continued.lost) // the rest of the text is lost, and the statement may end here
      return last ? EndStatement(continued.count) : continued.count;
    count = continued.count;
  }
}

ConsoleOutput::Continued ConsoleOutput::AfterPartOtherwise(std::size_t count, bool last) {
  bool lost = false;
  if (m_sink == Sink::NotOpen && !Open()) {
    m_pending.Set(kOutputNotOpen);
    count = 0; // nothing is buffered while the stream is not open
    lost = true;
  }
  // Opened just now, the stream holds no full block: a part is at most the spare room.
  if (last)
    count = EndStatement(count);
  return {count, lost};
}

std::size_t ConsoleOutput::EndStatement(std::size_t count) {
  if (m_sink == Sink::NotOpen) {
    m_pending.Set(kOutputNotOpenAtStatementEnd);
    return count;
  }
  if (m_sink == Sink::Console && count != 0)
    WriteOut(count);
  return m_sink == Sink::Console ? 0 : count;
}

bool ConsoleOutput::Close() {
  if (m_sink == Sink::NotOpen) {
    m_pending.Set(kOutputNotOpenAtStatementEnd);
    return false;
  }
  const std::size_t count = m_count;
  m_count = 0;
  return count == 0 || WriteOut(count);
}

} // namespace gcd
