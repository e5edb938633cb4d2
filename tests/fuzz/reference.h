// reference.h - plain models of the read statement over a whole string and of the output's
// blocks, for the fuzz targets and the differential test to hold the real streams against. The
// reader has no buffer, no chunks and 64-bit arithmetic; the output goes byte by byte.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// NOTE: the model's own branches are kept out of the fuzzer's coverage, which should count the
// program's: otherwise inputs that only take new ways through the model are kept as new too,
// and every comparison in the model costs a call into the fuzzer.
#if defined(__clang__)
#define GCD_MODEL clang::no_sanitize("coverage")
#else
#define GCD_MODEL
#endif

namespace gcd::fuzz {

// The value of a run of digits in `base`, or none if it is empty or holds any other byte.
[[GCD_MODEL]] inline std::optional<std::uint64_t> ReferenceDigits(std::string_view digits,
                                                                  int base) {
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
}

[[GCD_MODEL]] inline std::optional<std::int32_t> ReferenceParse(std::string_view token) {
  // Prefixes are tested and cut by index: each call of the library's string_view functions
  // would be counted as the fuzzer's coverage, as they are built along with the target.
  const auto rest = [token](std::size_t prefix) {
    return std::string_view(token.data() + prefix, token.size() - prefix);
  };
  if ((token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) ||
      (!token.empty() && (token[0] == '$' || token[0] == 'x' || token[0] == 'X'))) {
    const std::size_t prefix = token[0] == '0' ? 2 : 1;
    const auto value = ReferenceDigits(rest(prefix), 16);
    if (!value || *value > 0xFFFFFFFFull)
      return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(*value) -
                                     (*value > 0x7FFFFFFFull ? 0x100000000ll : 0));
  }
  const bool negative = !token.empty() && token[0] == '-';
  const bool signed_token = !token.empty() && (token[0] == '-' || token[0] == '+');
  const auto value = ReferenceDigits(rest(signed_token ? 1 : 0), 10);
  if (!value || *value > (negative ? 2147483648ull : 2147483647ull))
    return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*value)
                                            : static_cast<std::int64_t>(*value));
}

struct ReferenceStatement {
  std::int32_t m = 0, n = 0;
  std::int32_t code = 0; // the last failure of the statement: 106 or a read's error number
};

// A read of the platform that failed when the byte at `offset` of the input was wanted.
struct ReadFailure {
  std::size_t offset;
  std::int32_t error;
};

// Reads statements from the whole input; the end of input and 0x1A stop it for good. Each read
// failure makes the byte at its offset look like the end of input once, and leaves its error.
class ReferenceReader {
public:
  explicit ReferenceReader(std::string input, std::vector<ReadFailure> failures = {})
      : m_input(std::move(input)), m_failures(std::move(failures)) {
    if (const std::size_t marker = m_input.find('\x1A'); marker != std::string::npos)
      m_input.resize(marker);
  }

  [[GCD_MODEL]] ReferenceStatement Next() {
    ReferenceStatement statement;
    statement.m = Integer(statement.code);
    statement.n = Integer(statement.code);
    SkipLine(statement.code);
    return statement;
  }

  // Grows with every byte taken and every failure met: a statement that leaves it as it was
  // left the reader as it was, and so does every statement after it.
  std::size_t Progress() const { return m_position + m_next_failure; }
  // One past the furthest offset looked at so far but by failed reads, 0 when none was: one past
  // the size of the input (cut at its 0x1A) once its end was met.
  std::size_t LookedAt() const { return m_looked_at; }

private:
  static constexpr int kEnd = -1;

  // The next byte without taking it, or kEnd.
  [[GCD_MODEL]] int Peek(std::int32_t &code) {
    if (m_next_failure < m_failures.size() && m_failures[m_next_failure].offset == m_position) {
      code = m_failures[m_next_failure++].error;
      return kEnd;
    }
    m_looked_at = m_position + 1 > m_looked_at ? m_position + 1 : m_looked_at;
    return m_position < m_input.size() ? static_cast<unsigned char>(m_input[m_position]) : kEnd;
  }

  [[GCD_MODEL]] std::int32_t Integer(std::int32_t &code) {
    int byte = Peek(code);
    for (; byte != kEnd && byte <= 0x20; byte = Peek(code))
      ++m_position;
    const std::size_t start = m_position;
    for (; byte > 0x20; byte = Peek(code))
      ++m_position;
    const std::string_view token = std::string_view(m_input).substr(start, m_position - start);
    if (token.empty())
      return 0;
    const auto value = token.size() <= 32 ? ReferenceParse(token) : std::nullopt;
    if (!value)
      code = 106;
    return value.value_or(0);
  }

  [[GCD_MODEL]] void SkipLine(std::int32_t &code) {
    for (int byte = Peek(code); byte != kEnd; byte = Peek(code)) {
      ++m_position;
      if (byte == '\n')
        return;
      if (byte == '\r') {
        if (Peek(code) == '\n')
          ++m_position;
        return;
      }
    }
  }

  std::string m_input; // cut at the first 0x1A
  std::vector<ReadFailure> m_failures;
  std::size_t m_next_failure = 0;
  std::size_t m_position = 0;
  std::size_t m_looked_at = 0;
};

// A plain model of the output stream, byte by byte: a block is written as soon as it holds 128
// bytes; a console gets what a write statement leaves when the statement ends, a file or a pipe
// only when the stream closes. A failed write loses the bytes it was to write and the rest of
// the piece being written; the statement's later pieces go on into the empty buffer. The writes
// that fail are given by their numbers, from 1.
class ReferenceOutput {
public:
  ReferenceOutput(bool console, std::set<int> failing, std::int32_t error)
      : m_console(console), m_failing(std::move(failing)), m_error(error) {}

  [[GCD_MODEL]] void Piece(std::string_view piece) {
    for (const char byte : piece) {
      m_buffer += byte;
      if (m_buffer.size() == 128 && !WriteOut())
        return;
    }
  }
  [[GCD_MODEL]] void EndStatement() {
    if (m_console && !m_buffer.empty())
      WriteOut();
  }
  // False when the last write failed.
  [[GCD_MODEL]] bool Close() { return m_buffer.empty() || WriteOut(); }
  // The code a failed write left, cleared; 0 when none did.
  std::int32_t TakeCode() {
    const std::int32_t code = m_code;
    m_code = 0;
    return code;
  }
  // The bytes of each write that succeeded, and the number of writes made.
  const std::vector<std::string> &Writes() const { return m_writes; }
  int Calls() const { return m_calls; }

private:
  [[GCD_MODEL]] bool WriteOut() {
    ++m_calls;
    const bool fails = m_failing.count(m_calls) != 0;
    if (fails)
      m_code = m_error;
    else
      m_writes.push_back(m_buffer);
    m_buffer.clear();
    return !fails;
  }

  bool m_console;
  std::set<int> m_failing;
  std::int32_t m_error;
  std::string m_buffer;
  std::vector<std::string> m_writes;
  int m_calls = 0;
  std::int32_t m_code = 0;
};

} // namespace gcd::fuzz
