// console_output_test.cpp - blocks, push-out and write failures over the fake platform.
#include "console/console_output.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gcd {
namespace {

using platform::FileType;
using testing::FakePlatform;

constexpr std::size_t kBlock = 128;

std::vector<std::size_t> BlockSizes(const FakePlatform &platform) {
  std::vector<std::size_t> sizes;
  for (const std::string &block : platform.writes)
    sizes.push_back(block.size());
  return sizes;
}

// Each value is written into an empty stream and with 0 to 12 bytes left in the block (0: the
// block has just gone out), so that its digits end before, at and after the block's end. Each
// power of ten and the number before it, of both signs, are where the length of a number changes.
TEST(ConsoleOutput, WriteIntegerInPlainDecimalAcrossTheBlockEnd) {
  std::vector<std::pair<std::int32_t, std::string>> cases = {
      {0, "0"},
      {-5, "-5"},
      {7, "7"},
      {10, "10"},
      {-10, "-10"},
      {2147483647, "2147483647"},
      {INT32_MIN, "-2147483648"},
  };
  for (std::int64_t power = 1; power <= 1000000000; power *= 10)
    for (const std::int64_t magnitude : {power, power - 1})
      for (const std::int64_t sign : {1, -1}) {
        const auto value = static_cast<std::int32_t>(sign * magnitude);
        cases.emplace_back(value, std::to_string(value));
      }
  std::vector<std::size_t> bytes_left = {kBlock};
  for (std::size_t left = 0; left <= 12; ++left)
    bytes_left.push_back(left);
  for (const auto &[value, text] : cases)
    for (const std::size_t left : bytes_left) {
      SCOPED_TRACE(text + " with " + std::to_string(left) + " bytes left");
      FakePlatform platform;
      PendingIoError pending;
      ConsoleOutput output(platform, pending);
      const std::string before(kBlock - left, '.');
      output.WriteText(before);
      output.WriteInteger(value);
      output.Close();
      const std::string expected = before + text;
      std::vector<std::string> blocks;
      for (std::size_t at = 0; at < expected.size(); at += kBlock)
        blocks.push_back(expected.substr(at, kBlock));
      EXPECT_EQ(platform.writes, blocks);
      EXPECT_EQ(pending.Code(), 0);
    }
}

TEST(ConsoleOutput, FileGetsOnlyFullBlocksUntilClosed) {
  struct Case {
    std::size_t bytes;
    std::vector<std::size_t> before_close, after_close;
  };
  const Case cases[] = {
      {127, {}, {127}},
      {128, {128}, {128}},
      {129, {128}, {128, 1}},
      {300, {128, 128}, {128, 128, 44}},
  };
  for (const Case &c : cases)
    for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, c.bytes}) {
      SCOPED_TRACE(std::to_string(c.bytes) + " bytes in pieces of " + std::to_string(piece));
      FakePlatform platform;
      PendingIoError pending;
      ConsoleOutput output(platform, pending);
      std::string text;
      for (std::size_t index = 0; index < c.bytes; ++index)
        text += static_cast<char>('a' + index % 26);
      for (std::size_t at = 0; at < c.bytes; at += piece) {
        output.WriteText(std::string_view(text).substr(at, piece));
        output.EndWriteStatement(); // no push-out: nothing happens
      }
      EXPECT_EQ(BlockSizes(platform), c.before_close);
      output.Close();
      EXPECT_EQ(BlockSizes(platform), c.after_close);
      EXPECT_EQ(platform.Output(), text);
      EXPECT_EQ(pending.Code(), 0);
    }
}

TEST(ConsoleOutput, ConsoleGetsEachStatementWhenItEnds) {
  FakePlatform platform;
  platform.output_type = FileType::CharacterDevice;
  PendingIoError pending;
  ConsoleOutput output(platform, pending);
  output.WriteText("ab");
  output.WriteLineEnd();
  output.WriteText("? ");
  output.EndWriteStatement();
  output.EndWriteStatement(); // nothing buffered: no empty write
  output.WriteText(std::string(300, 'x'));
  output.EndWriteStatement();
  EXPECT_EQ(platform.writes,
            (std::vector<std::string>{"ab\r\n", "? ", std::string(128, 'x'), std::string(128, 'x'),
                                      std::string(44, 'x')}));
  EXPECT_EQ(pending.Code(), 0);
}

