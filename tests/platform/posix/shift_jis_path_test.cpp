// shift_jis_path_test.cpp - file names, UTF-8 whatever the locale, turned into Shift_JIS, the
// end of a long one kept.
#include "platform/posix/shift_jis_path.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace gcd::platform {
namespace {

// The conversions as the tests read them: what the module path holds afterwards.
std::string ShiftJisPath(std::string_view path) {
  ModulePath converted;
  platform::ShiftJisPath(path, converted);
  return std::string(converted.View());
}

std::string AsciiPath(std::string_view path) {
  ModulePath converted;
  platform::AsciiPath(path, converted);
  return std::string(converted.View());
}

TEST(ShiftJisPath, FromUtf8) {
  struct Case {
    const char *name;
    std::string path;
    std::string shift_jis;
  };
  const Case cases[] = {
      {"plain ASCII", "/usr/bin/gcd", "/usr/bin/gcd"},
      {"folder below U+8000", // ダウンロード
       "/tmp/\xE3\x83\x80\xE3\x82\xA6\xE3\x83\xB3\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x89/gcd",
       "/tmp/\x83\x5F\x83\x45\x83\x93\x83\x8D\x81\x5B\x83\x68/gcd"},
      {"file from U+8000 up", "/x/\xE8\x8B\xB1\xE8\xAA\x9E", "/x/\x89\x70\x8C\xEA"}, // 英語
      {"ソ, whose second byte is 0x5C", "/\xE3\x82\xBD", "/\x83\x5C"},
      {"no Shift_JIS form", "/a\xC3\xA9/\xF0\x9F\x98\x80", "/a?/?"}, // é, outside the BMP
      {"invalid bytes one by one", "/a\xFF\xE3\x81", "/a???"},
      {"invalid byte in the middle", "/\xE6\x95\xB0\xFF\xE6\x95\xB0/gcd", "/\x90\x94?\x90\x94/gcd"},
      {"overlong and surrogate forms", "\xC0\xAF\xED\xA0\x80", "?????"},
      {"Latin-1 bytes are no UTF-8", "/caf\xE9.exe", "/caf?.exe"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ShiftJisPath(c.path), c.shift_jis) << c.name;
}

// UTF-8 at the edges of each byte's range: a whole character is one character (its Shift_JIS
// form, or one '?'), and each byte of a form that is not whole is a '?' of its own.
TEST(ShiftJisPath, Utf8AtTheEdgesOfEachRange) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x7F", "\x7F"},             // DEL, the last byte that stands alone
      {"\x80", "?"},                // a second byte with no first
      {"\xC1\xBF", "??"},           // a two-byte form of ASCII
      {"\xC2\xA7", "\x81\x98"},     // §, the first lead of two bytes
      {"\xC2\x7F", "?\x7F"},        // a second byte below its range
      {"\xC2\xC0", "??"},           // and above it
      {"\xD0\xBF", "\x84\x81"},     // п, the top of the second byte's range
      {"\xD1\x80", "\x84\x82"},     // р, its bottom
      {"\xDF\xBF", "?"},            // U+07FF, the last of two bytes
      {"\xE0\x9F\xBF", "???"},      // a three-byte form of U+07FF
      {"\xE0\xA0\x80", "?"},        // U+0800, the first of three bytes
      {"\xED\x9F\xBF", "?"},        // U+D7FF, just below the surrogates
      {"\xEF\xBC\x81", "\x81\x49"}, // ！, the last lead of three bytes
      {"\xE3\x81\x7F", "??\x7F"},   // a third byte that is no second byte
      {"\xE3\x81\xC0", "???"},
      {"\xF0\x8F\xBF\xBF", "????"}, // a four-byte form of U+FFFF
      {"\xF0\x90\x80\x80", "?"},    // U+10000, the first of four bytes
      {"\xF0\x9F\xBC\x81", "?"},    // U+1FF01, which is not ！ (U+FF01)
      {"\xF4\x8F\xBF\xBF", "?"},    // U+10FFFF, the last there is
      {"\xF4\x90\x80\x80", "????"}, // past it
      {"\xF5\x80\x80\x80", "????"},
      {"\xF0\x90\x80\x7F", "???\x7F"}, // a fourth byte that is no second byte
      {"\xF0\x9F\x98", "???"},         // cut by the end of the path
  };
  for (const auto &[path, shift_jis] : cases)
    EXPECT_EQ(ShiftJisPath(path), shift_jis) << ::testing::PrintToString(path);
}

// Without the system's tables only ASCII is certain: each other character is one '?'.
TEST(ShiftJisPath, WithoutTablesKeepsAscii) {
  EXPECT_EQ(AsciiPath("/x/\xE6\x95\xB0\xFF/gcd"), "/x/?"
                                                  "?/gcd");
}

