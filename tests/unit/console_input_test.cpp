// console_input_test.cpp - read statements over the fake platform, at many chunk sizes, and the
// scans of the tokens after a read's first pair.
#include "console/console_input.h"
#include "console/parse_integer.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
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
    // The same after a first pair, so that they are scanned where they lie in the buffer.
    {"a token byte right after a number", "1 2\r\n5! 3\r\n4 5\r\n", {"1 2", "fails 106", "4 5"}},
    {"x after a byte that is no lone 0",
     "1 2\r\n1x5 3\r\n/x5 3\r\n4 5\r\n",
     {"1 2", "fails 106", "fails 106", "4 5"}},
    {"20 digits that wrap past 2^64",
     "1 2\r\n18446744073709551621 3\r\n4 5\r\n",
     {"1 2", "fails 106", "4 5"}},
    {"hexadecimal of nine digits cut by the end of a read",
     "1 2\r\n" + std::string(119, ' ') + "$100000005 3\r\n4 5\r\n", // $100 ends the first read
     {"1 2", "fails 106", "4 5"}},
    {"hexadecimal of nine digits",
     "1 2\r\n$100000005 3\r\n$000000005 3\r\n",
     {"1 2", "fails 106", "5 3"}},
};

TEST(ConsoleInput, StatementsAtEveryChunkSize) {
  for (const Case &c : kCases)
    for (std::size_t chunk : {1u, 2u, 3u, 7u, 127u, 128u}) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      FakePlatform platform;
      platform.input = c.input;
      platform.max_chunk = chunk;
      EXPECT_EQ(ReadStatements(platform, c.statements.size()), c.statements);
    }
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

// The statements read from `input` after `before`, which is one statement of its own ("1 1"), so
// that the input is either the read's first token (`before` empty) or a later one.
std::vector<std::string> StatementsAfter(const std::string &before, const std::string &input,
                                         std::size_t count, std::size_t chunk = 128) {
  FakePlatform platform;
  platform.input = before + input;
  platform.max_chunk = chunk;
  std::vector<std::string> statements = ReadStatements(platform, count + (before.empty() ? 0 : 1));
  if (!before.empty()) {
    EXPECT_EQ(statements.front(), "1 1");
    statements.erase(statements.begin());
  }
  return statements;
}

// One line per input whose statement is not the one expected, so that a fault shows as a short
// list instead of thousands of failures.
std::string Mismatch(const std::string &input, const std::string &actual,
                     const std::string &expected) {
  return ::testing::PrintToString(input) + " read " + actual + ", not " + expected;
}

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string joined;
  for (const std::string_view piece : pieces)
    joined += piece;
  return joined;
}

enum class Digits { Decimal, Hexadecimal };

// What a statement reads when byte `b` stands at the place of a digit: a digit of its kind is
// part of the number (`value` is then the number with it), 0x1A ends the input there, any other
// byte up to 0x20 separates, and every other byte makes the token no number.
std::string Expected(unsigned char b, Digits digits, std::int64_t value, const std::string &cut,
                     const std::string &separated) {
  const std::string kDecimal = "0123456789";
  const std::string kHex = "0123456789ABCDEFabcdef";
  const std::string &valid = digits == Digits::Decimal ? kDecimal : kHex;
  if (b != 0 && valid.find(static_cast<char>(b)) != std::string::npos)
    return std::to_string(static_cast<std::int32_t>(value)) + " 3";
  if (b == 0x1A)
    return cut;
  if (b <= 0x20)
    return separated;
  return "fails 106";
}

std::int64_t DigitValue(unsigned char b) {
  const std::string kHex = "0123456789abcdef";
  const auto at = kHex.find(static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b));
  return at == std::string::npos ? 0 : static_cast<std::int64_t>(at);
}

