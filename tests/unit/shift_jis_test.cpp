// shift_jis_test.cpp - Shift_JIS text cut at a character boundary: module paths at their 260
// bytes, and blocks of output put back into whole characters.
#include "platform/shift_jis.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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

// Every way of cutting the text into blocks gives it back in whole characters, each lead byte
// with its second byte; only a lead byte that ends the text is left waiting.
TEST(ShiftJisBlocks, GiveWholeCharactersWhereverABlockEnds) {
  // 最大公約数 ソ, whose second byte is 0x5C, then an unfinished character.
  const std::string text = "\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94 \x83\x5C\x81";
  const auto bytes = reinterpret_cast<const unsigned char *>(text.data());
  for (std::size_t first = 0; first <= text.size(); ++first)
    for (std::size_t second = first; second <= text.size(); ++second) {
      SCOPED_TRACE("blocks end after " + std::to_string(first) + " and " + std::to_string(second));
      ShiftJisBlocks blocks;
      std::string joined;
      for (const auto &[from, to] : {std::pair{std::size_t{0}, first}, std::pair{first, second},
                                     std::pair{second, text.size()}}) {
        const std::string_view whole = blocks.Whole(bytes + from, to - from);
        ASSERT_EQ(ShiftJisPrefixLength(whole, whole.size()), whole.size()) << "a cut character";
        joined += whole;
      }
      EXPECT_EQ(joined, text.substr(0, text.size() - 1));
      EXPECT_TRUE(blocks.Waiting());
    }
  ShiftJisBlocks finished;
  EXPECT_EQ(finished.Whole(bytes, 2), text.substr(0, 2));
  EXPECT_FALSE(finished.Waiting());
}

} // namespace
} // namespace gcd::platform
