// shift_jis_test.cpp - module paths cut to their 260 bytes at a character boundary.
#include "platform/shift_jis.h"

#include <gtest/gtest.h>

#include <string>

namespace gcd::platform {
namespace {

TEST(ShiftJisPrefixLength, CutsAtTheLimitBetweenCharacters) {
  const std::string ascii_259(259, 'a');
  const std::string kanji = "\x90\x94"; // 数
  const struct {
    const char *name;
    std::string text;
    std::size_t length;
  } cases[] = {
      {"259 bytes", ascii_259, 259},
      {"260 bytes", ascii_259 + "b", 260},
      {"261 bytes", ascii_259 + "bc", 260},
      {"a character that ends at 260", std::string(258, 'a') + kanji, 260},
      {"a character across 260", ascii_259 + kanji, 259},
      {"a 0x5C second byte at 260", ascii_259 + "\x83\x5C", 259}, // ソ
      {"empty", "", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ShiftJisPrefixLength(c.text, 260), c.length) << c.name;
}

} // namespace
} // namespace gcd::platform
