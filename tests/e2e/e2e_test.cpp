// e2e_test.cpp - the built program, run with its standard streams as files, pipes and faults.
#include "../expected_texts.h"
#include "cases.h"
#include "options_check.h"
#include "output_match.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gcd::e2e {
namespace {

using namespace expected;

TEST(EndToEnd, TableOverFilesAndPipes) {
  ForEachTableRun([](const Case &c, const RunResult &result) {
    EXPECT_TRUE(MatchesOutput(c.output, result.output));
    EXPECT_EQ(result.errors, "");
  });
}

TEST(EndToEnd, OptionsAnswerInLfLinesAndOtherArgumentsKeepTheDialogue) {
  ExpectOptionsAnswerAndOtherArgumentsKeepTheDialogue("\n", false);
}

TEST(EndToEnd, EachCheckHasItsOwnOffsetTheSameOnEveryRun) {
  ExpectEachCheckHasItsOwnOffsetTheSameOnEveryRun();
}

std::string ManyPairs(int count) {
  std::string pairs;
  for (int pair = 0; pair < count; ++pair)
    pairs += "123456 7890\r\n";
  return pairs;
}

std::string AnswersToManyPairs(int count) {
  std::string output = kBanner;
  for (int pair = 0; pair < count; ++pair)
    output += kPrompt + ResultLines("123456", "7890", "6");
  return output + kPrompt;
}

// What reaches standard output before the fault, and the report that follows it.
struct Fault {
  const char *name;
  Input input;
  Output output;
  std::string expected_output;
  int exit_status;
};

TEST(EndToEnd, FaultsEndInBoundedTimeWithTheRightStatus) {
  const std::string many_pairs = ManyPairs(20000);
  const Fault faults[] = {
      {"input closed", Input::Closed, Output::File,
       kBanner + kPrompt + Report("EInOutError", "gcd", "########", OtherIoError(104)), 1},
      {"input a directory", Input::Directory, Output::Pipe,
       kBanner + kPrompt + Report("EInOutError", "gcd", "########", OtherIoError(21)), 1},
      {"input /dev/null", Input::DevNull, Output::File, kBanner + kPrompt, 0},
      {"output closed", Input::File, Output::Closed, "", 1},
      {"output /dev/full", Input::File, Output::DevFull, "", 1},
      {"output pipe reader gone", Input::File, Output::PipeReaderGone, "", 1},
      {"both closed", Input::Closed, Output::Closed, "", 1},
  };
  for (const Fault &fault : faults) {
    SCOPED_TRACE(fault.name);
    const RunResult result = RunGcd("3 4\r\n", fault.input, fault.output);
    ASSERT_FALSE(result.timed_out);
    EXPECT_TRUE(MatchesOutput(fault.expected_output, result.output));
    EXPECT_EQ(result.exit_status, fault.exit_status);
    EXPECT_EQ(result.errors, "");
  }

  // The reader takes one block and leaves while the program has far more to write.
  const RunResult early = RunGcd(many_pairs, Input::File, Output::PipeReaderLeavesEarly);
  ASSERT_FALSE(early.timed_out);
  const std::string first_block = (kBanner + kPrompt + ResultLines("123456", "7890", "6") +
                                   kPrompt + ResultLines("123456", "7890", "6"))
                                      .substr(0, 128);
  EXPECT_EQ(early.output, first_block);
  EXPECT_EQ(early.exit_status, 1);
  EXPECT_EQ(early.errors, "");
}

TEST(EndToEnd, ModuleNamedInShiftJisWhereverTheProgramLies) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("gcd-e2e-names-" + std::to_string(getpid()));
  const struct {
    std::string relative_path; // UTF-8, as Linux names files
    std::string module_name;   // what the report must say, in Shift_JIS
  } placements[] = {
      // ダウンロード ends in 0x89, a Shift_JIS lead byte when left in UTF-8.
      {"\xE3\x83\x80\xE3\x82\xA6\xE3\x83\xB3\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x89/gcd", "gcd"},
      {"bin/\xE6\x9C\x80\xE5\xA4\xA7\xE5\x85\xAC\xE7\xB4\x84\xE6\x95\xB0", // 最大公約数
       "\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94"},
  };
  for (const auto &placement : placements) {
    const fs::path program = root / placement.relative_path;
    fs::create_directories(program.parent_path());
    fs::copy_file(GCD_BINARY, program, fs::copy_options::overwrite_existing);
    const RunResult result =
        RunGcd("abc\r\n", Input::File, Output::File, {.command = ProgramCommand(program.string())});
    EXPECT_TRUE(MatchesOutput(
        kBanner + kPrompt + Report("EInOutError", placement.module_name, "########", kNotANumber),
        result.output));
  }
  fs::remove_all(root);
}

TEST(EndToEnd, FileSizeLimitIsAWriteFailureWithEveryByteUpToIt) {
  const RunResult result =
      RunGcd(ManyPairs(200), Input::File, Output::File, {.file_size_limit = 1000});
  EXPECT_EQ(result.output, AnswersToManyPairs(200).substr(0, 1000));
  EXPECT_EQ(result.exit_status, 1); // not killed by SIGXFSZ
  EXPECT_EQ(result.errors, "");
}

TEST(EndToEnd, NonBlockingStreamsLoseNothing) {
  using namespace std::chrono_literals;
  const RunOptions idle_non_blocking{.non_blocking_pipes = true, .idle_start = 300ms};
  // Standard input is empty when first read; standard output fills its pipe long before the
  // other side starts reading.
  const RunResult empty_at_first =
      RunGcd("12 18\r\n", Input::Pipe, Output::File, idle_non_blocking);
  EXPECT_EQ(empty_at_first.output, kBanner + kPrompt + ResultLines("12", "18", "6") + kPrompt);
  EXPECT_EQ(empty_at_first.exit_status, 0);
  const RunResult full_at_first =
      RunGcd(ManyPairs(20000), Input::File, Output::Pipe, idle_non_blocking);
  EXPECT_EQ(full_at_first.output, AnswersToManyPairs(20000));
  EXPECT_EQ(full_at_first.exit_status, 0);
}

} // namespace
} // namespace gcd::e2e
