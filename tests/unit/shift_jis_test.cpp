// shift_jis_test.cpp - Shift_JIS text cut at a character boundary: module paths at their 260
// bytes, from the front and from the end, and blocks of output put back into whole characters.
#include "platform/shift_jis.h"

#include "platform/platform.h"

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

// The end of a path that a module path keeps: the longest one of at most 260 bytes that begins a
// character, without a lead byte that ends the text.
TEST(ShiftJisSuffixStart, KeepsTheLongestEndOfWholeCharacters) {
  const std::string ascii_259(259, 'a');
  const std::string kanji = "\x90\x94"; // 数
  const struct {
    const char *name;
    std::string text;
    std::size_t start;
  } cases[] = {
      {"259 bytes", ascii_259, 0},
      {"260 bytes", ascii_259 + "b", 0},
      {"261 bytes", ascii_259 + "bc", 1},
      {"600 bytes", std::string(600, 'a'), 340},
      {"a character that begins the end", "a" + kanji + std::string(258, 'a'), 1},
      {"a character across the start", "a" + kanji + std::string(259, 'a'), 3},
      {"a 0x5C second byte across the start", "\x83\x5C" + ascii_259, 2}, // ソ
      {"a lead byte at the end counts for none", ascii_259 + "b\x83", 0},
      {"a lead byte at the end, 262 bytes", ascii_259 + "bc\x83", 1},
      {"empty", "", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ShiftJisSuffixStart(c.text, 260), c.start) << c.name;
}

// A module path holds its path's end: the name stays whole, however long the folders are.
TEST(ModulePath, KeepsTheEndOfAPathOfAnyLength) {
  const std::string folder(200, 'f');
  const std::string kanji = "\x90\x94"; // 数
  const struct {
    const char *name;
    std::string path;
    std::string kept;
  } cases[] = {
      {"a short path, whole", "/usr/bin/gcd", "/usr/bin/gcd"},
      {"260 bytes, whole", "/" + std::string(255, 'f') + "/gcd",
       "/" + std::string(255, 'f') + "/gcd"},
      {"two folders of 200 bytes", "/" + folder + "/" + folder + "/gcd",
       std::string(55, 'f') + "/" + folder + "/gcd"},
      {"a kanji across the cut", "/" + folder + "/" + kanji + std::string(255, 'f') + "/gcd",
       std::string(255, 'f') + "/gcd"},
      {"an unfinished character at the end", "/usr/bin/gcd\x83", "/usr/bin/gcd"},
      {"empty", "", ""},
  };
  for (const auto &c : cases) {
    ModulePath path;
    path.Assign(c.path);
    EXPECT_EQ(path.View(), c.kept) << c.name;
    EXPECT_EQ(path.bytes[path.length], '\0') << c.name;
  }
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
