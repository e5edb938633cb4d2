// terminal_text_test.cpp - Shift_JIS to a terminal's character set.
#include "platform/posix/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace gcd::platform {
namespace {

// 最大公約数 and ２つの整数 in Shift_JIS, then in UTF-8.
const std::string kShiftJis = "\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94 \x82\x51\x82\xC2\x82\xCC"
                              "\x90\xAE\x90\x94\r\n";
const std::string kUtf8 = "\xE6\x9C\x80\xE5\xA4\xA7\xE5\x85\xAC\xE7\xB4\x84\xE6\x95\xB0 \xEF\xBC"
                          "\x92\xE3\x81\xA4\xE3\x81\xAE\xE6\x95\xB4\xE6\x95\xB0\r\n";
// U+FFFD, the replacement character, in UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// Returns only what this call appended, so a test can see what each block gives by itself. A lead
// byte that ends the block stays in the converter for the next call or Finish.
std::string Convert(ShiftJisConverter &converter, const std::string &bytes) {
  std::string out;
  converter.Convert(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), out);
  return out;
}

TEST(ShiftJisConverter, CharacterSplitBetweenBlocksIsPutTogether) {
  // Both ends are included, so the first or the second block is empty once. A split of 1 leaves
  // 0x8D waiting, and 0xC5 at the head of the second block completes the character.
  for (std::size_t split = 0; split <= kShiftJis.size(); ++split) {
    auto converter = ShiftJisConverter::ForCodeset("UTF-8");
    ASSERT_NE(converter, nullptr);
    std::string out = Convert(*converter, kShiftJis.substr(0, split));
    out += Convert(*converter, kShiftJis.substr(split));
    // A lead byte still waiting here would add a replacement, so the comparison also shows that
    // none was left over.
    converter->Finish(out);
    EXPECT_EQ(out, kUtf8) << "split after byte " << split;
  }
}

TEST(ShiftJisConverter, UnconvertibleBytesBecomeOneReplacementEachAndKeepWhatFollows) {
  // The literals are broken before "B" because B is a hex digit and would otherwise be read as
  // part of the escape.
  const std::pair<std::string, std::string> cases[] = {
      {"A\x85\x40"
       "B",
       "A" + kReplacement + "B"}, // an unassigned double-byte code
      {"A\xFD"
       "B",
       "A" + kReplacement + "B"},
      {"A\x80\xA0"
       "B",
       "A" + kReplacement + kReplacement + "B"},
      {"A\x81\nB", "A" + kReplacement + "\nB"}, // a lead byte does not swallow the LF after it
      {"\x90\x94\xFF\x90\x94", "\xE6\x95\xB0" + kReplacement + "\xE6\x95\xB0"},
  };
  for (const auto &[input, output] : cases) {
    auto converter = ShiftJisConverter::ForCodeset("UTF-8");
    std::string out = Convert(*converter, input);
    converter->Finish(out);
    EXPECT_EQ(out, output);
  }
}

TEST(ShiftJisConverter, LeadByteLeftAtTheEndShowsAsReplacement) {
  auto converter = ShiftJisConverter::ForCodeset("UTF-8");
  std::string out = Convert(*converter, "ab\x82");
  // 0x82 is held back without a replacement, since another block could still bring its second
  // byte; only Finish settles that the text has ended.
  EXPECT_EQ(out, "ab");
  converter->Finish(out);
  EXPECT_EQ(out, "ab" + kReplacement);
}

TEST(ShiftJisConverter, WhichTerminalsNeedOne) {
  // Null means that the terminal takes Shift_JIS as it is, so there is nothing to convert.
  for (const char *codeset : {"SHIFT_JIS", "Shift-JIS", "SJIS", "CP932", "WINDOWS-31J"})
    EXPECT_EQ(ShiftJisConverter::ForCodeset(codeset), nullptr) << codeset;
  // The C locale's plain ASCII means a UTF-8 terminal in practice.
  for (const char *codeset : {"ANSI_X3.4-1968", "UTF-8", "EUC-JP"}) {
    auto converter = ShiftJisConverter::ForCodeset(codeset);
    ASSERT_NE(converter, nullptr) << codeset;
  }
  auto ascii = ShiftJisConverter::ForCodeset("ANSI_X3.4-1968");
  // The text ends with a whole character, so nothing waits and Finish is not needed.
  EXPECT_EQ(Convert(*ascii, kShiftJis), kUtf8);
  auto euc = ShiftJisConverter::ForCodeset("EUC-JP");
  EXPECT_EQ(Convert(*euc, "\x90\x94"), "\xBF\xF4"); // 数
}

} // namespace
} // namespace gcd::platform
