// locale_codeset_test.cpp - which locales are Japanese and which character sets show Japanese.
#include "platform/posix/locale_codeset.h"
#include "platform/posix/shift_jis_converter.h"

#include <gtest/gtest.h>

namespace gcd::platform {
namespace {

TEST(LocaleNames, JapaneseIsTheLanguageJaAlone) {
  for (const char *name : {"ja", "ja_JP", "ja_JP.UTF-8", "ja.eucJP", "ja_JP@latin", "ja@x"})
    EXPECT_TRUE(IsJapaneseLocaleName(name)) << name;
  for (const char *name : {"", "j", "jam", "jv_ID", "jam_JM.UTF-8", "en_JP", "C", "C.UTF-8"})
    EXPECT_FALSE(IsJapaneseLocaleName(name)) << name;
}

TEST(LocaleNames, CharacterSetsThatShowJapanese) {
  for (const char *codeset : {"UTF-8", "SHIFT_JIS", "EUC-JP", "ANSI_X3.4-1968"})
    EXPECT_TRUE(ShiftJisConverter::ShowsJapanese(codeset)) << codeset;
  for (const char *codeset : {"ISO-8859-1", "KOI8-R", "no-such-set"})
    EXPECT_FALSE(ShiftJisConverter::ShowsJapanese(codeset)) << codeset;
}

} // namespace
} // namespace gcd::platform
