// named_failure.h - a failure of any class name, for reports that no failure of the program gives.
#pragma once

#include "errors/errors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace gcd::testing {

// A name of any length, up to one that fills a report by itself: a failure's message holds only
// the program's short messages.
class NamedFailure : public Exception {
public:
  NamedFailure(std::string name, std::string_view message, std::uintptr_t location)
      : Exception(message, location), m_name(std::move(name)) {}
  std::string_view ClassName() const override { return m_name; }

private:
  std::string m_name;
};

} // namespace gcd::testing