// Every byte value before a decimal token, after its first digit and after its last, and after
// the first and the last digit of a hexadecimal token in each of its five prefixes. Short tokens
// are scanned in one pass; the long ones, padded with zeros, have their leading zeros skipped.
// Each is read as the first token of a read and as a later one, with reads of 128 bytes and of 3.
TEST(ConsoleInput, EveryByteAroundTheDigitsOfEachForm) {
  std::vector<std::string> mismatches;
  const auto check = [&](const std::string &token, const std::string &rest,
                         const std::string &expected) {
    for (const std::string before : {"", "1 1\r\n"})
      for (const std::size_t chunk : {std::size_t{128}, std::size_t{3}}) {
        const std::string input = token + rest;
        const std::string actual = StatementsAfter(before, input, 1, chunk).front();
        if (actual != expected)
          mismatches.push_back(Mismatch(before + input, actual, expected) + ", chunk " +
                               std::to_string(chunk));
      }
  };
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    const std::string one(1, static_cast<char>(b));
    // b75 3: b may also be a sign or a one-byte hexadecimal prefix.
    const std::string at_start = b == '-'                           ? "-75 3"
                                 : b == '+'                         ? "75 3"
                                 : b == '$' || b == 'x' || b == 'X' ? "117 3"
                                 : b == 0x1A                        ? "0 0"
                                 : b <= 0x20                        ? "75 3"
                                                                    : "";
    check(one + "75", " 3\r\n",
          at_start.empty() ? Expected(b, Digits::Decimal, 100 * DigitValue(b) + 75, "", "")
                           : at_start);
    for (const std::string zeros : {"", "0000000000"}) {
      // 7b5 3, then 75b 3.
      check(Join({zeros, "7", one, "5"}), " 3\r\n",
            Expected(b, Digits::Decimal, 705 + 10 * DigitValue(b), "7 0", "7 5"));
      check(Join({zeros, "75", one}), " 3\r\n",
            Expected(b, Digits::Decimal, 750 + DigitValue(b), "75 0", "75 3"));
    }
    for (const std::string prefix : {"$", "x", "X", "0x", "0X"})
      for (const std::string zeros : {"", "000000000000"}) {
        // 1b2 3, then 1b 3: 0x1b2 or 0x1b when b is a hexadecimal digit.
        check(Join({prefix, zeros, "1", one, "2"}), " 3\r\n",
              Expected(b, Digits::Hexadecimal, 0x102 + 16 * DigitValue(b), "1 0", "1 2"));
        check(Join({prefix, zeros, "1", one}), " 3\r\n",
              Expected(b, Digits::Hexadecimal, 0x10 + DigitValue(b), "1 0", "1 3"));
      }
  }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

// Each hexadecimal digit alone after each prefix, and the largest value in both cases.
TEST(ConsoleInput, EveryHexadecimalDigitInEachPrefixAndCase) {
  std::vector<std::string> mismatches;
  for (const std::string prefix : {"$", "x", "X", "0x", "0X"})
    for (const std::string before : {"", "1 1\r\n"}) {
      for (const char digit : std::string("0123456789ABCDEFabcdef")) {
        const std::string expected =
            std::to_string(DigitValue(static_cast<unsigned char>(digit))) + " 3";
        const std::string input = prefix + digit + " 3\r\n";
        const std::string actual = StatementsAfter(before, input, 1).front();
        if (actual != expected)
          mismatches.push_back(Mismatch(before + input, actual, expected));
      }
      for (const std::string all : {"FEDCBA98 76543210", "fedcba98 76543210"}) {
        const std::string input =
            Join({prefix, all.substr(0, 8), " ", prefix, all.substr(9), "\r\n"});
        const std::string actual = StatementsAfter(before, input, 1).front();
        if (actual != "-19088744 1985229328")
          mismatches.push_back(Mismatch(before + input, actual, "-19088744 1985229328"));
      }
    }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

// Nothing outside the stream looks at the size of a read; the stream must still ask for no more
// than its 128 bytes, with numbers cut by reads, long tokens, failures and the end of input.
TEST(ConsoleInput, EveryReadAsksFor128Bytes) {
  for (const Case &c : kCases)
    for (std::size_t chunk : {1u, 7u, 128u}) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
      FakePlatform platform;
      platform.input = c.input;
      platform.max_chunk = chunk;
      platform.failing_reads = {2};
      ReadStatements(platform, c.statements.size() + 1);
      ASSERT_FALSE(platform.read_capacities.empty());
      EXPECT_EQ(std::count(platform.read_capacities.begin(), platform.read_capacities.end(), 128),
                static_cast<std::ptrdiff_t>(platform.read_capacities.size()))
          << ::testing::PrintToString(platform.read_capacities);
    }
}

