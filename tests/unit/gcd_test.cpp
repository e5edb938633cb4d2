// gcd_test.cpp - Euclid's loop for a >= 0: order, zeros, the limits and a negative b.
#include "dialogue/gcd.h"

#include <gtest/gtest.h>

namespace gcd {
namespace {

TEST(Gcd, Table) {
  struct Case {
    std::int32_t a, b, divisor;
  };
  const Case cases[] = {
      {12, 18, 6},
      {18, 12, 6},
      {4, 6, 2},
      {1, 2147483647, 1},
      {2147483647, 2147483647, 2147483647},
      {7, 0, 7},
      {2147483647, 0, 2147483647},
      {0, 5, 5},
      {0, 0, 0},  // which the dialogue never asks for
      {5, -3, 5}, // nor a negative b: the loop runs only while b > 0
      {1071, 462, 21},
      {1836311903, 1134903170, 1}, // neighbouring Fibonacci numbers: longest loop
  };
  for (const Case &c : cases) {
    std::int32_t result = -1;
    Gcd(c.a, c.b, result);
    EXPECT_EQ(result, c.divisor) << "Gcd(" << c.a << ", " << c.b << ")";
  }
}

} // namespace
} // namespace gcd
