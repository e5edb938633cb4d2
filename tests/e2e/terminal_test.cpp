// terminal_test.cpp - the built program on a real pseudo-terminal, typed at as a person would.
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
using Clock = std::chrono::steady_clock;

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

// The program on the slave side of a new pseudo-terminal with the usual settings: echo on, and
// Enter (CR) arriving as LF, as in a person's terminal.
class Terminal {
public:
  explicit Terminal(std::vector<std::string> environment) {
    m_child = forkpty(&m_master, nullptr, nullptr, nullptr);
    if (m_child == 0) {
      std::vector<char *> pointers;
      for (std::string &entry : environment)
        pointers.push_back(entry.data());
      pointers.push_back(nullptr);
      execle(GCD_BINARY, GCD_BINARY, static_cast<char *>(nullptr), pointers.data());
      _exit(127);
    }
  }
  ~Terminal() {
    if (m_child > 0 && !m_ended) {
      kill(m_child, SIGKILL);
      waitpid(m_child, nullptr, 0);
    }
    if (m_master >= 0)
      close(m_master);
  }

  void Type(const std::string &keys) {
    ASSERT_EQ(write(m_master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Collects what the terminal shows until `text` has appeared `times` times, or time is up.
  bool Shows(const std::string &text, int times = 1, std::chrono::milliseconds limit = 10s) {
    const auto deadline = Clock::now() + limit;
    while (Count(text) < times) {
      if (Clock::now() >= deadline || !Collect(deadline))
        return Count(text) >= times;
    }
    return true;
  }

  // The exit status once the program has ended, or -1 if it has not within the time limit.
  int ExitStatus() {
    const auto deadline = Clock::now() + 10s;
    int status = 0;
    while (waitpid(m_child, &status, WNOHANG) == 0) {
      if (Clock::now() >= deadline)
        return -1;
      Collect(Clock::now() + 50ms);
    }
    m_ended = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string &Screen() const { return m_screen; }

private:
  int Count(const std::string &text) const {
    int count = 0;
    for (std::size_t at = m_screen.find(text); at != std::string::npos;
         at = m_screen.find(text, at + text.size()))
      ++count;
    return count;
  }

  bool Collect(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd watched{m_master, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0)
      return Clock::now() < deadline;
    char chunk[4096];
    const ssize_t count = read(m_master, chunk, sizeof chunk);
    if (count <= 0)
      return false; // the program has gone and closed the terminal
    m_screen.append(chunk, static_cast<std::size_t>(count));
    return true;
  }

  int m_master = -1;
  pid_t m_child = -1;
  bool m_ended = false;
  std::string m_screen;
};

const std::vector<std::string> kUtf8Locale = {"LANG=C.UTF-8", "TERM=xterm"};

TEST(Terminal, GreetsAndPromptsBeforeAnythingIsTyped) {
  Terminal terminal(kUtf8Locale);
  EXPECT_TRUE(terminal.Shows(kTitle + kLineEnd + kGuide + kLineEnd + kLineEnd + kPrompt))
      << terminal.Screen();
}

TEST(Terminal, EnterShowsTheResultAndTheNextPrompt) {
  Terminal terminal(kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("12 18\r");
  EXPECT_TRUE(terminal.Shows("12 18" + kEcho + kResult12And18 + kLineEnd + kLineEnd + kPrompt))
      << terminal.Screen();
}

TEST(Terminal, PairSplitOverTwoLines) {
  Terminal terminal(kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("12\r");
  EXPECT_FALSE(terminal.Shows(kResult12And18, 1, 300ms)) << "answered before the second number";
  terminal.Type("18\r");
  EXPECT_TRUE(
      terminal.Shows("12" + kEcho + "18" + kEcho + kResult12And18 + kLineEnd + kLineEnd + kPrompt))
      << terminal.Screen();
}

TEST(Terminal, CtrlDAtTheStartOfALineEndsTheRunNormally) {
  Terminal terminal(kUtf8Locale);
  ASSERT_TRUE(terminal.Shows(kPrompt));
  terminal.Type("12 18\r");
  ASSERT_TRUE(terminal.Shows(kPrompt, 2));
  terminal.Type("\x04");
  EXPECT_EQ(terminal.ExitStatus(), 0);
}

TEST(Terminal, InvalidNumberShowsTheReportAndEndsWithStatus1) {
  Terminal terminal(kUtf8Locale);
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
  Terminal terminal({"LC_ALL=C"});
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
  Terminal terminal({"LOCPATH=" + locales.string(), "LC_ALL=ja_JP.SJIS"});
  EXPECT_TRUE(terminal.Shows("\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94" + kLineEnd))
      << terminal.Screen();
}

} // namespace
} // namespace gcd::e2e
