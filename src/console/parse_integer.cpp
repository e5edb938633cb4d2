// parse_integer.cpp - the tokens that the one-pass decimal scan leaves: hexadecimal, leading
// zeros, no number.
#include "console/parse_integer.h"

#include <cstring>

namespace gcd {
namespace {

// The length of the hexadecimal prefix at the start of `token`, 0 when it has none. The byte
// after the first is read only after a 0.
std::size_t HexPrefixLength(const unsigned char *token) {
  // x and X differ in one bit only.
  const auto is_x = [](unsigned char byte) { return (byte | 0x20) == 'x'; };
  if (token[0] == '$' || is_x(token[0]))
    return 1;
  return token[0] == '0' && is_x(token[1]) ? 2 : 0;
}

} // namespace

TokenScan ScanOtherToken(const unsigned char *token) {
  const std::size_t prefix = HexPrefixLength(token);
  const bool hexadecimal = prefix != 0;
  const unsigned char *const digits = token + (hexadecimal ? prefix : SignLength(token[0]));
  std::uint64_t unused = 0;
  const unsigned char *const digits_end =
      hexadecimal ? ScanHexDigits(digits, unused) : ScanDigits(digits, unused);
  // The whole run of token bytes is the token, however long.
  const unsigned char *const end = SkipTokenBytes(digits_end);
  const TokenScan none = {end, 0, false};
  if (end != digits_end || digits_end == digits ||
      static_cast<std::size_t>(end - token) > kMaxTokenLength)
    return none;
  // Leading zeros are free: only the digits after them count towards the range.
  const unsigned char *significant = digits;
  while (end - significant > 1 && *significant == '0')
    ++significant;
  const auto count = static_cast<std::size_t>(end - significant);
  std::uint64_t value = 0;
  if (hexadecimal) {
    if (count > kMostHexDigits)
      return none;
    ScanHexDigits(significant, value);
    return {end, static_cast<std::int32_t>(static_cast<std::uint32_t>(value)), true};
  }
  ScanDigits(significant, value);
  if (count > kMostDecimalDigits || value > LargestMagnitude(token[0]))
    return none;
  return {end, WithSign(token[0], value), true};
}

std::optional<std::int32_t> ParseInteger(std::string_view token) {
  if (token.size() > kMaxTokenLength)
    return std::nullopt;
  // The token, then two blanks: one ends the scan, and the byte after the first is always there.
  unsigned char bytes[kMaxTokenLength + 2];
  std::memcpy(bytes, token.data(), token.size());
  bytes[token.size()] = ' ';
  bytes[token.size() + 1] = ' ';
  const TokenScan scan = ScanToken(bytes);
  if (!scan.number || scan.end != bytes + token.size())
    return std::nullopt;
  return scan.value;
}

} // namespace gcd
