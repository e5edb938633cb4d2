// shift_jis_path_test.cpp - file names, UTF-8 whatever the locale, turned into Shift_JIS.
#include "platform/posix/shift_jis_path.h"

#include <gtest/gtest.h>

#include <string>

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

// Without the system's tables only ASCII is certain: each other character is one '?'.
TEST(ShiftJisPath, WithoutTablesKeepsAscii) {
  EXPECT_EQ(ShiftJisPath("/x/\xE6\x95\xB0\xFF/gcd", ShiftJisTables::None), "/x/?"
                                                                           "?/gcd");
}

} // namespace
} // namespace gcd::platform
