// terminal_test.cpp - the built program on a real pseudo-terminal, typed at as a person would.
#include "terminal.h"

#include "expected_texts.h"
#include "locales.h"
#include "program_copies.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace gcd::e2e {
namespace {

using namespace std::chrono_literals;

// What a UTF-8 terminal shows. The program's CR LF arrives as CR CR LF, since the terminal itself
// puts a CR before every LF it passes on; the echo of a typed Enter is CR LF.
const std::string kLineEnd = "\r\r\n";
const std::string kEcho = "\r\n";
using expected::utf8::kGuide;
using expected::utf8::kPrompt;
using expected::utf8::kTitle;
const std::string kResult12And18 = expected::utf8::ResultLine("12", "18", "6");

const std::vector<std::string> kUtf8Locale = {"LANG=C.UTF-8", "TERM=xterm"};

TEST(Terminal, GreetsAndPromptsBeforeAnythingIsTyped) {
  Terminal terminal(ProgramCommand(), kUtf8Locale);
  EXPECT_TRUE(terminal.Shows(kTitle + kLineEnd + kGuide + kLineEnd + kLineEnd + kPrompt))
      << terminal.Screen();
}

TEST(Terminal, EnterShowsTheResultAndTheNextPrompt) {
  Terminal terminal(ProgramCommand(), kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("12 18\r");
  EXPECT_TRUE(terminal.Shows("12 18" + kEcho + kResult12And18 + kLineEnd + kLineEnd + kPrompt))
      << terminal.Screen();
}

TEST(Terminal, PairSplitOverTwoLines) {
  Terminal terminal(ProgramCommand(), kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("12\r");
  EXPECT_FALSE(terminal.Shows(kResult12And18, 1, 300ms)) << "answered before the second number";
  terminal.Type("18\r");
  EXPECT_TRUE(
      terminal.Shows("12" + kEcho + "18" + kEcho + kResult12And18 + kLineEnd + kLineEnd + kPrompt))
      << terminal.Screen();
}

TEST(Terminal, CtrlDAtTheStartOfALineEndsTheRunNormally) {
  Terminal terminal(ProgramCommand(), kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("12 18\r");
  ASSERT_TRUE(terminal.Shows(kPrompt, 2));
  terminal.Type("\x04");
  EXPECT_EQ(terminal.ExitStatus(), 0);
}

TEST(Terminal, InvalidNumberShowsTheReportAndEndsWithStatus1) {
  Terminal terminal(ProgramCommand(), kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("abc 5\r");
  EXPECT_TRUE(terminal.Shows(expected::utf8::ReportHead("EInOutError") + "gcd" +
                             expected::utf8::kReportBeforeOffset))
      << terminal.Screen();
  EXPECT_TRUE(terminal.Shows(expected::utf8::kNotANumber + "." + kLineEnd)) << terminal.Screen();
  EXPECT_EQ(terminal.ExitStatus(), 1);
}

TEST(Terminal, PlainCLocaleShowsUtf8Too) {
  Terminal terminal(ProgramCommand(), {"LC_ALL=C"});
  EXPECT_TRUE(terminal.Shows(kTitle + kLineEnd + kGuide)) << terminal.Screen();
}

TEST(Terminal, ShiftJisLocaleGetsTheBytesUnchanged) {
  const std::filesystem::path locales = testing::LocalesWith("ja_JP.SJIS");
  ASSERT_TRUE(std::filesystem::exists(locales / "ja_JP.SJIS" / "LC_CTYPE"));
  Terminal terminal(ProgramCommand(), {"LOCPATH=" + locales.string(), "LC_ALL=ja_JP.SJIS"});
  EXPECT_TRUE(terminal.Shows(expected::kTitle + kLineEnd)) << terminal.Screen();
}

// The README's way of reading the program at a terminal, `gcd <input | iconv -f cp932 -t utf-8`,
// over a long input: iconv writes the whole text in bursts right before it ends, and every line
// must reach the screen, the final prompt too.
TEST(Terminal, EverythingWrittenBeforeTheEndIsShown) {
  const testing::ProgramCopies scratch("terminal-end");
  const std::filesystem::path input = scratch.Root() / "input";
  const int pairs = 3000;
  std::ofstream file(input);
  for (int pair = 0; pair < pairs; ++pair)
    file << "12 18\r\n";
  file.close();
  std::vector<std::string> command = {"/bin/sh", "-c", "\"$@\" <\"$0\" | iconv -f cp932 -t utf-8",
                                      input.string()};
  for (const std::string &word : ProgramCommand())
    command.push_back(word);
  Terminal terminal(command, kUtf8Locale);
  EXPECT_EQ(terminal.ExitStatus(), 0);
  const std::string &screen = terminal.Screen();
  int results = 0;
  for (std::size_t at = screen.find(kResult12And18); at != std::string::npos;
       at = screen.find(kResult12And18, at + 1))
    ++results;
  EXPECT_EQ(results, pairs);
  EXPECT_TRUE(screen.ends_with(kLineEnd + kPrompt))
      << screen.substr(screen.size() - std::min<std::size_t>(screen.size(), 200));
}

// Standard output a terminal that takes only part of a write: a raw, non-blocking
// pseudo-terminal whose other side reads nothing at first, so that it fills and the program's
// writes come back short. Under a Shift_JIS locale nothing is converted, so every byte must
// arrive as the program wrote it to a file: none repeated, none lost.
TEST(Terminal, WritesTheTerminalTakesOnlyInPartLoseAndRepeatNothing) {
  const std::filesystem::path locales = testing::LocalesWith("ja_JP.SJIS");
  ASSERT_TRUE(std::filesystem::exists(locales / "ja_JP.SJIS" / "LC_CTYPE"));
  std::string input, expected = expected::kBanner;
  for (int pair = 0; pair < 4000; ++pair) {
    input += "123456 7890\r\n";
    expected += expected::kPrompt + expected::ResultLines("123456", "7890", "6");
  }
  expected += expected::kPrompt;

  std::string input_name = (std::filesystem::temp_directory_path() / "gcd-e2e-XXXXXX").string();
  const int input_file = mkstemp(input_name.data());
  ASSERT_GE(input_file, 0);
  unlink(input_name.c_str());
  ASSERT_EQ(write(input_file, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  lseek(input_file, 0, SEEK_SET);

  termios raw{};
  cfmakeraw(&raw); // no CR put before each LF, nothing echoed
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, &raw, nullptr), 0);
  fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
  std::vector<std::string> environment = {"LOCPATH=" + locales.string(), "LC_ALL=ja_JP.SJIS"};
  const int null = open("/dev/null", O_WRONLY);
  const pid_t child = testing::StartProgram(
      ProgramCommand(), {.input = input_file, .output = slave, .errors = null}, &environment);
  close(null);
  close(slave);
  close(input_file);
  std::this_thread::sleep_for(300ms); // the terminal fills, and the program waits on it

  std::string shown;
  const auto deadline = Clock::now() + testing::Patience();
  while (CollectShown(master, deadline, shown)) {
  } // until the program has ended and closed the terminal, or the time is up
  // The terminal has closed, so the program is ending; it is killed if it is still running.
  const testing::Ending ending =
      testing::RunToTheEnd(child, deadline, [] { std::this_thread::sleep_for(1ms); });
  close(master);
  if (ending.timed_out)
    testing::PatienceRanOut();
  EXPECT_FALSE(ending.timed_out);
  EXPECT_EQ(ending.exit_status, 0);
  EXPECT_EQ(shown.size(), expected.size());
  EXPECT_TRUE(shown == expected)
      << "the first difference is at byte "
      << std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end()).first -
             shown.begin();
}

} // namespace
} // namespace gcd::e2e
