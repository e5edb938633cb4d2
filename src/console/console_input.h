// console_input.h - the buffered byte stream on standard input, and its integer tokens.
//
// Bytes come from the platform in chunks of at most 128, one read per chunk. The stream opens
// itself on the first read. 0x1A stands for the end of input: the physical end, a broken pipe and
// a 0x1A byte in the data all leave it in the buffer for good, so nothing after it is ever read.
// A failed read yields 0x1A for that read only, with its error number pending; the next read
// asks the platform again.
#pragma once

#include "console/fast_paths.h"
#include "console/number_scanners.h"
#include "console/pending_io_error.h"
#include "platform/platform.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gcd {

class ConsoleInput {
public:
  static constexpr std::size_t kBufferSize = 128;
  static constexpr unsigned char kEndOfInput = 0x1A;

  ConsoleInput(platform::Platform &platform, PendingIoError &pending)
      : m_platform(platform), m_pending(pending) {}

  // The value of the next token (a run of bytes above 0x20), or 0 at the end of input. A token
  // that is not a number, or longer than 32 bytes, leaves code 106 pending and returns 0.
  std::int32_t ReadInteger() {
    std::int32_t value;
    if (kFastPaths && ReadNumberInBuffer(value))
      return value;
    unsigned char byte = ReadByte();
    while (IsSeparator(byte))
      byte = ReadByte();
    if (byte == kEndOfInput)
      return 0;
    return ReadToken(&byte, 1);
  }
  // Discards input up to and including the next CR and an LF right after it, or the next LF
  // alone: files written with LF line ends are as common on Windows as on Linux.
  void SkipLine() {
    // Most lines end right after the second number, with a CR LF that lies in the buffer (the
    // end mark stops a CR LF from being seen past the buffered bytes).
    if (kFastPaths && IsLineEndAt(m_position)) {
      m_position += 2;
      return;
    }
    SkipRestOfLine();
  }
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
  // Whether CR LF stands at `position` (at most the count), both bytes tested with one
  // comparison.
  bool IsLineEndAt(std::uint32_t position) const {
    std::uint16_t two;
    std::memcpy(&two, m_buffer + position, 2);
    constexpr std::uint16_t kCrLf = std::endian::native == std::endian::little ? 0x0A0D : 0x0D0A;
    return two == kCrLf;
  }
  static bool IsSeparator(unsigned char byte) { return byte <= 0x20 && byte != kEndOfInput; }
  static bool IsTokenByte(unsigned char byte) { return byte > 0x20; }

