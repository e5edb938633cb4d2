// locale_codeset_test.cpp - which locales are Japanese, how the names of character sets
// compare, and the character set that a locale's text is in.
#include "platform/posix/locale_codeset.h"

#include <gtest/gtest.h>

namespace gcd::platform {
namespace {

TEST(LocaleCodeset, JapaneseIsTheLanguageJaAlone) {
  for (const char *name : {"ja", "ja_JP", "ja_JP.UTF-8", "ja.eucJP", "ja_JP@latin", "ja@x"})
    EXPECT_TRUE(IsJapaneseLocaleName(name)) << name;
  for (const char *name : {"", "j", "jam", "jv_ID", "jam_JM.UTF-8", "en_JP", "C", "C.UTF-8"})
    EXPECT_FALSE(IsJapaneseLocaleName(name)) << name;
}

TEST(LocaleCodeset, PlainAsciiMeansUtf8) {
  EXPECT_STREQ(TextCodeset("ANSI_X3.4-1968"), "UTF-8");
  EXPECT_STREQ(TextCodeset("ansi_x3.4-1968"), "UTF-8");
  EXPECT_STREQ(TextCodeset(""), "UTF-8");
  EXPECT_STREQ(TextCodeset("EUC-JP"), "EUC-JP");
  EXPECT_STREQ(TextCodeset("ANSI_X3.4"), "ANSI_X3.4"); // a start of the name is another set
}

// A character set's name compares without '-' and '_', in ASCII's upper case, and whole.
TEST(LocaleCodeset, NamesCompareWithoutDashesAndCase) {
  const struct {
    const char *codeset;
    const char *name;
    bool same;
  } cases[] = {
      {"UTF-8", "UTF8", true},     {"utf8", "UTF8", true},
      {"u_t-f_8", "UTF8", true},   {"Shift_JIS", "SHIFTJIS", true},
      {"ibm-932", "IBM932", true}, {"UTF-8", "UTF", false},
      {"UTF", "UTF8", false},      {"UTF-16", "UTF8", false},
      {"", "UTF8", false},         {"--", "", true},
      {"UTF8 ", "UTF8", false},    {"\xC9UC", "EUC", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IsCodeset(c.codeset, c.name), c.same) << c.codeset << " as " << c.name;
}

} // namespace
} // namespace gcd::platform
