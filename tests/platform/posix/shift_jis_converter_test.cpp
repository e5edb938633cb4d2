// shift_jis_converter_test.cpp - Shift_JIS to a terminal's character set, and the buffer that
// the converted text leaves through: a block in one piece, a longer text in full pieces.
#include "platform/posix/shift_jis_converter.h"

#include "expected_texts.h"
#include "repeated.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gcd::platform {
namespace {

using gcd::testing::Repeated;

// The title line and the prompt in Shift_JIS, then in UTF-8.
const std::string kShiftJis = expected::kTitleLine + expected::kPrompt;
const std::string kUtf8 = expected::utf8::kTitle + "\r\n" + expected::utf8::kPrompt;
const std::string kReplacement = "\xEF\xBF\xBD";
// Why a converter that a terminal needs may be missing, for the failure's message.
const char kNoConverter[] = "the C library cannot convert from CP932 (are its conversion modules, "
                            "GCONV_PATH, there?) to ";

// What a conversion hands on, each piece as it came.
class CollectedText final : public ConvertedText {
public:
  std::vector<std::string> pieces;
  std::string Joined() const {
    std::string joined;
    for (const std::string &piece : pieces)
      joined += piece;
    return joined;
  }

private:
  void HandOn(std::string_view text) override { pieces.emplace_back(text); }
};

std::string Convert(ShiftJisConverter &converter, const std::string &bytes) {
  CollectedText out;
  converter.Convert(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), out);
  out.Flush();
  return out.Joined();
}

// The replacement for a lead byte still waiting, if any.
std::string Finish(ShiftJisConverter &converter) {
  CollectedText out;
  converter.Finish(out);
  out.Flush();
  return out.Joined();
}

TEST(ShiftJisConverter, CharacterSplitBetweenBlocksIsPutTogether) {
  for (std::size_t split = 0; split <= kShiftJis.size(); ++split) {
    auto converter = ShiftJisConverter::ForCodeset("UTF-8");
    ASSERT_TRUE(converter.has_value()) << kNoConverter << "UTF-8";
    std::string out = Convert(*converter, kShiftJis.substr(0, split));
    out += Convert(*converter, kShiftJis.substr(split));
    out += Finish(*converter);
    EXPECT_EQ(out, kUtf8) << "split after byte " << split;
  }
}

TEST(ShiftJisConverter, UnconvertibleBytesBecomeOneReplacementEachAndKeepWhatFollows) {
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
    ASSERT_TRUE(converter.has_value()) << kNoConverter << "UTF-8";
    std::string out = Convert(*converter, input);
    out += Finish(*converter);
    EXPECT_EQ(out, output);
  }
}

TEST(ShiftJisConverter, LeadByteLeftAtTheEndShowsAsReplacement) {
  auto converter = ShiftJisConverter::ForCodeset("UTF-8");
  ASSERT_TRUE(converter.has_value()) << kNoConverter << "UTF-8";
  std::string out = Convert(*converter, "ab\x82");
  EXPECT_EQ(out, "ab");
  out += Finish(*converter);
  EXPECT_EQ(out, "ab" + kReplacement);
}

TEST(ShiftJisConverter, WhichTerminalsNeedOne) {
  for (const char *codeset : {"SHIFT_JIS", "Shift-JIS", "SJIS", "CP932", "WINDOWS-31J"})
    EXPECT_FALSE(ShiftJisConverter::ForCodeset(codeset).has_value()) << codeset;
  // The C locale's plain ASCII means a UTF-8 terminal in practice.
  for (const char *codeset : {"ANSI_X3.4-1968", "UTF-8", "EUC-JP"}) {
    auto converter = ShiftJisConverter::ForCodeset(codeset);
    ASSERT_TRUE(converter.has_value()) << kNoConverter << codeset;
  }
  auto ascii = ShiftJisConverter::ForCodeset("ANSI_X3.4-1968");
  ASSERT_TRUE(ascii.has_value()) << kNoConverter << "UTF-8";
  EXPECT_EQ(Convert(*ascii, kShiftJis), kUtf8);
  auto euc = ShiftJisConverter::ForCodeset("EUC-JP");
  ASSERT_TRUE(euc.has_value()) << kNoConverter << "EUC-JP";
  EXPECT_EQ(Convert(*euc, "\x90\x94"), "\xBF\xF4"); // 数
}