// Punctuation of three UTF-8 bytes whose second byte is 0x80 (the bottom of its range) or 0xBF
// (the top), each one character of Shift_JIS.
TEST(ShiftJisPath, JapanesePunctuationAndFullWidthSignsInAPath) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xE3\x80\x8C", "\x81\x75"}, // 「
      {"\xE3\x80\x8D", "\x81\x76"}, // 」
      {"\xE3\x80\x81", "\x81\x41"}, // 、
      {"\xE3\x80\x80", "\x81\x40"}, // the ideographic space
      {"\xEF\xBF\xA5", "\x81\x8F"}, // ￥
      {"\xEF\xBF\xA3", "\x81\x50"}, // ￣
      {"/\xE3\x80\x8C"
       "a\xE3\x80\x8D/\xEF\xBF\xA5\xE3\x80\x80\xEF\xBF\xA3",
       "/\x81\x75"
       "a\x81\x76/\x81\x8F\x81\x40\x81\x50"},
      {"\xCD\xB8", "?"},     // U+0378, assigned to no character
      {"\xEF\xBF\xBF", "?"}, // U+FFFF, no character
  };
  for (const auto &[path, shift_jis] : cases)
    EXPECT_EQ(ShiftJisPath(path), shift_jis) << ::testing::PrintToString(path);
}

// The leads between the edge leads (E1 to EC, F1 to F3), whose second byte takes the whole
// range 0x80 to 0xBF: its edges are characters, the bytes just outside them begin none, and a
// third byte that is no continuation does not make half a character of what came before it.
TEST(ShiftJisPath, MalformedUtf8AroundTheMiddleLeads) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xE1\x80\x80", "?"},      // U+1000, no Shift_JIS form
      {"\xE1\x7F\x80", "?\x7F?"}, // a second byte below the range
      {"\xE1\xC0\x80", "???"},    // and above it
      {"\xF1\x80\x80\x80", "?"},  // U+40000
      {"\xF3\xBF\xBF\xBF", "?"},  // U+FFFFF
      {"\xF1\x7F\x80\x80", "?\x7F??"},
      {"\xF1\xC0\x80\x80", "????"},
      {"\xEE\xB1"
       "A",
       "??A"}, // EE B1 alone would be the bits of U+03B1, which is α in Shift_JIS
  };
  for (const auto &[path, shift_jis] : cases)
    EXPECT_EQ(ShiftJisPath(path), shift_jis) << ::testing::PrintToString(path);
}

// Without the tables, ASCII ends at DEL: U+0080 is the first character that becomes '?'.
TEST(ShiftJisPath, WithoutTablesAsciiEndsAtDel) {
  const std::pair<std::string, std::string> cases[] = {
      {"~\x7F", "~\x7F"},
      {"\xC2\x80", "?"},
      {"\xC2\x81\x7F", "?\x7F"},
  };
  for (const auto &[path, expected] : cases)
    EXPECT_EQ(AsciiPath(path), expected) << ::testing::PrintToString(path);
}

// A path longer than a module path holds, PATH_MAX bytes and more, is converted whole and keeps
// its end: each character's Shift_JIS (two bytes for three, one '?' for four or for a byte that
// begins none), then as much of the end as fits in 260 bytes from the start of a character.
TEST(ShiftJisPath, LongPathKeepsItsEnd) {
  const auto repeated = [](const std::string &text, std::size_t times) {
    std::string whole;
    for (std::size_t index = 0; index < times; ++index)
      whole += text;
    return whole;
  };
  const std::string kanji = "\xE6\x95\xB0"; // 数, 90 94 in Shift_JIS
  const struct {
    const char *name;
    std::string path;
    std::string kept;
  } cases[] = {
      {"kanji", std::string("/") + repeated(kanji, 2000) + "/gcd",
       repeated("\x90\x94", 128) + "/gcd"},
      {"kanji before an odd end", std::string("/") + repeated(kanji, 2000) + "/gc",
       repeated("\x90\x94", 128) + "/gc"},
      {"outside the basic plane", std::string("/") + repeated("\xF0\x9F\x98\x80", 1100) + "/gcd",
       std::string(256, '?') + "/gcd"},
      {"bytes that begin no character", repeated("\x80", 5000) + "/gcd",
       std::string(256, '?') + "/gcd"},
      {"PATH_MAX bytes", std::string(4091, 'f') + "/gcd", std::string(256, 'f') + "/gcd"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ShiftJisPath(c.path), c.kept) << c.name;
    if (c.path.find(kanji) == std::string::npos) {
      EXPECT_EQ(AsciiPath(c.path), c.kept) << c.name;
    }
  }
  EXPECT_EQ(AsciiPath(std::string("/") + repeated(kanji, 2000) + "/gcd"),
            std::string(256, '?') + "/gcd");
}

// A module path that held another path before holds only the converted one.
TEST(ShiftJisPath, ReplacesWhatThePathHeld) {
  ModulePath path;
  path.Assign("/an/earlier/path");
  platform::ShiftJisPath("/x", path);
  EXPECT_EQ(path.View(), "/x");
  platform::AsciiPath("/y", path);
  EXPECT_EQ(path.View(), "/y");
}

} // namespace
} // namespace gcd::platform
