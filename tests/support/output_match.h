// output_match.h - comparing a run's output with a table's, where a report's offset may vary.
#pragma once

#include "cases.h"
#include "expected_texts.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace gcd::e2e {

// `actual` equals `expected` where each "########" of `expected` stands for the report's offset.
inline ::testing::AssertionResult MatchesOutput(const std::string &expected,
                                                const std::string &actual) {
  if (expected::WithOffsetMasked(actual) == expected)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << ::testing::PrintToString(expected)
                                       << "\n  actual " << ::testing::PrintToString(actual);
}

// The eight digits that follow the module name in the report at the end of `output`.
inline std::string OffsetOf(const std::string &output) {
  const std::size_t at = output.find(expected::kReportBeforeOffset);
  return at == std::string::npos ? "" : output.substr(at + expected::kReportBeforeOffset.size(), 8);
}

// Runs every row of the table with standard input and output as files and as pipes, and hands
// each row and its run, under a trace that names both, to `check`.
template <typename Check> void ForEachTableRun(Check check) {
  for (const Case &c : kCases)
    for (const Input input : {Input::File, Input::Pipe})
      for (const Output output : {Output::File, Output::Pipe}) {
        SCOPED_TRACE(std::string(c.name) +
                     (input == Input::File ? ", input file" : ", input pipe") +
                     (output == Output::File ? ", output file" : ", output pipe"));
        const RunResult result = RunGcd(c.input, input, output);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_status, c.exit_status);
        check(c, result);
      }
}

// The read statement's check, n's and m's each show an offset of their own, whatever the input
// that fails there and whether the streams are files or pipes.
inline void ExpectEachCheckHasItsOwnOffsetTheSameOnEveryRun() {
  const std::string read_check = OffsetOf(RunGcd("abc\r\n", Input::File, Output::File).output);
  const std::string n_check =
      OffsetOf(RunGcd("5 -2147483648\r\n", Input::File, Output::File).output);
  const std::string m_check =
      OffsetOf(RunGcd("-2147483648 5\r\n", Input::File, Output::File).output);
  ASSERT_EQ(read_check.size(), 8u);
  EXPECT_EQ(OffsetOf(RunGcd("x 1\r\n", Input::Pipe, Output::Pipe).output), read_check);
  EXPECT_EQ(OffsetOf(RunGcd("-2147483648 -2147483648\r\n", Input::File, Output::File).output),
            n_check);
  EXPECT_EQ(OffsetOf(RunGcd("7 7\r\n-2147483648 5\r\n", Input::Pipe, Output::File).output),
            m_check);
  EXPECT_NE(read_check, n_check);
  EXPECT_NE(read_check, m_check);
  EXPECT_NE(n_check, m_check);
}

// A file or a pipe gets whole blocks of 128 bytes and nothing shorter until the input ends (a
// console gets each statement as it ends). The input comes in pieces, each once the program has
// read the last, so that what has arrived at each is the whole blocks of what it had written.
inline void ExpectFileOrPipeGetsOnlyWholeBlocksBeforeTheEnd() {
  using namespace expected;
  const std::string first = kBanner + kPrompt;
  const std::string answer = ResultLines("12", "18", "6") + kPrompt;
  const std::string answered = first + answer;
  const auto blocks = [](const std::string &written) { return written.size() / 128 * 128; };
  for (const Output output : {Output::File, Output::Pipe}) {
    SCOPED_TRACE(output == Output::File ? "output a file" : "output a pipe");
    // "1" and "2" leave a number unfinished: the program reads on before it writes anything
    // more, so what has come then is exact. "2 18\r\n1" finishes a pair, whose answer may or
    // may not have come when it has been read; either way only whole blocks.
    const RunResult result =
        RunGcd(" 18\r\n", Input::Pipe, output, {.pieces = {"1", "2 18\r\n1", "2"}});
    ASSERT_FALSE(result.timed_out);
    ASSERT_EQ(result.output_at_each_piece.size(), 3u);
    EXPECT_EQ(result.output_at_each_piece[0], blocks(first));
    EXPECT_EQ(result.output_at_each_piece[1] % 128, 0u) << result.output_at_each_piece[1];
    EXPECT_EQ(result.output_at_each_piece[2], blocks(answered));
    EXPECT_EQ(result.output, answered + answer);
    EXPECT_EQ(result.exit_status, 0);
  }
}

} // namespace gcd::e2e
