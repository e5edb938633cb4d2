// console_output.h - the buffered byte stream on standard output.
//
// Bytes gather in a 128-byte buffer; a full buffer is written out at once, as one write. To a
// console (a character device) every write statement is also pushed out when it ends; a file or
// a pipe gets only full blocks, and the rest when the stream is closed. A failed write loses the
// buffered bytes and the rest of the text being written; later writes go on with an empty
// buffer. The stream opens itself on the first write, and tries again on every write while it
// cannot be opened.
#pragma once

#include "console/fast_paths.h"
#include "console/pending_io_error.h"
#include "platform/platform.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace gcd {

class ConsoleOutput {
public:
  static constexpr std::size_t kBufferSize = 128;
  static constexpr std::string_view kLineEnd = "\r\n";

  ConsoleOutput(platform::Platform &platform, PendingIoError &pending)
      : m_platform(platform), m_pending(pending) {}

  void WriteText(std::string_view text) { Write(text); }
  // In decimal, "-" before a negative value, no blanks or leading zeros.
  void WriteInteger(std::int32_t value) { Write(value); }
  // Texts and integers in order, as WriteText and WriteInteger one after the other write them.
  template <typename... Pieces> void Write(const Pieces &...pieces) {
    // Nearly always the pieces are short: they are copied whole into the spare room after the
    // buffered bytes, and the buffer is tested for a full block once for the lot instead of once
    // a piece. A block that fills is written out before the call returns, as the plain rule does.
    if (kFastPaths && (LongestForm(pieces) + ...) <= kSpareRoom) {
      Assume(m_count < kBufferSize); // a full block is always written out at once
      char *at = reinterpret_cast<char *>(m_buffer + m_count);
      ((at += CopyPiece(pieces, at)), ...);
      m_count = static_cast<std::uint32_t>(reinterpret_cast<unsigned char *>(at) - m_buffer);
      if (m_count >= m_write_limit && !WriteOutFullBlock()) [[unlikely]]
        RedoWrite(pieces...);
      return;
    }
    (WritePiece(pieces), ...);
  }
  // CR LF, and the end of the write statement.
  void WriteLineEnd() {
    WriteText(kLineEnd);
    EndWriteStatement();
  }
  // Pushes the statement out to a console; to a file or a pipe it does nothing.
  void EndWriteStatement() {
    if (m_sink == Sink::FileOrPipe)
      return; // a file or a pipe, the common case: the bytes wait for a full block
    PushOutStatement();
  }
  // Writes out whatever is buffered; the handle is left alone. False when that write failed or
  // the stream was never open, so the bytes did not all arrive.
  bool Close();

private:
  static constexpr std::size_t kMaxIntegerLength = 11; // -2147483648
  // Room past the block for the longest statement that the dialogue writes in one call (57
  // bytes: the result line with its CR LF), so that its pieces are copied without a room test.
  static constexpr std::size_t kSpareRoom = 64;

  static std::size_t LongestForm(std::string_view text) { return text.size(); }
  static std::size_t LongestForm(std::int32_t) { return kMaxIntegerLength; }
  static std::size_t CopyPiece(std::string_view text, char *at) {
    std::memcpy(at, text.data(), text.size());
    return text.size();
  }
  static std::size_t CopyPiece(std::int32_t value, char *at) { return FormatInteger(value, at); }
  static std::size_t PieceLength(std::string_view text) { return text.size(); }
  static std::size_t PieceLength(std::int32_t value) { return FormattedLength(value); }
  void WritePiece(std::string_view text) { WriteTextInBlocks(text); }
  void WritePiece(std::int32_t value) { WriteIntegerInBlocks(value); }

