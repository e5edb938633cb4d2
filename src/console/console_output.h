// console_output.h - the buffered byte stream on standard output.
//
// Bytes gather in a 128-byte buffer; a full buffer is written out at once, as one write. To a
// console (a character device) every write statement is also pushed out when it ends; a file or
// a pipe gets only full blocks, and the rest when the stream is closed. A failed write loses the
// buffered bytes and the rest of the text being written; later writes go on with an empty
// buffer. The stream opens itself on the first write, and tries again on every write while it
// cannot be opened.
#pragma once

#include "console/pending_io_error.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace gcd {

class ConsoleOutput {
public:
  static constexpr std::size_t kBufferSize = 128;

  ConsoleOutput(platform::Platform &platform, PendingIoError &pending)
      : m_platform(platform), m_pending(pending) {}

  void WriteText(std::string_view text) {
    // Most texts fit into the buffer without filling it: copy them here, so that short texts of
    // known length cost a few moves.
    if (m_count >= kBufferSize)
      __builtin_unreachable(); // a full buffer is always written out at once
    if (m_open && text.size() < kBufferSize - m_count) {
      std::memcpy(m_buffer + m_count, text.data(), text.size());
      m_count += static_cast<std::uint32_t>(text.size());
      return;
    }
    WriteTextInBlocks(text);
  }
  // In decimal, "-" before a negative value, no blanks or leading zeros.
  void WriteInteger(std::int32_t value);
  // CR LF, and the end of the write statement.
  void WriteLineEnd();
  // Pushes the statement out to a console; to a file or a pipe it does nothing.
  void EndWriteStatement();
  // Writes out whatever is buffered; the handle is left alone.
  void Close();

private:
  static constexpr std::size_t kMaxIntegerLength = 11; // -2147483648

  void WriteTextInBlocks(std::string_view text);
  bool Open();
  // False when the write failed; the buffer is empty either way.
  bool FlushOutput();

  platform::Platform &m_platform;
  PendingIoError &m_pending;
  bool m_open = false;
  bool m_push_out = false; // standard output is a console
  platform::Handle m_handle = 0;
  std::uint32_t m_count = 0; // buffered bytes, below 128 between operations
  unsigned char m_buffer[kBufferSize] = {};
};

} // namespace gcd
