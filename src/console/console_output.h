// console_output.h - the buffered byte stream on standard output.
//
// Bytes gather in a 128-byte buffer; a full buffer is written out at once, as one write. To a
// console (a character device) every write statement is also pushed out when it ends; a file or
// a pipe gets only full blocks, and the rest when the stream is closed. A failed write loses the
// buffered bytes and the rest of the piece being written; the later pieces go on into an empty
// buffer. The stream opens itself on the first write, and tries again on every piece while it
// cannot be opened.
#pragma once

#include "console/pending_io_error.h"
#include "platform/platform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace gcd {

// A number below 1000 in decimal: its three digits, or for the first group of a number its digits
// without leading zeros, and their count.
struct DigitGroup {
  char digits[3];
  std::uint8_t length;
};
template <bool kLeading> constexpr std::array<DigitGroup, 1000> MakeDigitGroups() {
  std::array<DigitGroup, 1000> groups{};
  for (std::uint32_t group = 0; group < 1000; ++group) {
    const char digits[3] = {static_cast<char>('0' + group / 100),
                            static_cast<char>('0' + group / 10 % 10),
                            static_cast<char>('0' + group % 10)};
    const std::uint32_t skipped = !kLeading ? 0 : group >= 100 ? 0 : group >= 10 ? 1 : 2;
    for (std::uint32_t index = skipped; index < 3; ++index)
      groups[group].digits[index - skipped] = digits[index];
    groups[group].length = static_cast<std::uint8_t>(3 - skipped);
  }
  return groups;
}
inline constexpr std::array<DigitGroup, 1000> kLeadingDigitGroups = MakeDigitGroups<true>();
inline constexpr std::array<DigitGroup, 1000> kDigitGroups = MakeDigitGroups<false>();

class ConsoleOutput {
public:
  static constexpr std::size_t kBufferSize = 128;
  static constexpr std::string_view kLineEnd = "\r\n";

  ConsoleOutput(platform::Platform &platform, PendingIoError &pending)
      : m_platform(platform), m_pending(pending) {}

  // Pieces in order, each as the rule writes it: texts, signed integers in decimal with "-"
  // before a negative value and no blanks or leading zeros, and unsigned integers likewise.
  template <typename... Pieces> void Write(const Pieces &...pieces) {
    WritePieces<false>(std::index_sequence_for<Pieces...>(), pieces...);
  }
  // A whole write statement: the pieces, then its end.
  template <typename... Pieces> void WriteStatement(const Pieces &...pieces) {
    if constexpr (sizeof...(Pieces) == 0)
      EndWriteStatement();
    else
      WritePieces<true>(std::index_sequence_for<Pieces...>(), pieces...);
  }
  // A whole write statement that ends its line: the pieces, CR LF, and its end.
  template <typename... Pieces> void WriteLine(const Pieces &...pieces) {
    WriteStatement(pieces..., kLineEnd);
  }
  void WriteText(std::string_view text) { Write(text); }
  void WriteInteger(std::int32_t value) { Write(value); }
  void WriteLineEnd() { WriteLine(); }
  // The end of a write statement: pushes the statement out to a console; to a file or a pipe it
  // does nothing.
  void EndWriteStatement() {
    if (m_count >= m_statement_limit) [[unlikely]]
      m_count = EndStatement(m_count);
  }
  // Writes out whatever is buffered; the handle is left alone. False when that write failed or
  // the stream was never open, so the bytes did not all arrive.
  bool Close();

private:
  // Room past the block for the most that one part of a piece copies, so that a part is copied
  // first and the buffer tested for a full block after it.
  static constexpr std::size_t kSpareRoom = 80;

  // The pieces after the buffered bytes, the count going from piece to piece in a register; with
  // kEnds, the statement ends with the last of them.
  template <bool kEnds, typename... Pieces, std::size_t... kIndex>
  void WritePieces(std::index_sequence<kIndex...>, const Pieces &...pieces) {
    std::size_t count = m_count;
    ((count = Put<(kEnds && kIndex + 1 == sizeof...(Pieces))>(count, pieces)), ...);
    m_count = count;
  }
  // Each piece after `count` buffered bytes, copied into the buffer; returns the count after it.
  // kLast: the statement ends with it. A text longer than the spare room goes in parts of that
  // size, each as a piece does.
  template <bool kLast> std::size_t Put(std::size_t count, std::string_view text) {
    if (text.size() > kSpareRoom) [[unlikely]]
      return PutInParts(count, text, kLast);
    std::memcpy(m_buffer + count, text.data(), text.size());
    return AfterPart<kLast>(count + text.size()).count;
  }
  template <bool kLast> std::size_t Put(std::size_t count, std::int32_t value) {
    char *const at = m_buffer + count;
    *at = '-'; // the first digit takes its place when the value is not negative
    const char *const end = FormatDigits(Magnitude(value), at + (value < 0 ? 1 : 0));
    return AfterPart<kLast>(static_cast<std::size_t>(end - m_buffer)).count;
  }
  template <bool kLast> std::size_t Put(std::size_t count, std::uint32_t value) {
    const char *const end = FormatDigits(value, m_buffer + count);
    return AfterPart<kLast>(static_cast<std::size_t>(end - m_buffer)).count;
  }
  [[gnu::noinline]] std::size_t PutInParts(std::size_t count, std::string_view text, bool last);