TEST(ConsoleOutput, FailedWriteLosesTheBufferAndTheRestOfTheText) {
  FakePlatform platform;
  platform.failing_writes = {1};
  platform.write_error = 28;
  PendingIoError pending;
  ConsoleOutput output(platform, pending);
  output.WriteText(std::string(200, 'a')); // the block of 128 fails, the other 72 are dropped
  EXPECT_EQ(pending.Take(), 28);
  output.WriteText("xyz");
  output.Close();
  EXPECT_EQ(platform.writes, std::vector<std::string>{"xyz"});
  EXPECT_EQ(pending.Code(), 0);
}

// Three statements to a file after 117 to 127 bytes, so that each of their pieces in turn fills
// the block, whose write fails: the rule keeps what follows that piece in its statement, and the
// statements after it never run, as the dialogue checks each before the next.
TEST(ConsoleOutput, FailedBlockKeepsWhatFollowsThePieceThatFilledIt) {
  struct Case {
    std::size_t before;
    std::size_t written;
    std::string kept;
  };
  const Case cases[] = {
      {117, 3, std::string(117, '.') + "abcdefghij"}, // 127 bytes: no block is due
      {118, 2, ""},                                   // ij, the last piece, fills the block
      {119, 2, ""},
      {120, 2, "ij"}, // gh fills it, and ij goes on into the empty buffer
      {121, 2, "ij"},
      {122, 1, ""}, // ef, the second statement
      {123, 1, ""},
      {124, 0, ""}, // cd
      {125, 0, ""},
      {126, 0, "cd"}, // ab, the first piece
      {127, 0, "cd"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " bytes before");
    FakePlatform platform;
    platform.failing_writes = {1};
    PendingIoError pending;
    ConsoleOutput output(platform, pending);
    output.WriteText(std::string(c.before, '.'));
    std::size_t written = 0;
    const auto statement = [&](auto... pieces) {
      if (pending.Code() != 0)
        return;
      output.WriteStatement(std::string_view(pieces)...);
      if (pending.Code() == 0)
        ++written;
    };
    statement("ab", "cd");
    statement("ef");
    statement("gh", "ij");
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(pending.Take(), c.written == 3 ? 0 : 28);
    platform.failing_writes.clear();
    output.WriteText("!");
    output.Close();
    EXPECT_EQ(platform.Output(), c.kept + "!");
  }
}

// A text longer than the room past the block goes in parts; a failed block loses the rest of
// the text whichever part filled it, and the statement still ends.
TEST(ConsoleOutput, FailedBlockInALongTextLosesItsRest) {
  for (const std::size_t before : {0U, 1U, 47U, 48U, 49U, 127U}) {
    SCOPED_TRACE(std::to_string(before) + " bytes before");
    FakePlatform platform;
    platform.failing_writes = {2};
    PendingIoError pending;
    ConsoleOutput output(platform, pending);
    output.WriteText(std::string(before, '.'));
    output.WriteStatement(std::string(300, 'x'), std::string_view("yz"));
    EXPECT_EQ(pending.Take(), 28);
    output.Close();
    // The first block is written, the second fails, and only yz is left.
    EXPECT_EQ(platform.Output(), std::string(before, '.') + std::string(128 - before, 'x') + "yz");
  }
}

TEST(ConsoleOutput, FailedCloseLeavesItsCode) {
  FakePlatform platform;
  platform.all_writes_fail = true;
  PendingIoError pending;
  ConsoleOutput output(platform, pending);
  output.WriteText("report");
  output.Close();
  EXPECT_EQ(pending.Code(), 28);
}

TEST(ConsoleOutput, HandleThatCannotBeObtainedGives105ThenAtStatementEnd103) {
  FakePlatform platform;
  platform.output_available = false;
  PendingIoError pending;
  ConsoleOutput output(platform, pending);
  output.WriteText("title");
  EXPECT_EQ(pending.Code(), 105);
  output.WriteLineEnd();
  EXPECT_EQ(pending.Code(), 103);
  EXPECT_EQ(platform.output_handle_requests, 2); // every write tries again
  output.Close();
  EXPECT_EQ(pending.Code(), 103);
  EXPECT_EQ(platform.write_calls, 0);
}

TEST(ConsoleOutput, UnknownFileTypeClosesTheHandleAndFails) {
  FakePlatform platform;
  platform.output_type = FileType::Unknown;
  PendingIoError pending;
  ConsoleOutput output(platform, pending);
  output.WriteText("title");
  EXPECT_EQ(pending.Code(), 105);
  EXPECT_EQ(platform.closed_handles, std::vector<platform::Handle>{11});
  output.Close();
  EXPECT_EQ(platform.write_calls, 0);
}

} // namespace
} // namespace gcd
