// child_process.h - the built program started in a child process as a shell starts it, and waited
// for.
#pragma once

#include "patience.h"

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace gcd::testing {

using Clock = std::chrono::steady_clock;

// In the child: closes every descriptor above 2, puts SIGPIPE back to its default (a shell
// starts programs so, and this harness ignores it) and executes `command`, with exactly
// `environment` when one is given, else with the child's own.
[[noreturn]] void ExecuteAsAShellWould(const std::vector<std::string> &command,
                                       const std::vector<std::string> *environment = nullptr);

// Descriptors for the child's standard streams; -1 leaves the stream closed.
struct ChildStreams {
  int input = -1;
  int output = -1;
  int errors = -1;
};

// Starts `command` in a child with `streams` as its descriptors 0, 1 and 2, and `environment` as
// for ExecuteAsAShellWould; `before` runs in the child right before the program (a limit, say).
pid_t StartProgram(const std::vector<std::string> &command, const ChildStreams &streams,
                   const std::vector<std::string> *environment = nullptr,
                   const std::function<void()> &before = {});

struct Ending {
  int exit_status = -1; // 128 + the signal for a child that a signal ended, as a shell shows it
  bool timed_out = false;
  std::chrono::microseconds cpu_time{0};
};

// Waits until `child` ends, running `meanwhile` (which may read what the child writes) between
// looks; a child still running at `deadline` is killed and counts as timed out.
Ending RunToTheEnd(pid_t child, Clock::time_point deadline, const std::function<void()> &meanwhile);

} // namespace gcd::testing
