// e2e_test.cpp - the built program, run with its standard streams as files, pipes and faults.
#include "cases.h"
#include "check_offsets.h"
#include "expected_texts.h"
#include "locales.h"
#include "options_check.h"
#include "output_match.h"
#include "program_copies.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// A program started under the name of an option, as `exec -a` does, still runs the dialogue.
TEST(EndToEnd, TheProgramsOwnNameIsNeverAnOption) {
  const std::string dialogue = kBanner + kPrompt + expected::ResultLines("12", "18", "6") + kPrompt;
  for (const char *name : {"--version", "--help", "-h"}) {
    SCOPED_TRACE(name);
    const RunResult run = RunGcd("12 18\r\n0 0\r\n", Input::Pipe, Output::Pipe,
                                 {.command = ProgramCommandNamed(name)});
    EXPECT_EQ(run.output, dialogue);
    EXPECT_EQ(run.exit_status, 0);
  }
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

// The module name of a report run from `program`, once the output has been checked to be the
// report of "abc".
std::string ReportedModuleName(const std::filesystem::path &program,
                               const std::vector<std::string> &environment = {}) {
  const RunResult result =
      RunGcd("abc\r\n", Input::File, Output::File,
             {.command = ProgramCommand(program.string()), .environment = environment});
  const std::string head = kBanner + kPrompt + ReportHead("EInOutError");
  const std::string::size_type name_end = result.output.find(kReportBeforeOffset);
  EXPECT_EQ(result.output.substr(0, head.size()), head);
  EXPECT_NE(name_end, std::string::npos);
  return name_end == std::string::npos ? ""
                                       : result.output.substr(head.size(), name_end - head.size());
}

TEST(EndToEnd, ModuleNamedInShiftJisWhereverTheProgramLies) {
  const testing::ProgramCopies copies("e2e-names");
  const struct {
    std::string relative_path; // UTF-8, as Linux names files
    std::string module_name;   // what the report must say, in Shift_JIS
  } placements[] = {
      // ダウンロード ends in 0x89, a Shift_JIS lead byte when left in UTF-8.
      {"\xE3\x83\x80\xE3\x82\xA6\xE3\x83\xB3\xE3\x83\xAD\xE3\x83\xBC\xE3\x83\x89/gcd", "gcd"},
      {"bin/\xE6\x9C\x80\xE5\xA4\xA7\xE5\x85\xAC\xE7\xB4\x84\xE6\x95\xB0", // 最大公約数
       "\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94"},
      {"bin/\xE8\x8B\xB1\xE8\xAA\x9E", "\x89\x70\x8C\xEA"}, // 英語, from U+8000 up
  };
  for (const auto &placement : placements)
    EXPECT_EQ(ReportedModuleName(copies.Copy(placement.relative_path)), placement.module_name);
}

// File names are UTF-8 whatever the locale says, so the report's bytes do not depend on it.
TEST(EndToEnd, ModuleNameDoesNotDependOnTheLocale) {
  const testing::ProgramCopies copies("e2e-names");
  const std::filesystem::path locales = testing::LocalesWith("en_US.ISO-8859-1");
  const std::filesystem::path program =
      copies.Copy("\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88"); // ソフト
  const std::string shift_jis = "\x83\x5C\x83\x74\x83\x67";
  EXPECT_EQ(ReportedModuleName(program, {"LOCPATH=" + locales.string(), "LC_ALL=en_US.ISO-8859-1"}),
            shift_jis);
  EXPECT_EQ(ReportedModuleName(program, {"LC_ALL=C"}), shift_jis);
}

// The report names the program's file whatever the length of its path: around 260 bytes in
// Shift_JIS, under two folders of 200 bytes, and with a kanji at its very end.
TEST(EndToEnd, ModuleNamedWhateverTheLengthOfItsPath) {
  const testing::ProgramCopies copies("e2e-names");
  const std::string kanji = "\xE6\x95\xB0"; // 数: three bytes in UTF-8, two in Shift_JIS
  const struct {
    std::size_t path_length; // in Shift_JIS
    std::string name;        // UTF-8
    std::size_t name_length; // in Shift_JIS
    std::string module_name; // Shift_JIS
  } paths[] = {
      {259, "gcdx", 4, "gcdx"},
      {260, "gcdx", 4, "gcdx"},
      {261, "gcdx", 4, "gcdx"},
      {260, "gcd" + kanji, 5, "gcd\x90\x94"},
      {261, "gcd" + kanji, 5, "gcd\x90\x94"},
  };
  for (const auto &path : paths) {
    SCOPED_TRACE(std::to_string(path.path_length) + " bytes");
    // The root, a folder of f's and the name, with a separator before each of the last two.
    const std::size_t folder_length =
        path.path_length - copies.Root().string().size() - 2 - path.name_length;
    const std::string relative = std::string(folder_length, 'f') + "/" + path.name;
    EXPECT_EQ(ReportedModuleName(copies.Copy(relative)), path.module_name);
  }
  EXPECT_EQ(
      ReportedModuleName(copies.Copy(std::string(200, 'd') + "/" + std::string(200, 'e') + "/gcd")),
      "gcd");
}

// A path longer than Linux gives a program (4,095 bytes): the program is named by the path it was
// started by, here ./gcd in the innermost of 22 folders of 200 bytes.
TEST(EndToEnd, ModuleNamedUnderAPathLongerThanLinuxGives) {
  if (!RunsNatively())
    GTEST_SKIP() << "the emulator, not the program, would read the program's path";
  const testing::ProgramCopies copies("e2e-deep");
  // Made, entered and removed one folder at a time: the whole path is too long for one call.
  const std::string folder(200, 'd');
  const std::string make = "cd \"$1\" && for i in $(seq 22); do mkdir " + folder + " && cd -P " +
                           folder + " || exit 1; done && cp \"$2\" gcd";
  const std::vector<std::string> command = {
      "/bin/sh", "-c", make + " && exec ./gcd", "sh", copies.Root().string(), GCD_BINARY};
  const RunResult result = RunGcd("abc\r\n", Input::File, Output::File, {.command = command});
  EXPECT_TRUE(MatchesOutput(
      kBanner + kPrompt + Report("EInOutError", "gcd", kOffsetMark, kNotANumber), result.output))
      << result.errors;
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(std::system(("rm -rf '" + copies.Root().string() + "/" + folder + "'").c_str()), 0);
}

// A file-size limit makes a write fail: every byte up to the limit is written, and the run ends
// with 1, not killed by SIGXFSZ.
TEST(EndToEnd, FileSizeLimitIsAWriteFailureWithEveryByteUpToIt) {
  const struct {
    const char *name;
    int pairs;
    std::size_t output_size; // without the limit
    long limit;
  } runs[] = {
      {"cut inside a block in mid-run", 200, 11484, 1000},
      // Eight whole blocks, then 29 bytes that the limit cuts when the streams close.
      {"the last, partial block cut", 17, 1053, 1040},
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(run.name);
    const std::string answers = AnswersToManyPairs(run.pairs);
    ASSERT_EQ(answers.size(), run.output_size);
    const RunResult result =
        RunGcd(ManyPairs(run.pairs), Input::File, Output::File, {.file_size_limit = run.limit});
    EXPECT_EQ(result.output, answers.substr(0, static_cast<std::size_t>(run.limit)));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.errors, "");
  }
}

