// gcd.h - Euclid's remainder loop.
#pragma once

#include <cstdint>

namespace gcd {

// The greatest common divisor of a >= 0 and b >= 0. It is delivered through `result`, written
// once when the loop has ended, and not returned: the divisor is the dialogue's own variable.
// The loop runs while b > 0, so a negative b gives a unchanged. Inline, since it runs for every
// pair and its loop is a handful of instructions.
inline void Gcd(std::int32_t a, std::int32_t b, std::int32_t &result) {
  while (b > 0) {
    const std::int32_t remainder = a % b;
    a = b;
    b = remainder;
  }
  result = a;
}

} // namespace gcd
