// gcd.h - Euclid's remainder loop.
#pragma once

#include <cstdint>

namespace gcd {

// The greatest common divisor of a >= 0 and b >= 0, delivered through `result` once the loop
// ends. The loop runs while b > 0, so a negative b gives a unchanged.
void Gcd(std::int32_t a, std::int32_t b, std::int32_t &result);

} // namespace gcd
