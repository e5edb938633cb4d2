// system_calls_test.cpp - the built program's system calls under strace: the program when one of
// them fails, the failure put in by strace, and its wait on an empty non-blocking input counted
// in calls.
#include "expected_texts.h"
#include "output_match.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace gcd::e2e {
namespace {

using namespace expected;
using namespace std::chrono_literals;

// The program run under strace with `options` (its trace to standard error unless one of them
// sends it elsewhere).
std::vector<std::string> UnderStrace(const std::vector<std::string> &options) {
  std::vector<std::string> command = {"/usr/bin/strace", "-f", "-qq"};
  command.insert(command.end(), options.begin(), options.end());
  for (const std::string &part : ProgramCommand())
    command.push_back(part);
  return command;
}

// The trace's lines that record a call of `name`.
std::vector<std::string> CallsOf(const std::string &trace, const std::string &name) {
  std::vector<std::string> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(name + "(", 0) == 0)
      calls.push_back(line);
  return calls;
}

const RunOptions kIdleNonBlockingInput{.non_blocking_pipes = true, .idle_start = 600ms};

// A program waiting on an empty non-blocking standard input must sleep until input comes: one
// poll that waits, where a busy wait makes a poll or a read after another for the whole idle
// time. Counting calls, not time, holds however loaded the machine is.
TEST(SystemCalls, WaitingOnAnEmptyNonBlockingInputSleeps) {
  if (!RunsNatively())
    GTEST_SKIP() << "strace would count the emulator's own waits";
  RunOptions options = kIdleNonBlockingInput;
  options.command = UnderStrace({"-e", "trace=poll,ppoll,read"});
  const RunResult result = RunGcd("12 18\r\n", Input::Pipe, Output::File, options);
  EXPECT_EQ(result.output, kBanner + kPrompt + ResultLines("12", "18", "6") + kPrompt);
  EXPECT_EQ(result.exit_status, 0);
  const std::size_t polls = CallsOf(result.errors, "poll").size();
  const std::size_t reads_of_input = CallsOf(result.errors, "read(0").size();
  EXPECT_GE(polls, 1u) << result.errors; // else the input was never found empty
  EXPECT_LE(polls, 3u) << result.errors.substr(0, 400);
  EXPECT_LE(reads_of_input, 5u) << result.errors.substr(0, 400);
}

// A poll that fails (not for a signal) is an I/O error of the read that waited on it.
TEST(SystemCalls, FailingPollIsAReadFailure) {
  if (!RunsNatively())
    GTEST_SKIP() << "strace would put the fault into the emulator's calls";
  RunOptions options = kIdleNonBlockingInput;
  options.command =
      UnderStrace({"-o", "/dev/null", "-e", "trace=poll", "-e", "inject=poll:error=ENOMEM"});
  const RunResult result = RunGcd("12 18\r\n", Input::Pipe, Output::File, options);
  ASSERT_FALSE(result.timed_out);
  EXPECT_TRUE(
      MatchesOutput(kBanner + kPrompt + Report("EInOutError", "gcd", kOffsetMark, OtherIoError(12)),
                    result.output));
  EXPECT_EQ(result.exit_status, 1);
}

// A command that makes the first call of `call` (one of `names`, the names it may have on this
// system) on the descriptor `descriptor` give `fault`, as strace's inject option says it; the
// calls that the loader and a sanitizer's runtime make before the program's own are counted in a
// traced run.
struct FaultOnStream {
  std::vector<std::string> command;
  std::string trace; // of the run that counted the calls
};
FaultOnStream FirstCallOnStreamFails(const std::string &input, int descriptor,
                                     const std::vector<std::string> &names,
                                     const std::string &fault) {
  std::string traced_names;
  for (const std::string &name : names)
    traced_names += (traced_names.empty() ? "" : ",") + name;
  const RunResult traced = RunGcd(input, Input::File, Output::File,
                                  {.command = UnderStrace({"-e", "trace=" + traced_names})});
  for (const std::string &name : names) {
    const std::vector<std::string> calls = CallsOf(traced.errors, name);
    for (std::size_t index = 0; index < calls.size(); ++index)
      if (calls[index].rfind(name + "(" + std::to_string(descriptor) + ",", 0) == 0) {
        std::string inject = "inject=" + name;
        inject += ":" + fault;
        inject += ":when=" + std::to_string(index + 1);
        return {UnderStrace({"-o", "/dev/null", "-e", "trace=" + name, "-e", inject}),
                traced.errors};
      }
  }
  return {{}, traced.errors};
}
// Four pairs: more than a block of output, so that the first write of standard output fails in
// mid-run and the report comes after it.
std::string FourPairs() {
  std::string pairs;
  for (int pair = 0; pair < 4; ++pair)
    pairs += "3 4\r\n";
  return pairs;
}

