// console_input_test.cpp - read statements over the fake platform, at many chunk sizes.
#include "console/console_input.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gcd {
namespace {

using testing::FakePlatform;
using namespace std::string_literals;

// One read statement as the dialogue makes it, shown as "m n" or "fails <code>".
std::string ReadStatement(ConsoleInput &input, PendingIoError &pending) {
  const std::int32_t m = input.ReadInteger();
  const std::int32_t n = input.ReadInteger();
  input.SkipLine();
  if (const std::int32_t code = pending.Take(); code != 0)
    return "fails " + std::to_string(code);
  return std::to_string(m) + " " + std::to_string(n);
}

std::vector<std::string> ReadStatements(FakePlatform &platform, std::size_t count) {
  PendingIoError pending;
  ConsoleInput input(platform, pending);
  std::vector<std::string> results;
  for (std::size_t index = 0; index < count; ++index)
    results.push_back(ReadStatement(input, pending));
  return results;
}

struct Case {
  const char *name;
  std::string input;
  std::vector<std::string> statements;
};

const std::string k40Zeros(40, '0');
const std::string k33Digits = "1" + std::string(32, '0');

const Case kCases[] = {
    {"tab between, CR LF after", "12\t18\r\n", {"12 18", "0 0"}},
    {"control bytes separate",
     "1\0"
     "2\f\v\x1b\r\n3\x7"
     "4\r\n"s,
     {"1 2", "3 4"}},
    {"0x7F is a token byte",
     "1\x7F"
     "2 3\r\n4 5\r\n",
     {"fails 106", "4 5"}},
    {"pair spans lines", "\r\n12\r\n\r\n18\r\n7 8\r\n", {"12 18", "7 8"}},
    {"rest of line discarded", "1 2 3 4\r\n5 6\r\n", {"1 2", "5 6", "0 0"}},
    {"32 bytes with leading zeros",
     std::string(30, '0') + "12 -" + std::string(30, '0') + "5\r\n",
     {"12 -5"}},
    {"42 bytes are one token, no number", k40Zeros + "12 18\r\n4 5\r\n", {"fails 106", "4 5"}},
    {"33 digits", k33Digits + " 9\r\n4 5\r\n", {"fails 106", "4 5"}},
    {"33 zeros", std::string(33, '0') + " 9\r\n4 5\r\n", {"fails 106", "4 5"}},
    {"long run across reads of 128", std::string(200, '7') + " 1\r\n2 3\r\n", {"fails 106", "2 3"}},
    {"0x1A ends input for good",
     "7 5\r\n\x1A"
     "3 4\r\n",
     {"7 5", "0 0", "0 0"}},
    {"0x1A right after a token",
     "12\x1A"
     "5",
     {"12 0", "0 0"}},
    {"0x1A inside a line", "1 2 \x1A\r\n3 4\r\n", {"1 2", "0 0"}},
    {"lone CR at the end", "1 2\r", {"1 2", "0 0"}},
    {"CR without LF", "1 2\r3 4\r\n", {"1 2", "3 4", "0 0"}},
    {"LF alone", "1 2\n3 4\n0 0\n", {"1 2", "3 4", "0 0"}},
    {"LF alone mixed with CR LF", "1 2\r\n3 4\n5 6 7\n8 9\r\n", {"1 2", "3 4", "5 6", "8 9"}},
    {"pair split over LF lines", "12\n\n18 99\n7 8\n", {"12 18", "7 8"}},
    {"CR LF LF keeps the second LF", "1 2\r\n\n3 4\r\n", {"1 2", "3 4"}},
    {"invalid first token, second still read", "abc\r\n5\r\n6 7\r\n", {"fails 106", "6 7"}},
    {"end after one number", "7", {"7 0", "0 0"}},
    {"empty input", "", {"0 0", "0 0"}},
    {"hexadecimal and signs", "$1F -12\r\n0x10 +0\r\n", {"31 -12", "16 0"}},
    {"out of range", "2147483648 1\r\n", {"fails 106", "0 0"}},
};

TEST(ConsoleInput, StatementsAtEveryChunkSize) {
  for (const Case &c : kCases)
    for (std::size_t chunk : {1, 2, 3, 7, 127, 128}) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      FakePlatform platform;
      platform.input = c.input;
      platform.max_chunk = chunk;
      EXPECT_EQ(ReadStatements(platform, c.statements.size()), c.statements);
    }
}

// A count that went on past the longest token would wrap on a 32-bit system, and the last few
// bytes of a run of 2^32 + k would pass as a number; started near the top of its range, the
// count must stay too long.
TEST(ConsoleInput, TokenLengthStaysTooLongHoweverLongTheRun) {
  ConsoleInput::TokenLength near_top{SIZE_MAX - 1};
  for (int byte = 0; byte < 40; ++byte) {
    near_top.Add();
    ASSERT_TRUE(near_top.TooLong()) << "after " << byte + 1 << " more bytes";
  }

  ConsoleInput::TokenLength counted{0};
  for (std::size_t byte = 0; byte < ConsoleInput::kMaxTokenLength; ++byte)
    counted.Add();
  EXPECT_FALSE(counted.TooLong());
  counted.Add();
  EXPECT_TRUE(counted.TooLong());
}

TEST(ConsoleInput, ReadsChunksOf128AndStopsAtTheEnd) {
  FakePlatform platform;
  std::string input;
  for (int pair = 0; pair < 30; ++pair)
    input += "1234 5678\r\n"; // 330 bytes
  platform.input = input;
  const std::vector<std::string> results = ReadStatements(platform, 33);
  EXPECT_EQ(results[29], "1234 5678");
  EXPECT_EQ(results[30], "0 0");
  // Three chunks (128, 128, 74) and one read that finds the end; none after it.
  EXPECT_EQ(platform.read_calls, 4);
}

TEST(ConsoleInput, FailedReadIsRetriedByTheNextRead) {
  FakePlatform platform;
  platform.input = "3 4\r\n";
  platform.failing_reads = {1};
  platform.read_error = 5;
  // The first number meets the failure; the second read asks again and finds 3.
  EXPECT_EQ(ReadStatements(platform, 2), (std::vector<std::string>{"fails 5", "0 0"}));
  EXPECT_EQ(platform.read_calls, 3);
}

TEST(ConsoleInput, LastFailureOfAStatementWins) {
  FakePlatform platform;
  platform.input = "abc 5\r\n";
  platform.max_chunk = 4; // "abc " arrives first, then the read for "5" fails
  platform.failing_reads = {2};
  platform.read_error = 21;
  EXPECT_EQ(ReadStatements(platform, 1), std::vector<std::string>{"fails 21"});
}

TEST(ConsoleInput, BrokenPipeIsTheEndOfInput) {
  FakePlatform platform;
  platform.input = "12 18\r\n";
  platform.ends_with_broken_pipe = true;
  EXPECT_EQ(ReadStatements(platform, 3), (std::vector<std::string>{"12 18", "0 0", "0 0"}));
  EXPECT_EQ(platform.read_calls, 2);
}

TEST(ConsoleInput, HandleThatCannotBeObtainedGives104AndIsAskedForAgain) {
  FakePlatform platform;
  platform.input = "1 2\r\n";
  platform.input_available = false;
  PendingIoError pending;
  ConsoleInput input(platform, pending);
  EXPECT_EQ(ReadStatement(input, pending), "fails 104");
  EXPECT_EQ(platform.input_handle_requests, 3); // each of the three operations tried
  platform.input_available = true;
  EXPECT_EQ(ReadStatement(input, pending), "1 2");
}

} // namespace
} // namespace gcd
