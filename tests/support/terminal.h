// terminal.h - a program on a real pseudo-terminal, typed at as a person would.
#pragma once

#include "child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace gcd::e2e {

using namespace std::chrono_literals;
using testing::Clock;

// Waits for what the terminal whose master side is `master` shows, at most until `deadline`, and
// appends it to `shown`; false once the time is up or the program has gone and closed the
// terminal.
inline bool CollectShown(int master, Clock::time_point deadline, std::string &shown) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0)
    return false;
  pollfd watched{master, POLLIN, 0};
  if (poll(&watched, 1, static_cast<int>(left.count())) <= 0)
    return Clock::now() < deadline;
  char chunk[4096];
  const ssize_t count = read(master, chunk, sizeof chunk);
  if (count <= 0)
    return false;
  shown.append(chunk, static_cast<std::size_t>(count));
  return true;
}

// The program on the slave side of a new pseudo-terminal with the usual settings: echo on, and
// Enter (CR) arriving as LF, as in a person's terminal.
class Terminal {
public:
  // Starts `command` with exactly `environment`.
  Terminal(const std::vector<std::string> &command, const std::vector<std::string> &environment) {
    m_child = forkpty(&m_master, nullptr, nullptr, nullptr);
    if (m_child == 0)
      testing::ExecuteAsAShellWould(command, &environment);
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

  // Collects what the terminal shows until `text` has appeared `times` times, or time is up: the
  // patience, unless a `limit` is given (for what must not show).
  bool Shows(const std::string &text, int times = 1,
             std::optional<std::chrono::milliseconds> limit = std::nullopt) {
    const auto deadline = Clock::now() + limit.value_or(testing::Patience());
    while (Count(text) < times) {
      if (!Collect(deadline)) {
        if (!limit && Count(text) < times && Clock::now() >= deadline)
          testing::PatienceRanOut();
        return Count(text) >= times;
      }
    }
    return true;
  }

  // The exit status once the program has ended, or -1 if it has not within the time limit. What
  // it wrote last may still wait in the terminal when it ends: that is read too, up to the end
  // of the terminal (EIO once every process of the session has let go of it).
  int ExitStatus() {
    const auto deadline = Clock::now() + testing::Patience();
    const testing::Ending ending =
        testing::RunToTheEnd(m_child, deadline, [&] { Collect(Clock::now() + 50ms); });
    m_ended = true;
    if (ending.timed_out)
      testing::PatienceRanOut();
    while (Collect(deadline)) {
    }
    return ending.timed_out ? -1 : ending.exit_status;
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

  bool Collect(Clock::time_point deadline) { return CollectShown(m_master, deadline, m_screen); }

  int m_master = -1;
  pid_t m_child = -1;
  bool m_ended = false;
  std::string m_screen;
};

} // namespace gcd::e2e