// A CR, another byte, then an LF, with the CR at every position of a 128-byte read: only the CR
// ends the line, and the byte after it is read again.
TEST(ConsoleInput, ByteBetweenCrAndLfAtEveryPositionOfARead) {
  const std::pair<std::string, std::vector<std::string>> between[] = {
      {"\x1A", {"1 2", "0 0"}},
      {"7", {"1 2", "7 4", "0 0"}},
  };
  std::vector<std::string> mismatches;
  for (std::size_t position = 0; position < 128; ++position)
    for (const auto &[byte, expected] : between) {
      // The first read is all blanks up to the pair, so the CR is at `position` of the second.
      const std::string input = std::string(125 + position, ' ') + "1 2\r" + byte + "\n4 5\r\n";
      FakePlatform platform;
      platform.input = input;
      const std::vector<std::string> actual = ReadStatements(platform, expected.size());
      if (actual != expected)
        mismatches.push_back(
            Mismatch(input, ::testing::PrintToString(actual), ::testing::PrintToString(expected)));
    }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

// A terminal whose Enter sends CR alone: the read that looks for an LF after the CR fails, and
// the statement must report it instead of answering its pair. The CR ends reads of every size.
TEST(ConsoleInput, ReadFailingRightAfterACr) {
  for (std::size_t blanks = 0; blanks + 6 <= 128; ++blanks) {
    SCOPED_TRACE(std::to_string(blanks) + " blanks before 12 18 CR");
    FakePlatform platform;
    platform.input = std::string(blanks, ' ') + "12 18\r3 4\r\n";
    platform.max_chunk = blanks + 6;
    platform.failing_reads = {2};
    EXPECT_EQ(ReadStatements(platform, 2), (std::vector<std::string>{"fails 5", "3 4"}));
  }
}

// The statement a decimal token reads as, by a plain model: its value when it is within the
// signed 32-bit range.
std::string ExpectedStatement(const std::string &token, const std::string &second) {
  const long long value = std::stoll(token);
  if (value < INT32_MIN || value > INT32_MAX)
    return "fails 106";
  return std::to_string(value) + " " + second;
}

// A decimal number of up to 11 bytes, and of 20 with leading zeros, not the read's first token,
// cut by the end of a 128-byte read after each of its bytes: the number goes on in the next read.
// Under AddressSanitizer this also holds that the bytes carried over the read fit where they are
// kept.
TEST(ConsoleInput, NumberCutByTheEndOfAReadAtEveryLength) {
  std::vector<std::string> tokens;
  const std::string digits = "12345678901";
  for (std::size_t length = 1; length <= 11; ++length) {
    tokens.push_back(digits.substr(0, length));
    if (length >= 2) {
      tokens.push_back("-" + digits.substr(0, length - 1));
      tokens.push_back("+" + digits.substr(0, length - 1));
    }
  }
  for (const char *edge : {"2147483647", "2147483648", "-2147483648", "-2147483649", "+2147483647",
                           "+2147483648", "00000000009", "-0000000009"})
    tokens.push_back(edge);
  // The longest that one pass scans: a sign and 19 digits, leading zeros among them.
  for (const char *longest :
       {"-0000000000123456789", "+0000000000000000007", "00000000000000000005",
        "-0000000002147483648", "00000000002147483648"})
    tokens.push_back(longest);

  std::vector<std::string> mismatches;
  for (const std::string &token : tokens)
    for (std::size_t cut = 1; cut <= token.size(); ++cut) {
      const std::string before = "1 1\r\n" + std::string(128 - 5 - cut, ' ');
      const std::string input = token + " 1\r\n0 0\r\n";
      const std::vector<std::string> expected = {ExpectedStatement(token, "1"), "0 0"};
      const std::vector<std::string> actual = StatementsAfter(before, input, 2);
      if (actual != expected)
        mismatches.push_back(
            Mismatch(token, ::testing::PrintToString(actual), ::testing::PrintToString(expected)) +
            ", cut after byte " + std::to_string(cut));
    }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

// The scans of tokens after a read's first pair, where they take numbers straight from the
// buffer, and the stream opened once for all its reads.

// The read statements of `input` after a first pair "1 1" on a line of its own, so that each
// token is a later one of its read; shown as "m n" or "fails <code>".
std::vector<std::string> StatementsAfterAPair(const std::string &input, std::size_t count) {
  FakePlatform platform;
  platform.input = "1 1\r\n" + input;
  PendingIoError pending;
  ConsoleInput stream(platform, pending);
  std::vector<std::string> statements;
  for (std::size_t index = 0; index <= count; ++index) {
    const std::int32_t m = stream.ReadInteger();
    const std::int32_t n = stream.ReadInteger();
    stream.SkipLine();
    const std::int32_t code = pending.Take();
    statements.push_back(code != 0 ? "fails " + std::to_string(code)
                                   : std::to_string(m) + " " + std::to_string(n));
  }
  EXPECT_EQ(statements.front(), "1 1");
  statements.erase(statements.begin());
  return statements;
}

int HexDigitValue(unsigned char byte) {
  if (byte >= '0' && byte <= '9')
    return byte - '0';
  if (byte >= 'a' && byte <= 'f')
    return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F')
    return byte - 'A' + 10;
  return -1;
}

std::string Shown(unsigned char byte) {
  return ::testing::PrintToString(std::string(1, static_cast<char>(byte)));
}

// Every byte in the place of a hexadecimal digit, right after each prefix and after a letter
// digit (the table's digits 1 to 9 are left out there, so that only the table can tell
// `/ . - , + * ) ( '` from digits): exactly the sixteen digits in either case are digits.
TEST(ConsoleInput, OnlyTheSixteenHexadecimalDigitsAreDigits) {
  std::vector<std::string> mismatches;
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    const std::string one(1, static_cast<char>(byte));
    const int digit = HexDigitValue(byte);
    for (const std::string prefix : {"$", "x", "X", "0x", "0X"}) {
      // prefix b 3, then prefix C b 3.
      const std::string alone = digit >= 0 ? std::to_string(digit) + " 3" : "fails 106";
      const std::string after_letter = digit >= 0     ? std::to_string(0xC0 + digit) + " 3"
                                       : byte == 0x1A ? "12 0"
                                       : byte <= 0x20 ? "12 3"
                                                      : "fails 106";
      const std::string after = one + " 3\r\n";
      const std::string letter_after = "C" + after;
      const std::pair<std::string, std::string> rows[] = {
          {prefix + after, alone},
          {prefix + letter_after, after_letter},
      };
      for (const auto &[input, expected] : rows) {
        const std::string actual = StatementsAfterAPair(input, 1).front();
        if (actual != expected)
          mismatches.push_back(::testing::PrintToString(input) + " read " + actual);
      }
    }
  }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

// Every byte right after the second number of a pair, decimal and hexadecimal: a byte that is
// neither a separator nor a digit makes that token no number, even where the rest of the line
// would be skipped unread.
TEST(ConsoleInput, TokenByteAfterTheSecondNumberMakesItNoNumber) {
  std::vector<std::string> mismatches;
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    const std::string one(1, static_cast<char>(byte));
    const bool decimal_digit = byte >= '0' && byte <= '9';
    const int hex_digit = HexDigitValue(byte);
    const std::pair<std::string, std::string> rows[] = {
        {"4 5" + one + "\r\n", decimal_digit  ? "4 " + std::to_string(50 + (byte - '0'))
                               : byte <= 0x20 ? "4 5"
                                              : "fails 106"},
        {"4 $A" + one + "\r\n", hex_digit >= 0 ? "4 " + std::to_string(0xA0 + hex_digit)
                                : byte <= 0x20 ? "4 10"
                                               : "fails 106"},
    };
    for (const auto &[input, expected] : rows) {
      const std::string actual = StatementsAfterAPair(input, 1).front();
      if (actual != expected)
        mismatches.push_back(::testing::PrintToString(input) + " read " + actual + ", byte " +
                             Shown(byte));
    }
  }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

// What a hexadecimal token reads as, by a plain model: its value when its digits fit 32 bits.
std::string ExpectedHexadecimal(const std::string &digits) {
  const unsigned long long value = std::stoull(digits, nullptr, 16);
  if (value > 0xFFFFFFFFull)
    return "fails 106";
  return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// A hexadecimal token, not the read's first, cut by the end of a 128-byte read after each of its
// bytes, in each prefix: eight digits before the cut and more after it are nine digits, which
// leave the range, and leading zeros count for nothing. Followed by x5, which alone would be a
// number, it is no number, wherever the cut.
TEST(ConsoleInput, HexadecimalCutByTheEndOfAReadAtEveryByte) {
  std::vector<std::string> tokens;
  const std::string digits = "123456789";
  for (std::size_t length = 1; length <= digits.size(); ++length)
    tokens.push_back(digits.substr(0, length));
  for (const char *edge : {"FFFFFFFF", "fedcba98", "100000000", "80000000", "1FFFFFFFF",
                           "000000005", "0000000000F", "00000000100000000"})
    tokens.push_back(edge);
  std::vector<std::string> mismatches;
  for (const std::string prefix : {"$", "x", "X", "0x", "0X"})
    for (const std::string &token_digits : tokens) {
      for (const std::string after : {"", "x5"}) {
        const std::string token = std::string(prefix).append(token_digits).append(after);
        for (std::size_t cut = 1; cut <= token.size(); ++cut) {
          // After the pair's 5 bytes, blanks up to the cut, so that the first read ends there.
          const std::string input = std::string(128 - 5 - cut, ' ') + token + " 1\r\n0 0\r\n";
          const std::string expected =
              after.empty() ? ExpectedHexadecimal(token_digits) : "fails 106";
          const std::vector<std::string> actual = StatementsAfterAPair(input, 2);
          const std::vector<std::string> wanted = {
              expected == "fails 106" ? expected : expected + " 1", "0 0"};
          if (actual != wanted)
            mismatches.push_back(token + " cut after byte " + std::to_string(cut) + " read " +
                                 ::testing::PrintToString(actual));
        }
      }
    }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

// The stream asks for its handle on the first read only; once open it stays open, whatever the
// reads bring.
TEST(ConsoleInput, StreamOpensOnceForAllItsReads) {
  FakePlatform platform;
  for (int pair = 0; pair < 40; ++pair)
    platform.input += "12 18\r\n";
  platform.max_chunk = 7;
  PendingIoError pending;
  ConsoleInput stream(platform, pending);
  for (int pair = 0; pair < 40; ++pair) {
    ASSERT_EQ(stream.ReadInteger(), 12);
    ASSERT_EQ(stream.ReadInteger(), 18);
    stream.SkipLine();
  }
  EXPECT_EQ(stream.ReadInteger(), 0);
  EXPECT_EQ(pending.Take(), 0);
  EXPECT_EQ(platform.read_calls, 41); // 280 bytes in reads of 7, then the end
  EXPECT_EQ(platform.input_handle_requests, 1);
}

// A sign and 19 digits, the most that one pass scans, then more digits: the reads come in chunks
// that end after each byte of the token in turn, so that all the bytes before a cut must be
// carried into the next read. Past 32 bytes the token is no number.
TEST(ConsoleInput, SignedTokenOfTwentyBytesAndMoreCutByEveryChunk) {
  const std::string nineteen_zeros(19, '0');
  std::vector<std::string> tokens;
  for (const std::string sign : {"-", "+"})
    for (const std::string more :
         {"", "7", "12", "2147483647", "2147483648", "000000000009", "0000000000009"})
      tokens.push_back(Join({sign, nineteen_zeros, more}));
  tokens.push_back("-" + std::string(18, '0') + "12147483648");

  std::vector<std::string> mismatches;
  for (const std::string &token : tokens) {
    const std::string expected =
        token.size() > kMaxTokenLength ? "fails 106" : ExpectedStatement(token, "5");
    for (std::size_t cut = 1; cut <= token.size(); ++cut) {
      const std::vector<std::string> actual =
          StatementsAfter("1 1\r\n", token + " 5\r\n0 0\r\n", 2, 5 + cut);
      if (actual != std::vector<std::string>{expected, "0 0"})
        mismatches.push_back(Mismatch(token, ::testing::PrintToString(actual), expected) +
                             ", chunks of " + std::to_string(5 + cut));
    }
  }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

} // namespace
} // namespace gcd
