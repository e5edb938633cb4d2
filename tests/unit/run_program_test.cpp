// run_program_test.cpp - whole runs over the fake platform: dialogue, report and exit status.
#include "failure/run_program.h"

#include "../expected_texts.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace gcd {
namespace {

using namespace expected;
using testing::FakePlatform;
using testing::ProcessExit;

int ExitStatusOf(FakePlatform &platform) {
  try {
    RunProgram(platform);
  } catch (const ProcessExit &exit) {
    return exit.status;
  }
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

TEST(RunProgram, InputThatCannotBeObtainedIsReportedAs104) {
  FakePlatform platform;
  platform.input_available = false;
  EXPECT_EQ(ExitStatusOf(platform), 1);
  const std::string output = platform.Output();
  const std::string tail = OtherIoError(104) + ".\r\n";
  ASSERT_GE(output.size(), tail.size());
  EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
}

} // namespace
} // namespace gcd
