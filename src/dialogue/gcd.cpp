// gcd.cpp - Euclid's remainder loop.
#include "dialogue/gcd.h"

namespace gcd {

void Gcd(std::int32_t a, std::int32_t b, std::int32_t &result) {
  while (b > 0) {
    const std::int32_t remainder = a % b;
    a = b;
    b = remainder;
  }
  result = a;
}

} // namespace gcd
