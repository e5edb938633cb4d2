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

// A module path built a character at a time keeps the same end as one assigned whole, wherever
// the cut falls.
TEST(ModulePath, BuiltACharacterAtATimeKeepsTheEndThatAssignKeeps) {
  const std::string kanji = "\x90\x94"; // 数
  const std::string folder(200, 'f');
  std::string kanji_300;
  for (int index = 0; index < 300; ++index)
    kanji_300 += kanji;
  const struct {
    const char *name;
    std::string path; // whole characters
  } cases[] = {
      {"a short path", "/usr/bin/gcd"},
      {"260 bytes", "/" + std::string(255, 'f') + "/gcd"},
      {"261 bytes", std::string("/") + std::string(256, 'f') + "/gcd"},
      {"two folders of 200 bytes", "/" + folder + "/" + folder + "/gcd"},
      {"a kanji across the cut", "/" + folder + "/" + kanji + std::string(255, 'f') + "/gcd"},
      {"a kanji that begins the end", "/" + kanji + std::string(255, 'f') + "/gcd"},
      {"kanji alone, an odd byte before them", "/" + kanji_300},
      {"PATH_MAX bytes", std::string(4095, 'f') + "/" + kanji + "/gcd"},
      {"empty", ""},
  };
  for (const auto &c : cases) {
    ModulePath assigned;
    assigned.Assign(c.path);
    ModulePath built;
    for (std::size_t at = 0; at < c.path.size();) {
      const std::size_t length = ShiftJisCharacterLength(static_cast<unsigned char>(c.path[at]));
      built.Append(std::string_view(c.path).substr(at, length));
      at += length;
    }
    EXPECT_EQ(built.View(), assigned.View()) << c.name;
    EXPECT_EQ(built.bytes[built.length], '\0') << c.name;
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
        const ShiftJisBlocks::Whole whole = blocks.Take(bytes + from, to - from);
        for (const std::string_view piece : {whole.joined, whole.rest})
          ASSERT_EQ(ShiftJisPrefixLength(piece, piece.size()), piece.size()) << "a cut character";
        // The rest is read where the block is, not copied.
        if (!whole.rest.empty()) {
          EXPECT_EQ(whole.rest.data() + whole.rest.size(),
                    reinterpret_cast<const char *>(bytes) + to - (blocks.Waiting() ? 1 : 0));
        }
        joined += whole.joined;
        joined += whole.rest;
      }
      EXPECT_EQ(joined, text.substr(0, text.size() - 1));
      EXPECT_TRUE(blocks.Waiting());
    }
  ShiftJisBlocks finished;
  const ShiftJisBlocks::Whole whole = finished.Take(bytes, 2);
  EXPECT_EQ(whole.joined, "");
  EXPECT_EQ(whole.rest, text.substr(0, 2));
  EXPECT_FALSE(finished.Waiting());
}

// A lead byte waits through a block with no bytes, and still joins the byte that completes it.
TEST(ShiftJisBlocks, LeadByteWaitsThroughAnEmptyBlock) {
  const unsigned char lead[] = {0x90};
  const unsigned char second[] = {0x94, 'a'}; // 数, then a
  ShiftJisBlocks blocks;
  EXPECT_EQ(blocks.Take(lead, 1).rest, "");
  const ShiftJisBlocks::Whole empty = blocks.Take(second, 0);
  EXPECT_EQ(empty.joined, "");
  EXPECT_EQ(empty.rest, "");
  EXPECT_TRUE(blocks.Waiting());
  const ShiftJisBlocks::Whole whole = blocks.Take(second, 2);
  EXPECT_EQ(whole.joined, "\x90\x94");
  EXPECT_EQ(whole.rest, "a");
  EXPECT_FALSE(blocks.Waiting());
}

} // namespace
} // namespace gcd::platform
