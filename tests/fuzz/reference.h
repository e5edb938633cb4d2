// reference.h - a plain model of the read statement over a whole string, for the fuzz targets
// to hold the real streams against. It has no buffer, no chunks and 64-bit arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gcd::fuzz {

inline std::optional<std::int32_t> ReferenceParse(std::string_view token) {
  const auto digits_value = [](std::string_view digits, int base) -> std::optional<std::uint64_t> {
    if (digits.empty())
      return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
      int digit = -1;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (base == 16 && c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (base == 16 && c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      if (digit < 0)
        return std::nullopt;
      value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
      if (value > 0xFFFFFFFFull)
        value = 0x100000000ull; // sticks above every limit, and 32 digits cannot overflow it
    }
    return value;
  };
  if (token.substr(0, 2) == "0x" || token.substr(0, 2) == "0X" ||
      (!token.empty() && (token[0] == '$' || token[0] == 'x' || token[0] == 'X'))) {
    const std::size_t prefix = token[0] == '0' ? 2 : 1;
    const auto value = digits_value(token.substr(prefix), 16);
    if (!value || *value > 0xFFFFFFFFull)
      return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(*value) -
                                     (*value > 0x7FFFFFFFull ? 0x100000000ll : 0));
  }
  const bool negative = !token.empty() && token[0] == '-';
  const bool signed_token = !token.empty() && (token[0] == '-' || token[0] == '+');
  const auto value = digits_value(token.substr(signed_token ? 1 : 0), 10);
  if (!value || *value > (negative ? 2147483648ull : 2147483647ull))
    return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*value)
                                            : static_cast<std::int64_t>(*value));
}

struct ReferenceStatement {
  std::int32_t m = 0, n = 0;
  bool invalid = false; // a token was not a valid integer
};

// Reads statements from the whole input; the end of input and 0x1A stop it for good.
class ReferenceReader {
public:
  explicit ReferenceReader(std::string input) : m_input(std::move(input)) {
    if (const std::size_t marker = m_input.find('\x1A'); marker != std::string::npos)
      m_input.resize(marker);
  }

  ReferenceStatement Next() {
    ReferenceStatement statement;
    statement.m = Integer(statement.invalid);
    statement.n = Integer(statement.invalid);
    SkipLine();
    return statement;
  }

private:
  bool AtEnd() const { return m_position >= m_input.size(); }
  unsigned char Peek() const { return static_cast<unsigned char>(m_input[m_position]); }

  std::int32_t Integer(bool &invalid) {
    while (!AtEnd() && Peek() <= 0x20)
      ++m_position;
    std::string token;
    while (!AtEnd() && Peek() > 0x20 && token.size() < 32)
      token += m_input[m_position++];
    if (token.empty())
      return 0;
    const auto value = ReferenceParse(token);
    invalid = invalid || !value;
    return value.value_or(0);
  }

  void SkipLine() {
    const std::size_t line_end = m_input.find('\r', m_position);
    if (line_end == std::string::npos) {
      m_position = m_input.size();
      return;
    }
    m_position = line_end + 1;
    if (!AtEnd() && Peek() == '\n')
      ++m_position;
  }

  std::string m_input; // cut at the first 0x1A
  std::size_t m_position = 0;
};

} // namespace gcd::fuzz
