// errors.h - the failure classes that end a run with a report.
//
// A failure is raised together with its location, the address of the function that raised it
// for the one check that failed, so that the report names the very check that failed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gcd {

class Exception {
public:
  Exception(std::string message, std::uintptr_t location)
      : m_message(std::move(message)), m_location(location) {}
  virtual ~Exception() = default;

  // The class's own name, as the report prints it.
  virtual std::string_view ClassName() const { return "Exception"; }
  // Shift_JIS bytes.
  const std::string &Message() const { return m_message; }
  std::uintptr_t Location() const { return m_location; }

private:
  std::string m_message;
  std::uintptr_t m_location;
};

class EInOutError : public Exception {
public:
  EInOutError(std::string message, std::int32_t code, std::uintptr_t location)
      : Exception(std::move(message), location), m_code(code) {}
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

// For the functions that raise on behalf of one check each: not inlined, not cloned, and not
// merged with a function whose code is alike, so that each keeps an address of its own. clang
// has no noipa, and merges no functions unless asked to.
#if defined(__clang__)
#define GCD_KEEP_APART gnu::noinline
#else
#define GCD_KEEP_APART gnu::noipa
#endif

} // namespace gcd
