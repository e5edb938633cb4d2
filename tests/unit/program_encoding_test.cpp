// program_encoding_test.cpp - file names in the locale's character set, turned into Shift_JIS.
#include "platform/posix/program_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace gcd::platform {
namespace {

TEST(ShiftJisPath, FromEachFileNameEncoding) {
  struct Case {
    const char *name;
    std::string path;
    std::string codeset;
    std::string shift_jis;
  };
  // A character that decodes but has no Shift_JIS form becomes one "?" however many bytes it took:
  // two for C3 A9, four for the emoji. Bytes that do not decode give one "?" each, so FF and the
  // cut-off sequence E3 81 make three. The last row ends in 5C, the code of a backslash, which
  // must survive as the second byte of its character.
  const Case cases[] = {
      {"plain ASCII", "/usr/bin/gcd", "UTF-8", "/usr/bin/gcd"},
      {"UTF-8 folder",
       "/tmp/\xE3\x83\x80\xE3\x82\xA6\xE3\x83\xB3\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x89/gcd", "UTF-8",
       "/tmp/\x83\x5F\x83\x45\x83\x93\x83\x8D\x81\x5B\x83\x68/gcd"}, // ダウンロード
      {"UTF-8 file", "/x/\xE6\x9C\x80\xE5\xA4\xA7\xE5\x85\xAC\xE7\xB4\x84\xE6\x95\xB0", "UTF-8",
       "/x/\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94"},                        // 最大公約数
      {"no Shift_JIS form", "/a\xC3\xA9/\xF0\x9F\x98\x80", "UTF-8", "/a?/?"}, // é, an emoji
      {"invalid bytes one by one", "/a\xFF\xE3\x81", "UTF-8", "/a???"},
      {"EUC-JP locale", "/\xBF\xF4", "EUC-JP", "/\x90\x94"},                       // 数
      {"Shift_JIS locale", "/\x90\x94\x83\x5C", "SHIFT_JIS", "/\x90\x94\x83\x5C"}, // 数ソ
  };
  for (const Case &c : cases)
    EXPECT_EQ(ShiftJisPath(c.path, c.codeset), c.shift_jis) << c.name;
}

// ANSI_X3.4-1968 is the name glibc reports for ASCII in the C locale. Other names must come back
// unchanged.
TEST(TextCodeset, PlainAsciiMeansUtf8) {
  EXPECT_EQ(TextCodeset("ANSI_X3.4-1968"), "UTF-8");
  EXPECT_EQ(TextCodeset(""), "UTF-8");
  EXPECT_EQ(TextCodeset("EUC-JP"), "EUC-JP");
}

} // namespace
} // namespace gcd::platform