  // Writes out the first 128 of the buffered bytes, which the pieces just copied have brought to
  // 128 or more, and moves the rest to the front. False when the stream is not open yet, or the
  // write failed; the bytes are then left as they were.
  bool WriteOutFullBlock();
  // The pieces just copied once more, after WriteOutFullBlock gave false: by the plain rule to a
  // stream not open yet, which opens it; after a failed block, by dropping what the plain rule
  // drops.
  template <typename... Pieces> [[gnu::cold]] void RedoWrite(Pieces... pieces) {
    if (m_sink == Sink::NotOpen) {
      m_count = 0; // nothing is buffered while the stream is closed: the copy is undone
      (WritePiece(pieces), ...);
      return;
    }
    DropAfterFailedBlock(pieces...);
  }
  // After a failed block: the plain rule loses the block and the rest of the piece that filled
  // it, and the later pieces go on into an empty buffer. Only here are the pieces' boundaries
  // worked out again, back from the count after them.
  template <typename... Pieces> void DropAfterFailedBlock(Pieces... pieces) {
    const std::size_t lengths[] = {PieceLength(pieces)...};
    std::size_t kept_from = m_count; // the end of the piece that filled the block
    for (const std::size_t length : lengths)
      kept_from -= length;
    for (const std::size_t length : lengths) {
      kept_from += length;
      if (kept_from >= kBufferSize)
        break;
    }
    std::memmove(m_buffer, m_buffer + kept_from, m_count - kept_from);
    m_count -= static_cast<std::uint32_t>(kept_from);
  }

  // The decimal digits of `value` (with "-" when negative) into `text`; returns their number.
  static std::size_t FormatInteger(std::int32_t value, char *text) {
    std::uint32_t magnitude = Magnitude(value);
    const std::size_t length = FormattedLength(value);
    text[0] = '-'; // overwritten by the first digit when the value is not negative
    char *end = text + length;
    while (magnitude >= 100) {
      const std::uint32_t pair = magnitude % 100 * 2;
      magnitude /= 100;
      *--end = kDigitPairs[pair + 1];
      *--end = kDigitPairs[pair];
    }
    if (magnitude >= 10) {
      const std::uint32_t pair = magnitude * 2;
      *--end = kDigitPairs[pair + 1];
      *--end = kDigitPairs[pair];
    } else {
      *--end = static_cast<char>('0' + magnitude);
    }
    return length;
  }
  // Unsigned, so that the magnitude of -2147483648 is representable.
  static std::uint32_t Magnitude(std::int32_t value) {
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  }
  // The number of bytes FormatInteger writes for `value`.
  static std::size_t FormattedLength(std::int32_t value) {
    return DecimalLength(Magnitude(value)) + (value < 0 ? 1 : 0);
  }
  static std::size_t DecimalLength(std::uint32_t magnitude) {
    // The bit length gives the number of digits or one less (1233 / 4096 is just above
    // log10 2); one comparison settles which, instead of a loop over the powers of ten.
    const std::uint32_t value = magnitude | 1;
    const auto guess = static_cast<std::uint32_t>(std::bit_width(value)) * 1233 >> 12;
    return guess + (value >= kPowersOfTen[guess] ? 1 : 0);
  }
  static constexpr std::uint32_t kPowersOfTen[] = {
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  static constexpr char kDigitPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  void WriteIntegerInBlocks(std::int32_t value);
  void PushOutStatement();
  void WriteTextInBlocks(std::string_view text);
  bool Open();
  // False when the write failed; the buffer is empty either way.
  bool FlushOutput();

  platform::Platform &m_platform;
  PendingIoError &m_pending;
  // What the stream writes to, once open; a console gets each statement pushed out. One field,
  // so that the end of a statement tests one byte.
  enum class Sink : std::uint8_t { NotOpen, Console, FileOrPipe };
  Sink m_sink = Sink::NotOpen;
  platform::Handle m_handle = 0;
  std::uint32_t m_count = 0; // buffered bytes, below 128 between operations
  // The count at which a write leaves its fast path: a full block once the stream is open, and
  // before that 0, so that one test finds both a block to write out and a stream to open.
  std::uint32_t m_write_limit = 0;
  // The block, then room for the pieces of one call to run past it before the block goes out.
  unsigned char m_buffer[kBufferSize + kSpareRoom] = {};
};

} // namespace gcd
