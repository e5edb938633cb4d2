// terminal_test.cpp - the built program on a real pseudo-terminal, typed at as a person would.
#include "terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace gcd::e2e {
namespace {

using namespace std::chrono_literals;

// What a UTF-8 terminal shows. The program's CR LF arrives as CR CR LF, since the terminal itself
// puts a CR before every LF it passes on; the echo of a typed Enter is CR LF.
const std::string kLineEnd = "\r\r\n";
const std::string kEcho = "\r\n";
const std::string kTitle =
    "\xE6\x9C\x80\xE5\xA4\xA7\xE5\x85\xAC\xE7\xB4\x84\xE6\x95\xB0"; // 最大公約数
const std::string kGuide = // ２つの数として 0 0 を入れるまで繰り返し実行します
    "\xEF\xBC\x92\xE3\x81\xA4\xE3\x81\xAE\xE6\x95\xB0\xE3\x81\xA8\xE3\x81\x97\xE3\x81\xA6 0 0 "
    "\xE3\x82\x92\xE5\x85\xA5\xE3\x82\x8C\xE3\x82\x8B\xE3\x81\xBE\xE3\x81\xA7\xE7\xB9\xB0\xE3\x82"
    "\x8A\xE8\xBF\x94\xE3\x81\x97\xE5\xAE\x9F\xE8\xA1\x8C\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99";
const std::string kPrompt = // ２つの整数 [m n] ?
    "\xEF\xBC\x92\xE3\x81\xA4\xE3\x81\xAE\xE6\x95\xB4\xE6\x95\xB0 [m n] ? ";
const std::string kResult12And18 = // 12 と18 の最大公約数は6 です
    "12 \xE3\x81\xA8"
    "18 \xE3\x81\xAE\xE6\x9C\x80\xE5\xA4\xA7\xE5\x85\xAC\xE7\xB4\x84\xE6\x95\xB0"
    "\xE3\x81\xAF"
    "6 \xE3\x81\xA7\xE3\x81\x99";
const std::string kNotANumber = // 入力値が数値ではありません.
    "\xE5\x85\xA5\xE5\x8A\x9B\xE5\x80\xA4\xE3\x81\x8C\xE6\x95\xB0\xE5\x80\xA4\xE3\x81\xA7\xE3\x81"
    "\xAF\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93.";

const std::vector<std::string> kUtf8Locale = {"LANG=C.UTF-8", "TERM=xterm"};

TEST(Terminal, GreetsAndPromptsBeforeAnythingIsTyped) {
  Terminal terminal({GCD_BINARY}, kUtf8Locale);
  EXPECT_TRUE(terminal.Shows(kTitle + kLineEnd + kGuide + kLineEnd + kLineEnd + kPrompt))
      << terminal.Screen();
}

TEST(Terminal, EnterShowsTheResultAndTheNextPrompt) {
  Terminal terminal({GCD_BINARY}, kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("12 18\r");
  EXPECT_TRUE(terminal.Shows("12 18" + kEcho + kResult12And18 + kLineEnd + kLineEnd + kPrompt))
      << terminal.Screen();
}

TEST(Terminal, PairSplitOverTwoLines) {
  Terminal terminal({GCD_BINARY}, kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("12\r");
  EXPECT_FALSE(terminal.Shows(kResult12And18, 1, 300ms)) << "answered before the second number";
  terminal.Type("18\r");
  EXPECT_TRUE(
      terminal.Shows("12" + kEcho + "18" + kEcho + kResult12And18 + kLineEnd + kLineEnd + kPrompt))
      << terminal.Screen();
}

TEST(Terminal, CtrlDAtTheStartOfALineEndsTheRunNormally) {
  Terminal terminal({GCD_BINARY}, kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("12 18\r");
  ASSERT_TRUE(terminal.Shows(kPrompt, 2));
  terminal.Type("\x04");
  EXPECT_EQ(terminal.ExitStatus(), 0);
}

TEST(Terminal, InvalidNumberShowsTheReportAndEndsWithStatus1) {
  Terminal terminal({GCD_BINARY}, kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("abc 5\r");
  EXPECT_TRUE(
      terminal.Shows("EInOutError\xE3\x81\x8C\xE3\x83\xA2\xE3\x82\xB8\xE3\x83\xA5\xE3\x83"
                     "\xBC\xE3\x83\xAB gcd \xE3\x81\xAE ")) // EInOutErrorがモジュール gcd の
      << terminal.Screen();
  EXPECT_TRUE(terminal.Shows(kNotANumber + kLineEnd)) << terminal.Screen();
  EXPECT_EQ(terminal.ExitStatus(), 1);
}

TEST(Terminal, PlainCLocaleShowsUtf8Too) {
  Terminal terminal({GCD_BINARY}, {"LC_ALL=C"});
  EXPECT_TRUE(terminal.Shows(kTitle + kLineEnd + kGuide)) << terminal.Screen();
}

TEST(Terminal, ShiftJisLocaleGetsTheBytesUnchanged) {
  const std::filesystem::path locales = std::filesystem::temp_directory_path() / "gcd-test-locales";
  std::filesystem::create_directories(locales);
  const std::string make =
      "localedef -i ja_JP -f SHIFT_JIS " + (locales / "ja_JP.SJIS").string() + " >/dev/null 2>&1";
  // localedef warns that Shift_JIS is not ASCII-compatible, and still makes the locale.
  std::system(make.c_str());
  ASSERT_TRUE(std::filesystem::exists(locales / "ja_JP.SJIS" / "LC_CTYPE"))
      << "localedef could not make a Shift_JIS locale (Debian package locales)";
  Terminal terminal({GCD_BINARY}, {"LOCPATH=" + locales.string(), "LC_ALL=ja_JP.SJIS"});
  EXPECT_TRUE(terminal.Shows("\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94" + kLineEnd))
      << terminal.Screen();
}

} // namespace
} // namespace gcd::e2e
