// parse_integer.h - the number grammar of input tokens, scanned in one pass.
//
// Decimal: an optional "+" or "-", then digits, within -2147483648..2147483647.
// Hexadecimal: "$", "x", "X", "0x" or "0X", then hex digits up to FFFFFFFF, taken as the
// signed 32-bit integer with those bits. Leading zeros are free in both forms, and a token of
// more than 32 bytes is no number.
#pragma once

#include "console/number_scanners.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gcd {

// The longest token that can be a number; a longer run of token bytes is none.
inline constexpr std::size_t kMaxTokenLength = 32;

// A token scanned: where it ends, and its value when it is a number.
struct TokenScan {
  const unsigned char *end; // the first byte after the token: one that is no token byte
  std::int32_t value;       // 0 when the token is no number
  bool number;
};

// The common tokens, scanned inline in one pass: a decimal number of at most 19 digits and a
// hexadecimal one of at most 16, in range. True when the token at `token` is one, with `end` at
// the first byte after it and `value` its value; false for any other token (longer digits, no
// number), which ScanToken leaves to ScanOtherToken.
inline bool ScanCommonNumber(const unsigned char *token, const unsigned char *&end,
                             std::int32_t &value) {
  const unsigned char first = *token;
  const unsigned char *const digits = token + SignLength(first);
  std::uint64_t magnitude = 0;
  end = ScanDigits(digits, magnitude);
  const auto count = static_cast<std::size_t>(end - digits);
  if (!IsTokenByte(*end)) [[likely]] {
    // Nine digits or fewer cannot leave the range; up to 19 the 64-bit magnitude is exact.
    if (count - 1 >= kSafeDigits &&
        (count - 1 >= kFastDigits || magnitude > LargestMagnitude(first)))
      return false;
    value = WithSign(first, magnitude);
    return true;
  }
  // A token byte after the digits: a hexadecimal prefix ($, x or X before any digit, or 0x or 0X),
  // or no number. x and X differ in one bit only.
  std::size_t prefix = 0;
  if (count == 0 && (first == '$' || (first | 0x20) == 'x'))
    prefix = 1;
  else if (first == '0' && end == token + 1 && (*end | 0x20) == 'x')
    prefix = 2;
  else
    return false;
  const unsigned char *const hex_digits = token + prefix;
  std::uint64_t bits = 0;
  end = ScanHexDigits(hex_digits, bits);
  // Up to 16 digits the 64-bit value is exact.
  if (IsTokenByte(*end) || static_cast<std::size_t>(end - hex_digits) - 1 >= 16 ||
      bits > 0xFFFFFFFFu)
    return false;
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  return true;
}

// The token whose bytes start at `token` and run up to the first byte that is no token byte,
// which must be there to stop the scan (as must the byte after the first).
TokenScan ScanOtherToken(const unsigned char *token);
inline TokenScan ScanToken(const unsigned char *token) {
  const unsigned char *end;
  std::int32_t value;
  if (ScanCommonNumber(token, end, value))
    return {end, value, true};
  return ScanOtherToken(token);
}

// The value of a whole token, or nothing when it is not a valid integer of the grammar.
std::optional<std::int32_t> ParseInteger(std::string_view token);

} // namespace gcd
