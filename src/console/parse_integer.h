// parse_integer.h - the number grammar of input tokens.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace gcd {

// The value of a whole token, or nothing when the token is not a valid integer.
// Decimal: an optional "+" or "-", then digits, within -2147483648..2147483647.
// Hexadecimal: "$", "x", "X", "0x" or "0X", then hex digits up to FFFFFFFF, taken as the
// signed 32-bit integer with those bits. Leading zeros are free in both forms.
std::optional<std::int32_t> ParseInteger(std::string_view token);

} // namespace gcd
