// errors.h - the failure classes that end a run with a report.
//
// A failure is raised together with its location, the address of the function that raised it
// for the one check that failed (check_place.h), so that the report names that very check.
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

} // namespace gcd
