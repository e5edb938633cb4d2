// token_length_test.cpp - the count of a token's bytes at the longest token and near the top of
// its range.
#include "console/token_length.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace gcd {
namespace {

// A count that went on past the longest token would wrap on a 32-bit system, and the last few
// bytes of a run of 2^32 + k would pass as a number; started near the top of its range, the
// count must stay too long.
TEST(TokenLength, StaysTooLongHoweverLongTheRun) {
  TokenLength near_top{SIZE_MAX - 1};
  for (int byte = 0; byte < 40; ++byte) {
    near_top.Add();
    ASSERT_TRUE(near_top.TooLong()) << "after " << byte + 1 << " more bytes";
  }

  TokenLength counted{0};
  for (std::size_t byte = 0; byte < kMaxTokenLength; ++byte)
    counted.Add();
  EXPECT_FALSE(counted.TooLong());
  counted.Add();
  EXPECT_TRUE(counted.TooLong());
}

} // namespace
} // namespace gcd