// A failed read or write of Linux, put in by strace, is reported with its own error number,
// whatever row of the message table or code of the program's own that number equals: no Linux
// error takes a row's message. The report follows the prompt for a read, and ends the output for
// a write.
TEST(SystemCalls, EachLinuxErrorIsReportedWithItsOwnNumber) {
  if (!RunsNatively())
    GTEST_SKIP() << "strace would put the fault into the emulator's calls";
  const struct {
    const char *fault; // as strace's inject option says it
    int descriptor;    // 0 for the first read of standard input, 1 for the first write out
    int number;        // the error's number on Linux
  } faults[] = {
      {"error=EIO", 0, 5}, // 5 is access denied's row
      {"error=EIO", 1, 5},
      {"retval=0", 1, 5},             // a write that takes no byte is EIO
      {"error=ENOENT", 0, 2},         // file not found's row
      {"error=ENETDOWN", 0, 100},     // read past the end's row
      {"error=ENETUNREACH", 1, 101},  // disk full's row
      {"error=EISCONN", 0, 106},      // not a number's row
      {"error=ECONNABORTED", 1, 103}, // the program's own 103 to 105
      {"error=ECONNRESET", 0, 104},
      {"error=ENOBUFS", 1, 105},
      {"error=EPERM", 1, 1}, // of a row's meaning, and a number of their own
      {"error=EACCES", 0, 13},
      {"error=EMFILE", 0, 24},
      {"error=ENOSPC", 1, 28},
      {"error=EDQUOT", 1, 122},
      {"error=ENOTCONN", 0, 107}, // past every code
  };
  const std::string pairs = FourPairs();
  const std::string before_report = kBanner + kPrompt; // for a read's failure
  for (const auto &fault : faults) {
    SCOPED_TRACE(std::string(fault.fault) + (fault.descriptor == 0 ? " on read" : " on write"));
    const FaultOnStream injected = FirstCallOnStreamFails(
        pairs, fault.descriptor, {fault.descriptor == 0 ? "read" : "write"}, fault.fault);
    ASSERT_FALSE(injected.command.empty()) << injected.trace;
    const RunResult result =
        RunGcd(pairs, Input::File, Output::File, {.command = injected.command});
    ASSERT_FALSE(result.timed_out);
    const std::string report =
        Report("EInOutError", "gcd", kOffsetMark, OtherIoError(fault.number));
    if (fault.descriptor == 0) {
      EXPECT_TRUE(MatchesOutput(before_report + report, result.output));
    } else {
      ASSERT_GE(result.output.size(), report.size());
      EXPECT_TRUE(
          MatchesOutput(report, result.output.substr(result.output.size() - report.size())));
    }
    EXPECT_EQ(result.exit_status, 1);
  }
}

// Standard output whose kind cannot be told (fstat fails) is not open: nothing is written, and
// the run ends with status 1.
TEST(SystemCalls, FailingFstatOfTheOutputWritesNothing) {
  if (!RunsNatively())
    GTEST_SKIP() << "strace would put the fault into the emulator's calls";
  const FaultOnStream fault =
      FirstCallOnStreamFails("3 4\r\n", 1, {"newfstatat", "fstat", "statx"}, "error=EIO");
  ASSERT_FALSE(fault.command.empty()) << fault.trace;
  const RunResult result = RunGcd("3 4\r\n", Input::File, Output::File, {.command = fault.command});
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.errors, "");
}

} // namespace
} // namespace gcd::e2e
