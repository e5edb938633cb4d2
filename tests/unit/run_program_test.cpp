// run_program_test.cpp - whole runs over the fake platform: dialogue, report and exit status.
#include "failure/run_program.h"

#include "expected_texts.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace gcd {
namespace {

using namespace expected;
using testing::FakePlatform;
using testing::RunEnd;
using testing::RunUntilItEnds;

int ExitStatusOf(FakePlatform &platform) {
  const RunEnd end = RunUntilItEnds([&] { RunProgram(platform); });
  if (end.way == RunEnd::Way::Exited)
    return end.status;
  ADD_FAILURE() << "the run did not end through the exit sequence";
  return -1;
}

TEST(RunProgram, WholeRunEndsWithStatus0) {
  FakePlatform platform;
  platform.input = "12 18\r\n-4 6\r\n0 0\r\n";
  EXPECT_EQ(ExitStatusOf(platform), 0);
  EXPECT_EQ(platform.Output(), kBanner + kPrompt + ResultLines("12", "18", "6") + kPrompt +
                                   ResultLines("-4", "6", "2") + kPrompt);
}

TEST(RunProgram, OverflowIsReportedBeforeAnyByteOfItsResultLine) {
  FakePlatform platform;
  platform.input = "3 4\r\n-2147483648 5\r\n";
  platform.module_path = "/bin/gcd";
  EXPECT_EQ(ExitStatusOf(platform), 1);
  const std::string output = platform.Output();
  const std::string head = kBanner + kPrompt + ResultLines("3", "4", "1") + kPrompt +
                           ReportHead("EIntOverflow") + "gcd" + kReportBeforeOffset;
  ASSERT_EQ(output.substr(0, head.size()), head);
  EXPECT_EQ(output.substr(head.size() + 8), kReportAfterOffset + kIntOverflow + ".\r\n");
}

TEST(RunProgram, ConsoleGetsTheReportWhenItsStatementEnds) {
  FakePlatform platform;
  platform.output_type = platform::FileType::CharacterDevice;
  platform.input = "abc 5\r\n";
  EXPECT_EQ(ExitStatusOf(platform), 1);
  ASSERT_EQ(platform.writes.size(), 5u); // title, guide, empty line, prompt, report
  EXPECT_EQ(platform.writes[3], kPrompt);
  EXPECT_EQ(platform.writes[4].substr(0, 11), "EInOutError");
  EXPECT_EQ(platform.writes[4].substr(platform.writes[4].size() - 3), ".\r\n");
}

TEST(RunProgram, ReportThatCannotBeWrittenStillEndsWithStatus1) {
  FakePlatform output_missing;
  output_missing.output_available = false;
  EXPECT_EQ(ExitStatusOf(output_missing), 1);
  EXPECT_EQ(output_missing.write_calls, 0);

  FakePlatform output_failing;
  output_failing.output_type = platform::FileType::CharacterDevice;
  output_failing.all_writes_fail = true;
  EXPECT_EQ(ExitStatusOf(output_failing), 1);
  EXPECT_EQ(output_failing.write_calls, 2); // the title, then the report; nothing after
}

// To a file or a pipe the last, partial block is written only when the streams close: a failure
// there means lost output, so a normal stop ends with 1 instead of 0, and a failed run keeps 1.
TEST(RunProgram, FailedWriteOutAtTheCloseEndsWithStatus1) {
  const struct {
    const char *input;
    int status_when_written;
  } runs[] = {
      {"0 0\r\n", 0},                 // all of it in the last block
      {"", 0},                        // empty input
      {"3 4\r\n12 18\r\n0 0\r\n", 0}, // blocks before the last one
      {"abc\r\n", 1},                 // the report's end in the last block
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(run.input);
    FakePlatform clean;
    clean.input = run.input;
    ASSERT_EQ(ExitStatusOf(clean), run.status_when_written);

    FakePlatform failing;
    failing.input = run.input;
    failing.failing_writes = {clean.write_calls};
    EXPECT_EQ(ExitStatusOf(failing), 1);
    EXPECT_EQ(failing.write_calls, clean.write_calls); // nothing added after the failed write
    clean.writes.pop_back();
    EXPECT_EQ(failing.writes, clean.writes); // the blocks before it as they were
  }
}

// A failure that the system keeps is left to it at the failure's own location: no report, and
// not the exit sequence either.
TEST(RunProgram, FailureKeptByTheSystemIsLeftToIt) {
  FakePlatform platform;
  platform.input = "abc\r\n";
  platform.output_type = platform::FileType::CharacterDevice;
  platform.system_keeps_failures = true;
  const RunEnd end = RunUntilItEnds([&] { RunProgram(platform); });
  ASSERT_EQ(end.way, RunEnd::Way::LeftToSystem) << "the failure was not left to the system";
  EXPECT_NE(end.left_at, 0u) << "the failure was not left to the system at its place";
  EXPECT_EQ(platform.Output(), kBanner + kPrompt);
}

// The exit sequence takes the failure handling down before the process ends, whichever way the
// run ends: a failure after it would otherwise be reported by a handling whose run is over.
TEST(RunProgram, TheFailureHandlingIsTakenDownBeforeTheEnd) {
  const struct {
    const char *name;
    const char *input;
    bool all_writes_fail;
    int status;
  } runs[] = {
      {"normal end", "0 0\r\n", false, 0},
      {"report", "abc\r\n", false, 1},
      {"report that cannot be written", "abc\r\n", true, 1},
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(run.name);
    FakePlatform platform;
    platform.output_type = platform::FileType::CharacterDevice;
    platform.input = run.input;
    platform.all_writes_fail = run.all_writes_fail;
    const RunEnd end = RunUntilItEnds([&] { RunProgram(platform); });
    ASSERT_EQ(end.way, RunEnd::Way::Exited);
    EXPECT_EQ(end.status, run.status);
    EXPECT_FALSE(end.handling_in_place);
  }
}

TEST(RunProgram, InputThatCannotBeObtainedIsReportedAs104) {
  FakePlatform platform;
  platform.input_available = false;
  EXPECT_EQ(ExitStatusOf(platform), 1);
  const std::string output = platform.Output();
  const std::string tail = OtherIoError(104) + ".\r\n";
  ASSERT_GE(output.size(), tail.size());
  EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
}

// Whose numbers the platform's error numbers are decides their messages, from the stream that
// failed to the report: Windows' 5 is access denied, while Linux's 5 (EIO) and 106 (EISCONN) are
// numbers like any other; the program's own 106 is "not a number" on both.
TEST(RunProgram, ErrorNumbersHaveTheirMessagesOnlyOnWindows) {
  const struct {
    platform::ErrorNumbers numbers;
    const char *input;
    bool read_fails, write_fails;
    int error;
    std::string message;
  } runs[] = {
      {platform::ErrorNumbers::Windows, "12 18\r\n", true, false, 5, kAccessDenied},
      {platform::ErrorNumbers::Posix, "12 18\r\n", true, false, 5, OtherIoError(5)},
      {platform::ErrorNumbers::Windows, "12 18\r\n", false, true, 101, kDiskFull},
      {platform::ErrorNumbers::Posix, "12 18\r\n", false, true, 101, OtherIoError(101)},
      {platform::ErrorNumbers::Posix, "12 18\r\n", true, false, 106, OtherIoError(106)},
      {platform::ErrorNumbers::Posix, "abc\r\n", false, false, 0, kNotANumber},
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(std::to_string(run.error) +
                 (run.numbers == platform::ErrorNumbers::Posix ? " on POSIX" : " on Windows"));
    FakePlatform platform;
    platform.output_type = platform::FileType::CharacterDevice; // each statement written at once
    platform.error_numbers = run.numbers;
    platform.input = run.input;
    if (run.read_fails)
      platform.failing_reads = {1};
    if (run.write_fails)
      platform.failing_writes = {4}; // the first prompt
    platform.read_error = platform.write_error = run.error;
    EXPECT_EQ(ExitStatusOf(platform), 1);
    const std::string output = platform.Output();
    const std::string tail = kReportAfterOffset + run.message + ".\r\n";
    ASSERT_GE(output.size(), tail.size());
    EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
  }
}

// The report's eight offset digits, once the output has been checked to end with a report of
// `message` from the module gcd after `before`.
std::string ReportedOffset(const std::string &output, const std::string &before,
                           const std::string &class_name, const std::string &message) {
  const std::string head = before + ReportHead(class_name) + "gcd" + kReportBeforeOffset;
  const std::string tail = kReportAfterOffset + message + ".\r\n";
  EXPECT_EQ(output.substr(0, head.size()), head);
  EXPECT_EQ(output.size(), head.size() + 8 + tail.size());
  EXPECT_EQ(output.substr(head.size() + 8), tail);
  return output.substr(head.size(), 8);
}

// Every check of the dialogue shows its own place in the report; a statement that comes round
// again shows the same place. On a console each write statement is one write, so failing the
// n-th write fails the n-th write statement alone, and the report after it is written.
TEST(RunProgram, EachCheckReportsItsOwnPlace) {
  const std::string two_pairs = "3 4\r\n5 6\r\n";
  FakePlatform clean;
  clean.output_type = platform::FileType::CharacterDevice;
  clean.input = two_pairs;
  ASSERT_EQ(ExitStatusOf(clean), 0);
  // title, guide, empty line, prompt, result line, empty line, prompt, ...
  ASSERT_GE(clean.writes.size(), 7u);

  std::vector<std::string> offsets;
  for (int failing = 1; failing <= 7; ++failing) {
    SCOPED_TRACE("write " + std::to_string(failing) + " fails");
    FakePlatform platform;
    platform.output_type = platform::FileType::CharacterDevice;
    platform.input = two_pairs;
    platform.failing_writes = {failing};
    EXPECT_EQ(ExitStatusOf(platform), 1);
    std::string before;
    for (int write = 1; write < failing; ++write)
      before += clean.writes[static_cast<std::size_t>(write - 1)];
    offsets.push_back(ReportedOffset(platform.Output(), before, "EInOutError",
                                     OtherIoError(platform.write_error)));
  }
  EXPECT_EQ(offsets[6], offsets[3]) << "the second prompt is the first prompt's statement";
  offsets.pop_back();

  const struct {
    std::string input;
    std::string class_name;
    std::string message;
  } failing_inputs[] = {
      {"abc 1\r\n", "EInOutError", kNotANumber},           // the read statement
      {"1 -2147483648\r\n", "EIntOverflow", kIntOverflow}, // n's absolute value
      {"-2147483648 1\r\n", "EIntOverflow", kIntOverflow}, // m's absolute value
  };
  for (const auto &failing : failing_inputs) {
    SCOPED_TRACE(failing.input);
    FakePlatform platform;
    platform.input = failing.input;
    EXPECT_EQ(ExitStatusOf(platform), 1);
    offsets.push_back(
        ReportedOffset(platform.Output(), kBanner + kPrompt, failing.class_name, failing.message));
  }
  EXPECT_EQ(std::set<std::string>(offsets.begin(), offsets.end()).size(), offsets.size())
      << ::testing::PrintToString(offsets);
}

} // namespace
} // namespace gcd
