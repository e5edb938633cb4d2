// fast_reader_test.cpp - the stream's fast readers on tokens after a read's first pair, where they
// take numbers straight from the buffer, and the stream opened once for all its reads.
#include "console/console_input.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gcd {
namespace {

using testing::FakePlatform;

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
TEST(FastReader, OnlyTheSixteenHexadecimalDigitsAreDigits) {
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
TEST(FastReader, TokenByteAfterTheSecondNumberMakesItNoNumber) {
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
TEST(FastReader, HexadecimalCutByTheEndOfAReadAtEveryByte) {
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
TEST(FastReader, StreamOpensOnceForAllItsReads) {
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

} // namespace
} // namespace gcd
