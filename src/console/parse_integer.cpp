// parse_integer.cpp - decimal and hexadecimal tokens, checked digit by digit.
#include "console/parse_integer.h"

#include "console/number_scanners.h"

namespace gcd {
namespace {

// Turns a whole token into a signed 32-bit value, or into nothing at the first byte that does not
// fit. ParseInteger looks for a hexadecimal prefix first, then for a sign, and hands the remaining
// digits to one of two scanners. Both scanners refuse an empty run, so a lone prefix or sign is no
// number. Both also test the range before they take a digit, so the 32-bit accumulator cannot
// wrap.
std::optional<std::uint32_t> DecimalMagnitude(std::string_view digits, std::uint32_t limit) {
  if (digits.empty())
    return std::nullopt;
  std::uint32_t magnitude = 0;
  for (const char c : digits) {
    const std::uint32_t digit = static_cast<unsigned char>(c) - std::uint32_t{'0'};
    // Beyond 214748364 another digit would leave the range of either sign.
    if (digit > 9 || magnitude > kLargestPositive / 10)
      return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // The test in the loop still lets 2147483649 through; the limit of the sign decides here, so
  // 2147483648 passes only after a minus.
  if (magnitude > limit)
    return std::nullopt;
  return magnitude;
}

std::optional<std::int32_t> ParseHexadecimal(std::string_view digits) {
  if (digits.empty())
    return std::nullopt;
  std::uint32_t bits = 0;
  for (const char digit : digits) {
    const std::uint32_t value = kHexDigitValues[static_cast<unsigned char>(digit)];
    // Beyond 0x0FFFFFFF another digit would push bits out of the top.
    if (value >= 16 || bits > 0x0FFFFFFFu)
      return std::nullopt;
    bits = bits << 4 | value;
  }
  // The top bit becomes the sign: FFFFFFFF gives -1.
  return static_cast<std::int32_t>(bits);
}

std::size_t HexPrefixLength(std::string_view token) {
  if (token.starts_with("0x") || token.starts_with("0X"))
    return 2;
  if (token.starts_with('$') || token.starts_with('x') || token.starts_with('X'))
    return 1;
  return 0;
}

} // namespace

std::optional<std::int32_t> ParseInteger(std::string_view token) {
  // A sign before a prefix is not accepted: "-0x10" goes to the decimal scan and fails at the "x".
  if (const std::size_t prefix = HexPrefixLength(token); prefix != 0)
    return ParseHexadecimal(token.substr(prefix));
  if (token.starts_with('-')) {
    const auto magnitude = DecimalMagnitude(token.substr(1), LargestMagnitude('-'));
    if (!magnitude)
      return std::nullopt;
    return WithSign('-', *magnitude);
  }
  const auto magnitude =
      DecimalMagnitude(token.starts_with('+') ? token.substr(1) : token, kLargestPositive);
  if (!magnitude)
    return std::nullopt;
  return static_cast<std::int32_t>(*magnitude);
}

} // namespace gcd
