// locale_codeset_test.cpp - which locales are Japanese and which character sets show a text.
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

bool ShowsAll(const char *codeset, const std::string &text) {
  return ShiftJisConverter::ShowsAll(codeset, reinterpret_cast<const unsigned char *>(text.data()),
                                     text.size());
}

// A character set shows a text when it holds every character of it: Korean's holds kana and
// many kanji, but not 数, so a probe that tries less than the whole text takes it for Japanese.
TEST(LocaleNames, CharacterSetsThatShowEveryCharacterOfAText) {
  const std::string shared = "gcd \x93\xFA\x96\x7B\x8C\xEA\x82\xA9\x83\x4A"; // gcd 日本語かカ
  const std::string number = "\x90\x94";                                     // 数
  const struct {
    const char *codeset;
    bool shows_shared, shows_number;
  } cases[] = {
      {"UTF-8", true, true},
      {"SHIFT_JIS", true, true},
      {"MS932", true, true},
      {"EUC-JP", true, true},
      {"GBK", true, true},
      {"EUC-KR", true, false},
      {"ANSI_X3.4-1968", false, false},
      {"ISO-8859-1", false, false},
      {"KOI8-R", false, false},
      {"no-such-set", false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.codeset);
    EXPECT_EQ(ShowsAll(c.codeset, shared), c.shows_shared);
    EXPECT_EQ(ShowsAll(c.codeset, number), c.shows_number);
    EXPECT_EQ(ShowsAll(c.codeset, shared + number), c.shows_shared && c.shows_number);
    EXPECT_EQ(ShowsAll(c.codeset, number + shared), c.shows_shared && c.shows_number);
  }
  EXPECT_TRUE(ShowsAll("ANSI_X3.4-1968", "gcd --help"));
  EXPECT_FALSE(ShowsAll("UTF-8", shared + "\x90")) << "a character cut short";
}

} // namespace
} // namespace gcd::platform