// A terminal whose character set has no Japanese at all: each Shift_JIS character shows as one
// "?". At the edges of the lead-byte ranges (0x81 to 0x9F, 0xE0 to 0xFC) a lead byte takes the
// byte after it along, while its neighbours stand alone; likewise at the edges of the second
// byte's ranges (0x40 to 0x7E, 0x80 to 0xFC) after the lead byte 0x93 (入 is 93 FC).
const std::pair<std::string, std::string> kLatin1Edges[] = {
    {"\x80\x40", "?@"}, {"\x81\x40", "?"}, {"\x9F\x40", "?"},  {"\xA0\x40", "?@"},
    {"\xDF\x40", "?@"}, {"\xE0\x40", "?"}, {"\xFC\x40", "?"},  {"\xFD\x40", "?@"},
    {"\x93\x3F", "??"}, {"\x93\x40", "?"}, {"\x93\x7E", "?"},  {"\x93\x7F", "?\x7F"},
    {"\x93\x80", "?"},  {"\x93\xFC", "?"}, {"\x93\xFD", "??"}, {"\x93\xFC\x97\xCD", "??"},
};

TEST(ShiftJisConverter, Latin1TerminalAtTheEdgesOfTheLeadByteRanges) {
  for (const auto &[input, shown] : kLatin1Edges) {
    auto converter = ShiftJisConverter::ForCodeset("ISO-8859-1");
    ASSERT_TRUE(converter.has_value()) << kNoConverter << "ISO-8859-1";
    std::string out = Convert(*converter, "<" + input + ">");
    out += Finish(*converter);
    EXPECT_EQ(out, "<" + shown + ">") << ::testing::PrintToString(input);
  }
}

// The same characters in one text that the program writes in blocks of 128 bytes, with every
// byte of it in turn the last of the first block: a character cut there, or ending there, is
// still one "?".
TEST(ShiftJisConverter, Latin1TerminalAtTheEndOfABlock) {
  std::string text, shown;
  for (const auto &[input, expected] : kLatin1Edges) {
    text += input + ".";
    shown += expected + ".";
  }
  std::vector<std::string> mismatches;
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    const std::string padding(128 - cut, 'a');
    const std::string output = padding + text;
    auto converter = ShiftJisConverter::ForCodeset("ISO-8859-1");
    ASSERT_TRUE(converter.has_value()) << kNoConverter << "ISO-8859-1";
    std::string out = Convert(*converter, output.substr(0, 128));
    out += Convert(*converter, output.substr(128));
    out += Finish(*converter);
    if (out != padding + shown)
      mismatches.push_back("block ends after byte " + std::to_string(cut) + ": " +
                           ::testing::PrintToString(out.substr(padding.size())));
  }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

// A text whose converted form passes the buffer, such as a long help, is handed on in pieces that
// each fill the buffer as far as whole characters go, and loses nothing where one piece ends:
// characters that iconv converts and replacements alike, whatever byte the buffer ends at.
TEST(ShiftJisConverter, TextLongerThanTheBufferIsHandedOnInFullPieces) {
  const std::size_t longest = 3; // 数 and U+FFFD in UTF-8
  for (std::size_t offset = 0; offset < longest; ++offset) {
    SCOPED_TRACE(std::to_string(offset) + " bytes before the characters");
    const struct {
      const char *name;
      std::string input, output;
    } cases[] = {
        {"converted", std::string(offset, 'a') + Repeated("\x90\x94", 1500),
         std::string(offset, 'a') + Repeated("\xE6\x95\xB0", 1500)},
        {"replaced", std::string(offset, 'a') + Repeated("\xFF", 1500),
         std::string(offset, 'a') + Repeated(kReplacement, 1500)},
        {"both", std::string(offset, 'a') + Repeated("\x90\x94\xFF", 750),
         std::string(offset, 'a') + Repeated("\xE6\x95\xB0" + kReplacement, 750)},
    };
    for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      auto converter = ShiftJisConverter::ForCodeset("UTF-8");
      ASSERT_TRUE(converter.has_value()) << kNoConverter << "UTF-8";
      CollectedText out;
      converter->Convert(reinterpret_cast<const unsigned char *>(c.input.data()), c.input.size(),
                         out);
      out.Flush();
      EXPECT_EQ(out.Joined(), c.output);
      ASSERT_GT(out.pieces.size(), 2u);
      for (std::size_t index = 0; index + 1 < out.pieces.size(); ++index)
        EXPECT_GT(out.pieces[index].size(), ConvertedText::kCapacity - longest) << index;
      EXPECT_LE(out.pieces.back().size(), ConvertedText::kCapacity);
    }
  }
}

