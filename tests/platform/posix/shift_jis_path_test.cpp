// shift_jis_path_test.cpp - file names, UTF-8 whatever the locale, turned into Shift_JIS.
#include "platform/posix/shift_jis_path.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace gcd::platform {
namespace {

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

} // namespace
} // namespace gcd::platform
