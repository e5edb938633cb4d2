// repeated.h - a text repeated, for inputs longer than a buffer.
#pragma once

#include <cstddef>
#include <string>

namespace gcd::testing {

// `text`, `times` times over.
inline std::string Repeated(const std::string &text, std::size_t times) {
  std::string whole;
  whole.reserve(text.size() * times);
  for (std::size_t index = 0; index < times; ++index)
    whole += text;
  return whole;
}

} // namespace gcd::testing
