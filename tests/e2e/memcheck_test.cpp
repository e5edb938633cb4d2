// memcheck_test.cpp - the streams' scans under valgrind's memcheck, which sees a decision
// taken on a byte never written: the sanitizers do not, and the outputs may not show it.
#include "expected_texts.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gcd::e2e {
namespace {

using namespace expected;

// A pair in the forms the scans take in one pass (signs, hexadecimal prefixes, leading zeros), and
// its result line's three numbers.
struct Pair {
  const char *m;
  const char *n;
  const char *m_value;
  const char *n_value;
  const char *divisor;
};

const Pair kPairs[] = {
    {"7", "-3", "7", "-3", "1"},
    {"-12", "+18", "-12", "18", "6"},
    {"$1F", "0x1f", "31", "31", "31"},
    {"X10", "0X8", "16", "8", "8"},
    {"2147483647", "7", "2147483647", "7", "1"},
    {"-2147483647", "x7FFFFFFF", "-2147483647", "2147483647", "2147483647"},
    {"0000000012", "-0000000018", "12", "-18", "6"},
};

// Each pair on a line of its own after 0 to 127 blanks, with CR LF and LF line ends, so that
// every token and every line end meets the end of a 128-byte read at each of its bytes.
void InputAndAnswers(std::string &input, std::string &answers) {
  answers = kBanner;
  for (std::size_t blanks = 0; blanks < 128; ++blanks)
    for (const Pair &pair : kPairs) {
      input += std::string(blanks, ' ') + pair.m + " " + pair.n + (blanks % 2 == 0 ? "\r\n" : "\n");
      answers += kPrompt + ResultLines(pair.m_value, pair.n_value, pair.divisor);
    }
  input += "0 0\r\n";
  answers += kPrompt;
}

TEST(Memcheck, ScansReadOnlyBytesThatWereWritten) {
  if (!RunsNatively())
    GTEST_SKIP() << "valgrind runs programs of this machine's processor only";
  std::string input, answers;
  InputAndAnswers(input, answers);
  std::vector<std::string> command = {"/usr/bin/valgrind", "--quiet", "--error-exitcode=99"};
  for (const std::string &part : ProgramCommand())
    command.push_back(part);
  for (const Input kind : {Input::File, Input::Pipe}) {
    const RunResult result = RunGcd(input, kind, Output::File, {.command = command});
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output, answers);
  }
}

} // namespace
} // namespace gcd::e2e
