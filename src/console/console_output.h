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
#include <tuple>

namespace gcd {

class ConsoleOutput {
public:
  static constexpr std::size_t kBufferSize = 128;
  static constexpr std::string_view kLineEnd = "\r\n";

  // The pieces of one write statement (texts, signed and unsigned integers), for
  // WriteStatements.
  template <typename... Pieces> class Statement {
  public:
    explicit Statement(Pieces... pieces) : m_pieces(pieces...) {}

  private:
    friend class ConsoleOutput;
    std::tuple<Pieces...> m_pieces;
  };

  ConsoleOutput(platform::Platform &platform, PendingIoError &pending)
      : m_platform(platform), m_pending(pending) {}

  void WriteText(std::string_view text) { Write(text); }
  // In decimal, "-" before a negative value, no blanks or leading zeros.
  void WriteInteger(std::int32_t value) { Write(value); }
  // Texts and integers in order, as WriteText and WriteInteger one after the other write them;
  // an unsigned integer as WriteInteger writes its value.
  template <typename... Pieces> void Write(const Pieces &...pieces) {
    // Nearly always the pieces are short: they are copied whole into the spare room after the
    // buffered bytes, and the buffer is tested for a full block once for the lot instead of once
    // a piece. A block that fills is written out before the call returns, as the plain rule does.
    if (kFastPaths && (LongestForm(pieces) + ...) <= kSpareRoom) {
      Assume(m_count < kBufferSize); // a full block is always written out at once
      char *const start = reinterpret_cast<char *>(m_buffer + m_count);
      m_count += static_cast<std::uint32_t>(CopyPieces(start, pieces...) - start);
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
  // Each statement's pieces as Write writes them, then the end of the statement, in order, up to
  // and including the first statement after which a code is pending; called with none pending.
  // Returns the number of statements written before that one, or all of them when no code is
  // pending. Inlined whatever its size, so that the lengths of the texts are known where it is
  // called and all but one of its ways fall away.
  template <typename... Statements>
  [[gnu::always_inline]] std::size_t WriteStatements(const Statements &...statements) {
    // To a file or a pipe the statements are copied whole, and the buffer tested for a full
    // block once for the lot: the pieces of one call add fewer bytes than a block, so at most
    // one block becomes due, and nothing else can leave a code pending.
    if (kFastPaths && (LongestStatement(statements) + ...) <= kSpareRoom &&
        m_sink == Sink::FileOrPipe) {
      Assume(m_count < kBufferSize); // a full block is always written out at once
      Assume(m_pending.Code() == 0);
      const std::uint32_t start = m_count;
      char *at = reinterpret_cast<char *>(m_buffer + start);
      ((at = CopyStatement(at, statements)), ...);
      m_count = static_cast<std::uint32_t>(reinterpret_cast<unsigned char *>(at) - m_buffer);
      if (m_count >= kBufferSize && !WriteOutBlock()) [[unlikely]]
        return DropAfterFailedBlock(start, statements...);
      return sizeof...(Statements);
    }
    return WriteStatementsByRule(statements...);
  }
  // Writes out whatever is buffered; the handle is left alone. False when that write failed or
  // the stream was never open, so the bytes did not all arrive.
  bool Close();

private:
  static constexpr std::size_t kMaxIntegerLength = 11; // -2147483648
  // Room past the block for the most that the dialogue writes in one call (78 bytes: the result
  // line with its CR LF, the empty line and the prompt), so that the pieces are copied without a
  // room test.
  static constexpr std::size_t kSpareRoom = 80;

  static std::size_t LongestForm(std::string_view text) { return text.size(); }
  static std::size_t LongestForm(std::int32_t) { return kMaxIntegerLength; }
  static std::size_t LongestForm(std::uint32_t) { return kMaxIntegerLength - 1; }
  template <typename... Pieces>
  static std::size_t LongestStatement(const Statement<Pieces...> &statement) {
    return std::apply([](const Pieces &...pieces) { return (LongestForm(pieces) + ...); },
                      statement.m_pieces);
  }
  static char *CopyPiece(char *at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }
  static char *CopyPiece(char *at, std::int32_t value) { return FormatInteger(value, at); }
  static char *CopyPiece(char *at, std::uint32_t value) { return FormatUnsigned(value, at); }
  template <typename... Pieces> static char *CopyPieces(char *at, const Pieces &...pieces) {
    ((at = CopyPiece(at, pieces)), ...);
    return at;
  }
  template <typename... Pieces>
  static char *CopyStatement(char *at, const Statement<Pieces...> &statement) {
    return std::apply([at](const Pieces &...pieces) { return CopyPieces(at, pieces...); },
                      statement.m_pieces);
  }
  static std::size_t PieceLength(std::string_view text) { return text.size(); }
  static std::size_t PieceLength(std::int32_t value) {
    return DecimalLength(Magnitude(value)) + (value < 0 ? 1 : 0);
  }
  static std::size_t PieceLength(std::uint32_t value) { return DecimalLength(value); }
  void WritePiece(std::string_view text) { WriteTextInBlocks(text); }
  void WritePiece(std::int32_t value) { WriteIntegerInBlocks(value); }
  void WritePiece(std::uint32_t value) { WriteUnsignedInBlocks(value); }
  template <typename... Statements>
  std::size_t WriteStatementsByRule(const Statements &...statements) {
    std::size_t written = 0;
    // && stops at the first statement that leaves a code pending.
    (void)((WriteStatement(statements) && ++written != 0) && ...);
    return written;
  }
  // One statement by the rule: its pieces, its end; false when a code is then pending.
  template <typename... Pieces> bool WriteStatement(const Statement<Pieces...> &statement) {
    std::apply([this](const Pieces &...pieces) { Write(pieces...); }, statement.m_pieces);
    EndWriteStatement();
    return m_pending.Code() == 0;
  }

  // Writes out the first 128 of the buffered bytes, which the pieces just copied have brought to
  // 128 or more, and moves the rest to the front. False when the stream is not open yet, or the
  // write failed; the bytes are then left as they were.
  bool WriteOutFullBlock();
  // WriteOutFullBlock for a stream known to be open.
  bool WriteOutBlock() {
    const int error = m_platform.Write(m_handle, m_buffer, kBufferSize);
    if (error != 0) [[unlikely]] {
      m_pending.Set(error);
      return false;
    }
    // The whole spare room in one copy of fixed size: fewer instructions than a copy of the
    // count.
    std::memcpy(m_buffer, m_buffer + kBufferSize, kSpareRoom);
    m_count -= static_cast<std::uint32_t>(kBufferSize);
    return true;
  }
  // The pieces just copied once more, after WriteOutFullBlock gave false: by the plain rule to a
  // stream not open yet, which opens it; after a failed block, by dropping what the plain rule
  // drops.
  template <typename... Pieces> [[gnu::cold]] void RedoWrite(Pieces... pieces) {
    if (m_sink == Sink::NotOpen) {
      m_count = 0; // nothing is buffered while the stream is closed: the copy is undone
      (WritePiece(pieces), ...);
      return;
    }
    const std::size_t lengths[] = {PieceLength(pieces)...};
    std::size_t from = m_count - (PieceLength(pieces) + ...);
    KeepAfterFailedBlock(from, lengths, sizeof...(Pieces));
  }
  // After a failed block to a file or a pipe: what the plain rule keeps of the statements just
  // copied from `start` on. Returns the number of statements written before the one whose
  // pieces filled the block, which sees the failure; the statements after it are never written.
  template <typename... Statements>
  [[gnu::cold, gnu::noinline]] std::size_t DropAfterFailedBlock(std::uint32_t start,
                                                                Statements... statements) {
    std::size_t from = start;
    std::size_t written = 0;
    bool kept = false;
    const auto keep_in = [&](const auto &statement) {
      if (kept)
        return;
      std::apply(
          [&](const auto &...pieces) {
            const std::size_t lengths[] = {PieceLength(pieces)...};
            kept = KeepAfterFailedBlock(from, lengths, sizeof...(pieces));
          },
          statement.m_pieces);
      if (!kept)
        ++written;
    };
    (keep_in(statements), ...);
    return written;
  }
  // After a failed block: the plain rule loses the block and the rest of the piece that filled
  // it, and the later pieces of its statement go on into an empty buffer. The `count` pieces of
  // `lengths` were copied from `from` on; false, with `from` moved past them, when none of them
  // filled the block. Only here are the pieces' boundaries worked out again.
  bool KeepAfterFailedBlock(std::size_t &from, const std::size_t *lengths, std::size_t count);

  // The decimal digits of `value` (with "-" when negative) from `text` on; returns their end.
  static char *FormatInteger(std::int32_t value, char *text) {
    if (value < 0) { // seldom: a branch costs fewer instructions than a sign worked out
      *text = '-';
      return FormatUnsigned(Magnitude(value), text + 1);
    }
    return FormatUnsigned(static_cast<std::uint32_t>(value), text);
  }
  static char *FormatUnsigned(std::uint32_t magnitude, char *text) {
    char *const end = text + DecimalLength(magnitude);
    char *at = end;
    // Two digits at a time from the table; the index is of the pointer's width, so that it needs
    // no widening.
    while (magnitude >= 100) {
      at -= 2;
      std::memcpy(at, kDigitPairs + std::size_t{magnitude % 100} * 2, 2);
      magnitude /= 100;
    }
    if (magnitude >= 10)
      std::memcpy(at - 2, kDigitPairs + std::size_t{magnitude} * 2, 2);
    else
      at[-1] = static_cast<char>('0' + magnitude);
    return end;
  }
  // Unsigned, so that the magnitude of -2147483648 is representable.
  static std::uint32_t Magnitude(std::int32_t value) {
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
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
  void WriteUnsignedInBlocks(std::uint32_t value);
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