// The last, partial block reaches a file or a pipe only when the streams close; when that write
// fails, the output is short and the run ends with 1, with nothing else written anywhere.
TEST(EndToEnd, FailedWriteOutAtTheEndGivesStatus1) {
  for (const char *input : kInputsOfOneLastBlock) {
    SCOPED_TRACE(::testing::PrintToString(input));
    const RunResult result = RunGcd(input, Input::File, Output::PipeReaderGone);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.errors, "");
  }
}

// The program under strace, tracing its writes with `options` (an emulator's writes are the
// program's: strace follows the emulator's system calls).
std::vector<std::string> UnderStrace(const std::vector<std::string> &options) {
  std::vector<std::string> command = {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null"};
  command.insert(command.end(), options.begin(), options.end());
  for (const std::string &part : ProgramCommand())
    command.push_back(part);
  return command;
}

// A write that takes no byte is a failure, not a reason to ask again for ever.
TEST(EndToEnd, WriteThatMakesNoProgressFails) {
  const std::string input = "3 4\r\n0 0\r\n";
  // strace must run the program as it is before its writes are made to fail: a strace that
  // cannot start it (none installed, no ptrace allowed) also ends with 1 and writes nothing.
  const RunResult plain =
      RunGcd(input, Input::File, Output::File, {.command = UnderStrace({"-e", "trace=write"})});
  const std::string answers = kBanner + kPrompt + ResultLines("3", "4", "1") + kPrompt;
  if (plain.output != answers || plain.exit_status != 0)
    GTEST_SKIP() << "strace cannot run the program here (status " << plain.exit_status
                 << "): " << plain.errors;

  const RunResult result =
      RunGcd(input, Input::File, Output::File,
             {.command = UnderStrace({"-e", "trace=write", "-e", "inject=write:retval=0"})});
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exit_status, 1);
}

