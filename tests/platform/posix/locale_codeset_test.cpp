// locale_codeset_test.cpp - which locales are Japanese, and the character set that a locale's
// text is in.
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
  EXPECT_EQ(TextCodeset("ANSI_X3.4-1968"), "UTF-8");
  EXPECT_EQ(TextCodeset(""), "UTF-8");
  EXPECT_EQ(TextCodeset("EUC-JP"), "EUC-JP");
}

} // namespace
} // namespace gcd::platform
