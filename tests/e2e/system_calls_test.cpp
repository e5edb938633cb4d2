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
// system) on standard output give `fault`, as strace's inject option says it; the calls that the
// loader and a sanitizer's runtime make before the program's own are counted in a traced run.
struct FaultOnOutput {
  std::vector<std::string> command;
  std::string trace; // of the run that counted the calls
};
FaultOnOutput FirstCallOnOutputFails(const std::string &input,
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
      if (calls[index].rfind(name + "(1,", 0) == 0) {
        std::string inject = "inject=" + name;
        inject += ":" + fault;
        inject += ":when=" + std::to_string(index + 1);
        return {UnderStrace({"-o", "/dev/null", "-e", "trace=" + name, "-e", inject}),
                traced.errors};
      }
  }
  return {{}, traced.errors};
}

// A write that takes no byte is code 5, whatever error number an earlier call left behind (the
// terminal test before it leaves ENOTTY): its statement's report ends the output.
TEST(SystemCalls, WriteThatTakesNoByteIsCode5) {
  if (!RunsNatively())
    GTEST_SKIP() << "strace would put the fault into the emulator's calls";
  std::string pairs;
  for (int pair = 0; pair < 4; ++pair)
    pairs += "3 4\r\n";
  const FaultOnOutput fault = FirstCallOnOutputFails(pairs, {"write"}, "retval=0");
  ASSERT_FALSE(fault.command.empty()) << fault.trace;
  const RunResult result = RunGcd(pairs, Input::File, Output::File, {.command = fault.command});
  ASSERT_FALSE(result.timed_out);
  const std::string report = Report("EInOutError", "gcd", kOffsetMark, kAccessDenied);
  ASSERT_GE(result.output.size(), report.size());
  EXPECT_TRUE(MatchesOutput(report, result.output.substr(result.output.size() - report.size())));
  EXPECT_EQ(result.exit_status, 1);
}

// Standard output whose kind cannot be told (fstat fails) is not open: nothing is written, and
// the run ends with status 1.
TEST(SystemCalls, FailingFstatOfTheOutputWritesNothing) {
  if (!RunsNatively())
    GTEST_SKIP() << "strace would put the fault into the emulator's calls";
  const FaultOnOutput fault =
      FirstCallOnOutputFails("3 4\r\n", {"newfstatat", "fstat", "statx"}, "error=EIO");
  ASSERT_FALSE(fault.command.empty()) << fault.trace;
  const RunResult result = RunGcd("3 4\r\n", Input::File, Output::File, {.command = fault.command});
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.errors, "");
}

} // namespace
} // namespace gcd::e2e
