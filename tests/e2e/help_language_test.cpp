// help_language_test.cpp - the usage in the reader's language and character set, as the C library
// resolves the locale of messages and of character types from the environment: Japanese only
// where the character set holds every character of it.
#include "charsets.h"
#include "locales.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gcd::e2e {
namespace {

using testing::Decoded;
using testing::IsAscii;

RunResult Help(const std::vector<std::string> &environment, const std::string &option = "--help") {
  std::vector<std::string> command = ProgramCommand();
  command.push_back(option);
  return RunGcd("", Input::DevNull, Output::Pipe, {.command = command, .environment = environment});
}

TEST(HelpLanguage, JapaneseInTheLocalesCharacterSetEnglishElsewhere) {
  std::string locpath;
  for (const char *name : {"ja_JP.UTF-8", "ja_JP.SJIS", "ja_JP.EUC-JP", "en_US.UTF-8",
                           "en_US.ISO-8859-1", "ko_KR.EUC-KR", "zh_CN.GBK", "zh_TW.BIG5"})
    locpath = testing::LocalesWith(name).string();
  const struct {
    std::string lang, lc_all, lc_messages, lc_ctype;
    std::string charset; // the Japanese usage's, or empty for the English one
  } cases[] = {
      {"ja_JP.UTF-8", "", "", "", "UTF-8"},
      {"", "ja_JP.SJIS", "", "", "SHIFT_JIS"},
      {"", "ja_JP.EUC-JP", "", "", "EUC-JP"},
      {"", "", "ja_JP.UTF-8", "en_US.UTF-8", "UTF-8"}, // any UTF-8 shows it all
      {"", "", "ja_JP.UTF-8", "zh_CN.GBK", "GBK"},     // and so does GBK, kana and kanji alike
      {"C", "", "ja_JP.UTF-8", "", ""},                // plain ASCII shows none of it
      {"", "", "ja_JP.UTF-8", "", ""},
      {"ja_JP.SJIS", "", "", "C", ""},
      {"", "", "ja_JP.UTF-8", "ko_KR.EUC-KR", ""}, // kana and many kanji, but not 数 or 読
      {"", "", "ja_JP.UTF-8", "zh_TW.BIG5", ""},   // many kanji, but not all
      {"", "", "", "", ""},
      {"", "C", "", "", ""},
      {"en_US.UTF-8", "", "", "", ""},
      {"en_US.ISO-8859-1", "", "", "", ""},
      {"ja_JP.UTF-8", "", "C", "", ""},                // the locale of messages decides
      {"ja_JP.UTF-8", "C", "", "", ""},                // and LC_ALL above it
      {"", "en_US.UTF-8", "ja_JP.UTF-8", "", ""},      // LC_ALL, not LC_MESSAGES
      {"", "", "ja_JP.UTF-8", "en_US.ISO-8859-1", ""}, // a character set without Japanese
  };
  const std::string english = Help({"LOCPATH=" + locpath, "LC_ALL=C"}).output;
  ASSERT_EQ(english.rfind("Usage: gcd ", 0), 0u) << english;
  std::optional<std::string> japanese;
  for (const auto &c : cases) {
    const std::vector<std::string> environment = {
        "LOCPATH=" + locpath, "LANG=" + c.lang, "LC_ALL=" + c.lc_all,
        "LC_MESSAGES=" + c.lc_messages, "LC_CTYPE=" + c.lc_ctype};
    SCOPED_TRACE("LANG=" + c.lang + " LC_ALL=" + c.lc_all + " LC_MESSAGES=" + c.lc_messages +
                 " LC_CTYPE=" + c.lc_ctype);
    const RunResult help = Help(environment);
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(Help(environment, "-h").output, help.output);
    if (c.charset.empty()) {
      EXPECT_EQ(help.output, english);
      EXPECT_TRUE(IsAscii(help.output));
      continue;
    }
    const std::optional<std::string> decoded = Decoded(help.output, c.charset);
    ASSERT_TRUE(decoded) << "not " << c.charset << ": " << help.output;
    EXPECT_FALSE(IsAscii(help.output));
    EXPECT_EQ(decoded->find("gcd [--help | -h | --version]\n"), decoded->find_first_of('\n') - 29);
    // The same characters whatever the character set.
    if (!japanese)
      japanese = decoded;
    EXPECT_EQ(*decoded, *japanese);
  }
  ASSERT_TRUE(japanese);
  EXPECT_NE(*japanese, english);
}

// The version is the same ASCII line in every locale.
TEST(HelpLanguage, VersionIsTheSameUnderAJapaneseLocale) {
  const std::string locpath = testing::LocalesWith("ja_JP.UTF-8").string();
  const RunResult version = Help({"LOCPATH=" + locpath, "LANG=ja_JP.UTF-8"}, "--version");
  EXPECT_EQ(version.output, "gcd " GCD_VERSION "\n");
}

} // namespace
} // namespace gcd::e2e
