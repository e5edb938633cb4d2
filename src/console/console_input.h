// console_input.h - the buffered byte stream on standard input, and its integer tokens.
//
// Bytes come from the platform in chunks of at most 128, one read per chunk. The stream opens
// itself on the first read. 0x1A stands for the end of input: the physical end, a broken pipe and
// a 0x1A byte in the data all leave it in the buffer for good, so nothing after it is ever read.
// A failed read yields 0x1A for that read only, with its error number pending; the next read
// asks the platform again.
#pragma once

#include "console/pending_io_error.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

namespace gcd {

class ConsoleInput {
public:
  static constexpr std::size_t kBufferSize = 128;
  static constexpr std::size_t kMaxTokenLength = 32;
  static constexpr unsigned char kEndOfInput = 0x1A;

  ConsoleInput(platform::Platform &platform, PendingIoError &pending)
      : m_platform(platform), m_pending(pending),
        m_lone_lf_ends_line(platform.LoneLineFeedEndsLine()) {}

  // The value of the next token (a run of bytes above 0x20), or 0 at the end of input. A token
  // that is not a number, or longer than 32 bytes, leaves code 106 pending and returns 0.
  std::int32_t ReadInteger();
  // Discards input up to and including the next CR and an LF right after it; where the platform
  // says so, an LF alone ends the line too.
  void SkipLine();
  // Drops the buffered bytes; the handle is left alone.
  void Close();

  // The next byte; kEndOfInput is not consumed.
  unsigned char ReadByte() {
    if (m_position < m_count) {
      const unsigned char byte = m_buffer[m_position];
      if (byte != kEndOfInput)
        ++m_position;
      return byte;
    }
    return RefillAndReadByte();
  }

private:
  // Only ever right after a byte other than kEndOfInput was taken, so it is still buffered.
  void PutBack() { --m_position; }
  unsigned char RefillAndReadByte();
  bool Open();

  platform::Platform &m_platform;
  PendingIoError &m_pending;
  const bool m_lone_lf_ends_line;
  bool m_open = false;
  platform::Handle m_handle = 0;
  std::uint32_t m_position = 0; // next byte to take
  std::uint32_t m_count = 0;    // valid bytes in m_buffer
  unsigned char m_buffer[kBufferSize] = {};
};

} // namespace gcd
