// number_scanners.h - the stateless scans of a token's bytes: the hexadecimal digit table, the
// digit runs, the range test and the sign, on which the number grammar (parse_integer.h) is built.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gcd {

inline constexpr std::uint32_t kLargestPositive = 2147483647u;

// Decimal digits that cannot leave the range.
inline constexpr std::size_t kSafeDigits = 9;
// Decimal digits that a 64-bit accumulator takes without wrapping: a ten-digit number, or one
// behind leading zeros, is scanned once, and only such unusual lengths get the range test.
inline constexpr std::size_t kFastDigits = 19;
// The significant digits (leading zeros left out) that a number in range may have.
inline constexpr std::size_t kMostDecimalDigits = 10;
inline constexpr std::size_t kMostHexDigits = 8;

// The value of each byte as a hexadecimal digit, 16 for a byte that is none: one load and one
// comparison a digit, where the ranges 0-9, A-F and a-f take three tests.
inline constexpr std::array<std::uint8_t, 256> kHexDigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(16);
  for (std::uint8_t digit = 0; digit < 10; ++digit)
    values['0' + digit] = digit;
  for (std::uint8_t letter = 0; letter < 6; ++letter)
    values['a' + letter] = values['A' + letter] = static_cast<std::uint8_t>(10 + letter);
  return values;
}();

// Bytes above 0x20 make up tokens; the others separate them (0x1A, which ends the input, among
// them).
inline bool IsTokenByte(unsigned char byte) { return byte > 0x20; }

// The length of the sign that a token's first byte `first` is, 0 or 1.
inline std::size_t SignLength(unsigned char first) { return first == '-' || first == '+' ? 1 : 0; }

// The largest magnitude a decimal token may have after its first byte `first`: one more for
// a minus sign.
inline std::uint32_t LargestMagnitude(unsigned char first) {
  return kLargestPositive + (first == '-' ? 1u : 0u);
}

// Adds the digits from `at` on to `magnitude`, which wraps past 19 digits and is then not used;
// returns the first byte that is no digit, which must be there to stop the scan.
inline const unsigned char *ScanDigits(const unsigned char *at, std::uint64_t &magnitude) {
  for (std::uint32_t digit; (digit = *at - std::uint32_t{'0'}) <= 9; ++at)
    magnitude = magnitude * 10 + digit;
  return at;
}

// Adds the hexadecimal digits from `at` on to `bits`, which wraps past 16 digits and is then not
// used; returns the first byte that is no digit, which must be there to stop the scan.
inline const unsigned char *ScanHexDigits(const unsigned char *at, std::uint64_t &bits) {
  for (std::uint32_t digit; (digit = kHexDigitValues[*at]) < 16; ++at)
    bits = bits << 4 | digit;
  return at;
}

// The first byte from `at` on that is no token byte, which must be there to stop the scan.
inline const unsigned char *SkipTokenBytes(const unsigned char *at) {
  while (IsTokenByte(*at))
    ++at;
  return at;
}

// The value of `magnitude` (within the range) under the sign of the token's first byte `first`.
inline std::int32_t WithSign(unsigned char first, std::uint64_t magnitude) {
  // Negated unsigned, so that -2147483648 needs no signed overflow.
  const auto bits = static_cast<std::uint32_t>(magnitude);
  return static_cast<std::int32_t>(first == '-' ? 0u - bits : bits);
}

} // namespace gcd