TEST(EndToEnd, FileOrPipeGetsOnlyWholeBlocksBeforeTheEnd) {
  ExpectFileOrPipeGetsOnlyWholeBlocksBeforeTheEnd();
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

// Each report's offset is the distance of its check's raising function from the start of the
// program's module, as the program file's own symbol table and program headers give it.
TEST(EndToEnd, OffsetIsTheDistanceOfTheCheckFromTheStartOfTheModule) {
  const CheckOffsets checks = CheckOffsetsIn(GCD_BINARY);
  const struct {
    const char *name;
    std::string input;
    Input input_kind;
    const std::string &offset;
  } runs[] = {
      {"not a number", "abc 5\r\n", Input::File, checks.read},
      {"out of range, piped", "2147483648 1\r\n", Input::Pipe, checks.read},
      {"input closed", "", Input::Closed, checks.read},
      {"input a directory", "", Input::Directory, checks.read},
      {"overflow of n", "5 -2147483648\r\n", Input::File, checks.n},
      {"overflow of both", "-2147483648 -2147483648\r\n", Input::File, checks.n},
      {"overflow of m", "-2147483648 5\r\n", Input::File, checks.m},
      {"overflow of m after a pair, piped", "7 7\r\n-2147483648 5\r\n", Input::Pipe, checks.m},
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(run.name);
    const RunResult result = RunGcd(run.input, run.input_kind, Output::File);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(OffsetOf(result.output), run.offset) << result.output;
  }
}

// 128 outputs, one of each length modulo 128 (each pair adds 57 bytes, and 57 is prime to 128):
// the last block is written whole at the end, whatever its length.
TEST(EndToEnd, OutputOfEveryLengthModulo128) {
  std::vector<std::string> mismatches;
  for (int pairs = 0; pairs < 128; ++pairs) {
    const RunResult result = RunGcd(ManyPairs(pairs), Input::File, Output::File);
    const std::string expected = AnswersToManyPairs(pairs);
    if (result.output != expected || result.exit_status != 0)
      mismatches.push_back(
          std::to_string(pairs) + " pairs: " + std::to_string(result.output.size()) + " bytes of " +
          std::to_string(expected.size()) + ", status " + std::to_string(result.exit_status));
  }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

// With standard output closed, nothing may go to standard input instead, even when standard
// input is open for writing as well as reading (as a terminal is). Under a program name of 150
// bytes the report fills a block of its own, which would be written out at once.
TEST(EndToEnd, ClosedOutputWritesNothingIntoAReadWriteInput) {
  const testing::ProgramCopies copies("e2e-closed-output");
  for (const std::string &program :
       {std::string(GCD_BINARY), copies.Copy(std::string(150, 'g')).string()}) {
    SCOPED_TRACE(program);
    const RunResult result =
        RunGcd("3 4\r\n", Input::File, Output::Closed, {.command = ProgramCommand(program)});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.input_after, "3 4\r\n");
    EXPECT_EQ(result.errors, "");
  }
}

// Appended to a file that a 32-bit stat cannot describe, the output still lands at its end: a
// sparse file of 2 GiB, and a file dated 2040. The shell prepares the file and shows the bytes
// past its old end, so that the test program's own file interfaces do not count.
TEST(EndToEnd, AppendsToAFileOf2GiBAndToOneDatedAfter2038) {
  const testing::ProgramCopies scratch("e2e-append");
  const std::string file = (scratch.Root() / "out").string();
  const std::string appended = "size=$(stat -c %s \"$f\"); \"$@\" >>\"$f\"; status=$?; "
                               "tail -c +$((size + 1)) \"$f\"; exit $status";
  const std::string dialogue = kBanner + kPrompt + ResultLines("12", "18", "6") + kPrompt;
  for (const char *prepare : {"truncate -s 2147483648 \"$f\"",
                              "printf 'before\\n' >\"$f\" && touch -d 2040-01-01 \"$f\""}) {
    SCOPED_TRACE(prepare);
    std::vector<std::string> command = {
        "/bin/sh", "-c", std::string("f=$1; shift; ") + prepare + " && " + appended, "sh", file};
    for (const std::string &word : ProgramCommand())
      command.push_back(word);
    const RunResult result =
        RunGcd("12 18\r\n0 0\r\n", Input::Pipe, Output::Pipe, {.command = command});
    EXPECT_EQ(result.output, dialogue);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.errors, "");
    std::filesystem::remove(file);
  }
}

} // namespace
} // namespace gcd::e2e