  // A faster way through ReadInteger for the common cases: separators, then a decimal number of at
  // most 19 digits, scanned, checked and converted in one pass; a number that the end of the
  // buffer cuts goes on in the next read. Where the decimal scan finds no number, hexadecimal is
  // tried the same way. False for anything else, and then nothing is taken.
  bool ReadNumberInBuffer(std::int32_t &value) {
    // Neither scan needs a bound: the end mark is no separator and no digit.
    const unsigned char *at = m_buffer + m_position;
    while (IsSeparator(*at))
      ++at;
    const unsigned char *const token = at;
    const unsigned char *const digits = token + SignLength(*token);
    std::uint64_t magnitude = 0;
    at = ScanDigits(digits, magnitude);
    const auto count = static_cast<std::size_t>(at - digits);
    if (count - 1 >= kSafeDigits && !InRange(*token, count, magnitude)) [[unlikely]]
      return ReadHexadecimalInBuffer(token, value); // no digit (maybe a prefix), or out of range
    // Nearly always a separator ends the number; only then is there no need to look further.
    if (!IsSeparator(*at)) [[unlikely]] {
      if (at == m_buffer + m_count) {
        value = ReadNumberAcrossRead(token, SignLength(*token), count, magnitude, Base::Decimal);
        return true;
      }
      if (IsTokenByte(*at))
        return ReadHexadecimalInBuffer(token, value); // 0x or 0X, or no number
      // else 0x1A in the data, which ends the number and stays
    }
    m_position = static_cast<std::uint32_t>(at - m_buffer); // the separator or 0x1A stays
    value = WithSign(*token, magnitude);
    return true;
  }
  // A hexadecimal token at `token` of at most eight digits (so that it cannot leave the range),
  // scanned, checked and converted in one pass, and carried into the next read when the end of
  // the buffer cuts it; false for anything else (a decimal token out of range, no number), which
  // is left to the general rule.
  bool ReadHexadecimalInBuffer(const unsigned char *token, std::int32_t &value) {
    // The byte after the first is always there to look at: the end mark follows the valid bytes.
    // x and X differ in one bit only.
    const auto is_x = [](unsigned char byte) { return (byte | 0x20) == 'x'; };
    std::size_t prefix = 0;
    if (token[0] == '$' || is_x(token[0]))
      prefix = 1;
    else if (token[0] == '0' && is_x(token[1]))
      prefix = 2;
    else
      return false;
    const unsigned char *const digits = token + prefix;
    std::uint64_t bits = 0;
    const unsigned char *const at = ScanHexDigits(digits, bits);
    const auto count = static_cast<std::size_t>(at - digits);
    if (count - 1 >= kSafeHexDigits)
      return false; // no digit, or more than are safe
    if (!IsSeparator(*at)) {
      if (at == m_buffer + m_count) {
        value = ReadNumberAcrossRead(token, prefix, count, bits, Base::Hexadecimal);
        return true;
      }
      if (IsTokenByte(*at))
        return false;
    }
    m_position = static_cast<std::uint32_t>(at - m_buffer);
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return true;
  }
  enum class Base : std::uint8_t { Decimal, Hexadecimal };
  // The rest of a number that the end of the buffer cut after its first bytes at `token`: a sign
  // or prefix of `prefix` bytes and `digits` digits (at least one) with the value `value`, at
  // most 19 decimal or 8 hexadecimal ones. Scanned in the next read as the fast paths scan; the
  // general rule takes over where that read does not end the token within the digits and the
  // range of the fast path.
  std::int32_t ReadNumberAcrossRead(const unsigned char *token, std::size_t prefix,
                                    std::size_t digits, std::uint64_t value, Base base);
  // What the general rule needs of a cut number once the read has overwritten its bytes.
  struct CutNumber {
    unsigned char first;  // the token's first byte: a sign, a digit or a prefix's first
    unsigned char second; // the prefix's second byte (x or X) when it has two
    std::uint8_t prefix;
    std::uint8_t digits;
    Base base;
    std::uint64_t value;
  };
  // The general rule for a cut number whose next read did not end it: the bytes taken so far
  // written out again, from the sign or prefix and the digits' value and number (a hexadecimal
  // digit in either case is the same to the rule), for ReadToken. Out of line, so that the array
  // it fills gives the read across a cut no stack canary.
  [[gnu::noinline, gnu::cold]] std::int32_t ReadCutToken(CutNumber cut);
  void SkipRestOfLine();
  // The token whose first `length` bytes, `taken`, have just been taken, by the general rule.
  std::int32_t ReadToken(const unsigned char *taken, std::size_t length);
  // Only ever right after a byte other than kEndOfInput was taken, so it is still buffered.
  void PutBack() { --m_position; }
  unsigned char RefillAndReadByte();
  // One read into the buffer, opening the stream first if need be; the buffer is left empty when
  // no byte came.
  void Refill();
  void SetCount(std::uint32_t count) {
    m_count = count;
    m_buffer[count] = kEndOfInput;
  }
  // Out of line: the handle's result, which comes back through memory, would otherwise give
  // every refill a stack canary.
  [[gnu::noinline]] bool Open();

  // The bytes that a number cut by the end of the buffer has taken, at most: a sign and the 19
  // digits of the fast path (a hexadecimal one takes ten).
  static constexpr std::size_t kLongestCut = 20;

  platform::Platform &m_platform;
  PendingIoError &m_pending;
  bool m_open = false;
  platform::Handle m_handle = 0;
  std::uint32_t m_position = 0; // next byte to take
  std::uint32_t m_count = 0;    // valid bytes in m_buffer
  // The valid bytes, then an end mark (kEndOfInput), which lets the fast paths scan without
  // testing for the end of the buffer at each byte; then one byte more, so that the two bytes
  // tested for CR LF are always there, even at the end mark of a full buffer.
  unsigned char m_buffer[kBufferSize + 2] = {kEndOfInput};
};

} // namespace gcd
