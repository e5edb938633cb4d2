// console_input.h - the buffered byte stream on standard input, and its integer tokens.
//
// Bytes come from the platform in chunks of at most 128, one read per chunk, each asked for only
// once a byte is needed that the buffer does not hold. The stream opens itself on the first
// read. 0x1A stands for the end of input: the physical end, a broken pipe and a 0x1A byte in the
// data all leave it in the buffer for good, so nothing after it is ever read. A failed read
// yields 0x1A for that read only, with its error number pending; the next read asks the
// platform again.
//
// Tokens are scanned where they lie in the buffer. A token that the end of the buffer cuts is
// carried, its first 32 bytes at most, across the reads that hold the rest of it, and scanned
// once it is whole.
#pragma once

#include "console/parse_integer.h"
#include "console/pending_io_error.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

namespace gcd {

class ConsoleInput {
public:
  static constexpr std::size_t kBufferSize = 128;
  static constexpr unsigned char kEndOfInput = 0x1A;

  ConsoleInput(platform::Platform &platform, PendingIoError &pending)
      : m_platform(platform), m_pending(pending) {
    SetBytes(0);
  }

  // The value of the next token (a run of bytes above 0x20), or 0 at the end of input. A token
  // that is not a number, or longer than 32 bytes, leaves code 106 pending and returns 0.
  std::int32_t ReadInteger() {
    const unsigned char *at = m_next;
    while (IsSeparator(*at))
      ++at;
    const unsigned char *end;
    std::int32_t value;
    // A token that is no common number, one that the end of the buffer may cut, and a 0x1A go
    // the longer way.
    if (!ScanCommonNumber(at, end, value) || end == m_end) [[unlikely]]
      return ReadOtherToken(at);
    m_next = end; // the separator or 0x1A after the token stays
    return value;
  }
  // Discards input up to and including the next CR and an LF right after it, or the next LF
  // alone: files written with LF line ends are as common on Windows as on Linux.
  void SkipLine() {
    const unsigned char *at = m_next;
    for (;; ++at) {
      const unsigned char byte = *at;
      if (byte == '\r') {
        if (at[1] == '\n') { // the byte after is there: at worst the end mark
          m_next = at + 2;
          return;
        }
        return SkipLineFeedAfter(at + 1);
      }
      if (byte == '\n') {
        m_next = at + 1;
        return;
      }
      if (byte == kEndOfInput) [[unlikely]]
        return SkipLineAtMark(at);
    }
  }
  // Drops the buffered bytes; the handle is left alone.
  void Close();

private:
  static bool IsSeparator(unsigned char byte) { return byte <= 0x20 && byte != kEndOfInput; }

  // ReadInteger for the token or 0x1A at `at`, when it is no common number or may be cut by the
  // end of the buffer.
  [[gnu::noinline]] std::int32_t ReadOtherToken(const unsigned char *at);
  // ReadInteger for the token at `token`, which the end of the buffer cuts. Out of line, with
  // the array it gathers the token's bytes in.
  [[gnu::noinline]] std::int32_t ReadCutToken(const unsigned char *token);
  // SkipLine at a 0x1A, `at`, or after a CR, at `at`, that no LF follows in the buffer.
  [[gnu::noinline]] void SkipLineAtMark(const unsigned char *at);
  [[gnu::noinline]] void SkipLineFeedAfter(const unsigned char *at);
  // One read into the buffer, opening the stream first if need be. False when no byte came and
  // the input did not end: the stream could not be opened, or the read failed; the buffer is
  // then empty.
  bool Refill();
  // The buffer holds `count` bytes of a read, the next to take at its start.
  void SetBytes(std::size_t count) {
    m_next = m_bytes;
    m_end = m_bytes + count;
    *m_end = kEndOfInput;
  }
  // Out of line: the handle's result, which comes back through memory, would otherwise give
  // every refill a stack canary.
  [[gnu::noinline]] bool Open();

  platform::Platform &m_platform;
  PendingIoError &m_pending;
  bool m_open = false;
  platform::Handle m_handle = 0;
  // The next byte to take, and the end mark after the valid bytes. Pointers into the buffer: the
  // stream is never copied once in use.
  const unsigned char *m_next = nullptr;
  unsigned char *m_end = nullptr;
  // The bytes of the last read, then an end mark (kEndOfInput), which lets the scans run without
  // testing for the end of the buffer at each byte; then one byte more, so that the byte after a
  // token's first is always there.
  unsigned char m_bytes[kBufferSize + 2] = {};
};

} // namespace gcd
