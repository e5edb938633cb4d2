// errors.h - the failure classes that end a run with a report.
//
// A failure is raised together with its location, the address of the function that raised it
// for the one check that failed (check_place.h), so that the report names that very check. It
// holds its message itself, so that raising takes nothing from the heap and a failure copies as a
// value.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace gcd {

// A failure's message, Shift_JIS bytes. Every message of the program fits (the longest, of an I/O
// error, has 36 bytes); of a longer text, the first kCapacity bytes are kept.
class FailureMessage {
public:
  static constexpr std::size_t kCapacity = 36;

  constexpr FailureMessage() = default;
  constexpr explicit FailureMessage(std::string_view text) { Append(text); }

  // Adds as much of `text` as fits.
  constexpr void Append(std::string_view text) {
    const std::size_t taken = std::min(text.size(), kCapacity - m_length);
    std::copy_n(text.data(), taken, m_bytes + m_length);
    m_length += taken;
  }
  constexpr std::string_view View() const { return {m_bytes, m_length}; }

private:
  char m_bytes[kCapacity] = {};
  std::size_t m_length = 0;
};

class Exception {
public:
  Exception(std::string_view message, std::uintptr_t location)
      : m_message(message), m_location(location) {}

  // The class's own name, as the report prints it.
  virtual std::string_view ClassName() const { return "Exception"; }
  // Shift_JIS bytes.
  std::string_view Message() const { return m_message.View(); }
  std::uintptr_t Location() const { return m_location; }

private:
  FailureMessage m_message;
  std::uintptr_t m_location;
};

class EInOutError : public Exception {
public:
  EInOutError(std::string_view message, std::int32_t code, std::uintptr_t location)
      : Exception(message, location), m_code(code) {}
  std::string_view ClassName() const override { return "EInOutError"; }
  std::int32_t Code() const { return m_code; }

private:
  std::int32_t m_code;
};

class EIntOverflow : public Exception {
public:
  using Exception::Exception;
  std::string_view ClassName() const override { return "EIntOverflow"; }
};

// Nothing is left to destroy when a raise never returns to the frames it leaves.
static_assert(std::is_trivially_destructible_v<EInOutError> &&
              std::is_trivially_destructible_v<EIntOverflow>);
static_assert(std::is_copy_constructible_v<EInOutError> &&
              std::is_copy_constructible_v<EIntOverflow>);

} // namespace gcd