  struct Continued {
    std::size_t count; // the count after the part
    bool lost;         // whether the rest of the piece is lost, after a failure
  };
  // After a part of a piece (kLast: the last of its statement) has brought the count to
  // `count`. A full block is written out at once, and the bytes past it move to the front; when
  // that write fails, the block and the rest of the piece are lost. Then, at the end of a
  // statement, a console gets the rest pushed out. Before the stream is open, each part tries to
  // open it, and is dropped when it cannot be. Only a count that reaches the limit of the part
  // takes any of this: a file's or a pipe's is the block, a console's the block, or at the end of
  // a statement any byte, and before the stream is open 0.
  template <bool kLast> Continued AfterPart(std::size_t count) {
    if (count < (kLast ? m_statement_limit : m_limit)) [[likely]]
      return {count, false};
    if (count >= kBufferSize && m_sink != Sink::NotOpen) {
      if (!WriteOut(kBufferSize)) [[unlikely]]
        return {0, true};
      // The whole spare room in one copy of fixed size: fewer instructions than a copy of the
      // count.
      std::memcpy(m_buffer, m_buffer + kBufferSize, kSpareRoom);
      count -= kBufferSize;
      if (!kLast || m_sink == Sink::FileOrPipe)
        return {count, false};
    }
    return AfterPartOtherwise(count, kLast);
  }
  // AfterPart for what a full block does not settle: opening, and the end of a statement.
  [[gnu::noinline]] Continued AfterPartOtherwise(std::size_t count, bool last);
  // The end of a statement after `count` buffered bytes, to a console or to a stream that is not
  // open; returns the count after it.
  [[gnu::noinline]] std::size_t EndStatement(std::size_t count);

  // The decimal digits of `magnitude` from `at` on, in groups of three from a table (the first
  // group without its leading zeros); returns their end. Each group copies four bytes, one past
  // its digits, which the next piece or group overwrites: the spare room takes the last one.
  static char *FormatDigits(std::uint32_t magnitude, char *at) {
    if (magnitude < 1000)
      return PutLeadingGroup(magnitude, at);
    if (magnitude < 1000000) {
      at = PutLeadingGroup(magnitude / 1000, at);
      return PutGroup(magnitude % 1000, at);
    }
    if (magnitude < 1000000000) {
      at = PutLeadingGroup(magnitude / 1000000, at);
      magnitude %= 1000000;
    } else {
      at = PutLeadingGroup(magnitude / 1000000000, at);
      magnitude %= 1000000000;
      at = PutGroup(magnitude / 1000000, at);
      magnitude %= 1000000;
    }
    at = PutGroup(magnitude / 1000, at);
    return PutGroup(magnitude % 1000, at);
  }
  static char *PutLeadingGroup(std::uint32_t group, char *at) {
    std::memcpy(at, &kLeadingDigitGroups[group], sizeof(DigitGroup));
    return at + kLeadingDigitGroups[group].length;
  }
  static char *PutGroup(std::uint32_t group, char *at) {
    std::memcpy(at, &kDigitGroups[group], sizeof(DigitGroup));
    return at + 3;
  }
  // Unsigned, so that the magnitude of -2147483648 is representable.
  static std::uint32_t Magnitude(std::int32_t value) {
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  }

  bool Open();
  // Writes out the first `count` bytes of the buffer, which the caller then takes for empty;
  // false when the write failed.
  bool WriteOut(std::size_t count);

  platform::Platform &m_platform;
  PendingIoError &m_pending;
  // What the stream writes to, once open; a console gets each statement pushed out.
  enum class Sink : std::uint8_t { NotOpen, Console, FileOrPipe };
  Sink m_sink = Sink::NotOpen;
  platform::Handle m_handle = 0;
  std::size_t m_count = 0; // buffered bytes, below 128 between pieces
  // The counts at which a part of a piece goes on in AfterPart (see there), for a part within a
  // statement and for the last of a statement, so that one test finds whatever is to be done.
  std::size_t m_limit = 0;
  std::size_t m_statement_limit = 0;
  // The block, then room for a part to run past it before the block goes out.
  char m_buffer[kBufferSize + kSpareRoom] = {};
};

} // namespace gcd