// A block of the program's output, whatever it holds, is handed on in one piece: here each byte
// becomes as many bytes as any character set of a locale makes of it (ｱ is four in GB18030).
TEST(ShiftJisConverter, BlockIsHandedOnInOnePiece) {
  const std::string block = Repeated("\xB1\xFF", 64); // half-width ｱ and a byte of no character
  for (const char *codeset : {"UTF-8", "GB18030"}) {
    auto converter = ShiftJisConverter::ForCodeset(codeset);
    ASSERT_TRUE(converter.has_value()) << kNoConverter << codeset;
    CollectedText out;
    converter->Convert(reinterpret_cast<const unsigned char *>(block.data()), block.size(), out);
    out.Flush();
    EXPECT_EQ(out.pieces.size(), 1u) << codeset;
  }
}

bool ShowsAll(const char *codeset, const std::string &text) {
  return ShiftJisConverter::ShowsAll(codeset, reinterpret_cast<const unsigned char *>(text.data()),
                                     text.size());
}

// A character set shows a text when it holds every character of it: Korean's holds kana and
// many kanji, but not 数, so a probe that tries less than the whole text takes it for Japanese.
TEST(ShiftJisConverter, CharacterSetsThatShowEveryCharacterOfAText) {
  const std::string shared = "gcd \x93\xFA\x96\x7B\x8C\xEA\x82\xA9\x83\x4A"; // gcd 日本語かカ
  const std::string number = "\x90\x94";                                     // 数
  const struct {
    const char *codeset;
    bool shows_shared, shows_number;
  } cases[] = {
      {"UTF-8", true, true},
      {"SHIFT_JIS", true, true},
      {"MS932", true, true},
      {"EUC-JP", true, true},
      {"GBK", true, true},
      {"EUC-KR", true, false},
      {"ANSI_X3.4-1968", false, false},
      {"ISO-8859-1", false, false},
      {"KOI8-R", false, false},
      {"no-such-set", false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.codeset);
    EXPECT_EQ(ShowsAll(c.codeset, shared), c.shows_shared);
    EXPECT_EQ(ShowsAll(c.codeset, number), c.shows_number);
    EXPECT_EQ(ShowsAll(c.codeset, shared + number), c.shows_shared && c.shows_number);
    EXPECT_EQ(ShowsAll(c.codeset, number + shared), c.shows_shared && c.shows_number);
  }
  EXPECT_TRUE(ShowsAll("ANSI_X3.4-1968", "gcd --help"));
  EXPECT_FALSE(ShowsAll("UTF-8", shared + "\x90")) << "a character cut short";
  // A text whose converted form passes the buffer is looked at to its end.
  const std::string long_text = Repeated(shared, 300);
  EXPECT_TRUE(ShowsAll("UTF-8", long_text));
  EXPECT_FALSE(ShowsAll("UTF-8", long_text + "\x90")) << "a character cut short";
  EXPECT_FALSE(ShowsAll("EUC-KR", long_text + number));
}

// A terminal whose character set is Shift_JIS under any of its names gets the bytes unchanged.
TEST(ShiftJisConverter, Ms932AndIbm932AreShiftJis) {
  for (const char *codeset : {"MS932", "IBM932", "ms-932", "ibm_932"})
    EXPECT_FALSE(ShiftJisConverter::ForCodeset(codeset).has_value()) << codeset;
  EXPECT_TRUE(ShiftJisConverter::ForCodeset("IBM943").has_value()); // a neighbour that is not
}

} // namespace
} // namespace gcd::platform
