// command_line_test.cpp - --help and --version over the fake platform, on both systems' terms.
#include "command_line/command_line.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gcd::command_line {
namespace {

using testing::FakePlatform;

// Builds the argument vector a program would get: "gcd" goes in front as argv[0], so the tests
// list only what a user types, and the count includes that name. The vector is taken by value, so
// the insertion leaves the caller's row as it was. No null pointer follows the last argument, so
// the count alone marks the end.
Request Read(std::vector<const char *> arguments, const Conventions &conventions) {
  arguments.insert(arguments.begin(), "gcd");
  return ReadArguments(static_cast<int>(arguments.size()), arguments.data(), conventions);
}

// Each row gives the answer expected on both systems. Words that are no option are passed over, so
// "12 18 --version --help" is decided by --version, the first option met, and --help after it
// changes nothing. Only "/?" alone differs between the two columns. The last row holds near misses
// in case, dashes and length, none of which may count as an option.
TEST(CommandLine, TheFirstOptionDecidesAndAnythingElseKeepsTheDialogue) {
  const struct {
    std::vector<const char *> arguments;
    Request on_posix;
    Request on_windows;
  } cases[] = {
      {{}, Request::Dialogue, Request::Dialogue},
      {{"--help"}, Request::Help, Request::Help},
      {{"-h"}, Request::Help, Request::Help},
      {{"/?"}, Request::Dialogue, Request::Help},
      {{"--version"}, Request::Version, Request::Version},
      {{"12", "18", "--version", "--help"}, Request::Version, Request::Version},
      {{"-h", "--version"}, Request::Help, Request::Help},
      {{"--Help", "-help", "--helpx", "-v", "-V", "-", "--", "/h", "?"},
       Request::Dialogue,
       Request::Dialogue},
  };
  for (const auto &c : cases) {
    std::string trace;
    for (const char *argument : c.arguments)
      trace += std::string(argument) + " ";
    // Names the row in a failure by its arguments joined with spaces; the row without arguments
    // shows an empty trace.
    SCOPED_TRACE(trace);
    EXPECT_EQ(Read(c.arguments, kPosix), c.on_posix);
    EXPECT_EQ(Read(c.arguments, kWindows), c.on_windows);
  }
}

// The program's own name is argv[0], whatever it is: only the arguments after it are options.
TEST(CommandLine, TheProgramsOwnNameIsNeverAnOption) {
  for (const char *name : {"--version", "--help", "-h", "/?"}) {
    SCOPED_TRACE(name);
    const char *alone[] = {name};
    EXPECT_EQ(ReadArguments(1, alone, kPosix), Request::Dialogue);
    EXPECT_EQ(ReadArguments(1, alone, kWindows), Request::Dialogue);
    // The same name followed by a real option shows that reading starts at index 1 and does not
    // stop at the name.
    const char *with_version[] = {name, "--version"};
    EXPECT_EQ(ReadArguments(2, with_version, kPosix), Request::Version);
  }
}

// Splits at `line_end`, failing on a CR or LF anywhere else and on text after the last end.
std::vector<std::string> Lines(const std::string &text, const std::string &line_end) {
  // With "\r\n" as the end, "a\r\n\r\n" gives "a" and "": the ends are found at 1 and 3, and start
  // finishes at 5, the text's size. For "a\r\nb" start stops at 3 while the size is 4, so the last
  // check fails. An empty text passes and gives no lines, so a caller must not take front() or
  // back() unchecked.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(line_end, start)) != std::string::npos;
       start = end + line_end.size()) {
    lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << lines.back();
  }
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

TEST(CommandLine, HelpIsPlainAsciiInTheSystemsLineEndsAndReadsNothing) {
  for (const Conventions *conventions : {&kPosix, &kWindows}) {
    SCOPED_TRACE(conventions == &kPosix ? "POSIX" : "Windows");
    FakePlatform platform;
    // Input is there to be had, so the zero counts at the end show that help leaves it alone, not
    // that there was none.
    platform.input = "12 18\r\n0 0\r\n";
    EXPECT_EQ(Answer(Request::Help, platform, *conventions), 0);
    const std::string help = platform.Output();
    const std::vector<std::string> lines = Lines(help, std::string(conventions->line_end));
    // An assertion, not an expectation, because front() and back() below need a line to exist.
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "Usage: gcd [--help | -h | --version]");
    EXPECT_EQ(lines.back(), "Full description: " + std::string(conventions->manual));
    for (const std::string &line : lines) {
      EXPECT_LE(line.size(), 80u) << line;
      for (const char c : line)
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
    }
    for (const char *word :
         {"standard input", "0 0", "end of the input", "Exit status: 0", "; 1 when", "--version"})
      EXPECT_NE(help.find(word), std::string::npos) << word;
    // Compares two truths: "/?" must be mentioned where it asks for help and must be absent where
    // it does not.
    EXPECT_EQ(help.find("/?") != std::string::npos, conventions->slash_question_asks_for_help);
    EXPECT_EQ(platform.input_handle_requests, 0);
    EXPECT_EQ(platform.read_calls, 0);
  }
}

// The columns a line takes at a terminal, or 0 when it is not whole Shift_JIS characters: every
// byte from 0x80 a lead byte with its trail byte, no half-width kana.
std::size_t ShiftJisColumns(const std::string &line) {
  // A character below 0x80 adds one column. A two-byte one adds two, one here and one in the
  // loop's step, so 'a' followed by 0x82 0xA0 gives 3. An empty line gives 0 as well, which the
  // caller has to tell apart from a malformed one.
  std::size_t columns = 0;
  for (std::size_t at = 0; at < line.size(); ++at, ++columns) {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte < 0x80)
      continue;
    // A lead byte at the end of the line gets 0 as its trail, which the range check below then
    // rejects.
    const auto trail = at + 1 < line.size() ? static_cast<unsigned char>(line[at + 1]) : 0;
    if (!platform::IsShiftJisLeadByte(byte) || trail < 0x40 || trail == 0x7F || trail > 0xFC)
      return 0;
    ++at;
    ++columns;
  }
  return columns;
}

// The number of blocks between empty lines.
std::size_t Paragraphs(const std::vector<std::string> &lines) {
  // One empty line parts two blocks, so "a", "", "b" gives 2. Two empty lines in a row would count
  // one block more.
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "")) + 1;
}

// The Japanese usage has the English one's paragraphs, options and columns, in Shift_JIS for the
// platform to show in the reader's character set.
TEST(CommandLine, HelpForAJapaneseReaderIsShiftJisInTheEnglishOnesShape) {
  for (const Conventions *conventions : {&kPosix, &kWindows}) {
    SCOPED_TRACE(conventions == &kPosix ? "POSIX" : "Windows");
    const std::string line_end(conventions->line_end);
    FakePlatform english;
    ASSERT_EQ(Answer(Request::Help, english, *conventions), 0);
    FakePlatform japanese;
    japanese.user_reads_japanese = true;
    japanese.input = "12 18\r\n0 0\r\n";
    ASSERT_EQ(Answer(Request::Help, japanese, *conventions), 0);
    EXPECT_EQ(japanese.writes_for_reader, 1);
    EXPECT_EQ(japanese.read_calls, 0);
    const std::vector<std::string> english_lines = Lines(english.Output(), line_end);
    const std::vector<std::string> lines = Lines(japanese.Output(), line_end);
    EXPECT_EQ(Paragraphs(lines), Paragraphs(english_lines));
    bool some_japanese = false;
    for (const std::string &line : lines) {
      SCOPED_TRACE(line);
      // Adding line.empty() turns the 0 of an empty line into 1, so only a malformed line fails
      // here.
      EXPECT_GT(ShiftJisColumns(line) + line.empty(), 0u) << "not Shift_JIS";
      EXPECT_LE(ShiftJisColumns(line), 80u);
      some_japanese = some_japanese || std::any_of(line.begin(), line.end(), [](char c) {
                        return static_cast<unsigned char>(c) >= 0x80;
                      });
    }
    // The option lines keep their left column, options included.
    for (const std::string &option : english_lines) {
      if (option.rfind("  -", 0) == 0) {
        // The search starts at 3, past the indent and the dash, and finds the gap before the
        // description. The column keeps that gap: "  -h  Text" gives "  -h  ", so a longer option
        // with the same beginning does not match.
        const std::string column = option.substr(0, option.find("  ", 3) + 2);
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string &line) { return line.rfind(column, 0) == 0; }),
            1)
            << column;
      }
    }
    // Without this, the English usage would pass the shape checks above, since plain ASCII is
    // counted as valid too.
    EXPECT_TRUE(some_japanese);
    EXPECT_NE(lines.front().find("gcd [--help | -h | --version]"), std::string::npos);
    EXPECT_NE(lines.back().find(conventions->manual_in_japanese), std::string::npos);
  }
}

// The platform is asked about the whole Japanese usage, every character that the reader would
// see, and answers for that text alone: a reader who lacks one of them gets the English usage.
TEST(CommandLine, TheWholeJapaneseUsageIsWhatThePlatformIsAskedAbout) {
  for (const Conventions *conventions : {&kPosix, &kWindows}) {
    SCOPED_TRACE(conventions == &kPosix ? "POSIX" : "Windows");
    FakePlatform japanese;
    japanese.user_reads_japanese = true;
    ASSERT_EQ(Answer(Request::Help, japanese, *conventions), 0);
    EXPECT_EQ(japanese.japanese_text_asked, japanese.Output());
    FakePlatform english;
    ASSERT_EQ(Answer(Request::Help, english, *conventions), 0);
    // The reader who gets English was still asked about the full Japanese text, line ends
    // included, identical to what the other reader was shown.
    EXPECT_EQ(english.japanese_text_asked, japanese.Output());
    EXPECT_EQ(english.Output().rfind("Usage: ", 0), 0u);
  }
}

TEST(CommandLine, OnlyTheHelpIsTextForTheReader) {
  for (const bool japanese : {false, true}) {
    FakePlatform help;
    help.user_reads_japanese = japanese;
    EXPECT_EQ(Answer(Request::Help, help, kPosix), 0);
    EXPECT_EQ(help.writes_for_reader, 1);
    FakePlatform version;
    version.user_reads_japanese = japanese;
    EXPECT_EQ(Answer(Request::Version, version, kPosix), 0);
    EXPECT_EQ(version.writes_for_reader, 0);
    EXPECT_EQ(version.Output(), "gcd " GCD_VERSION "\n");
  }
}

TEST(CommandLine, VersionIsTheProjectsVersionOnOneLine) {
  for (const Conventions *conventions : {&kPosix, &kWindows}) {
    FakePlatform platform;
    EXPECT_EQ(Answer(Request::Version, platform, *conventions), 0);
    EXPECT_EQ(platform.Output(), "gcd " GCD_VERSION + std::string(conventions->line_end));
    // The text and its line end go out in a single write.
    EXPECT_EQ(platform.writes.size(), 1u);
    EXPECT_EQ(platform.input_handle_requests, 0);
  }
}

TEST(CommandLine, AnOutputThatCannotBeHadOrWrittenGivesStatus1) {
  // Both requests must report failure in two ways: with no output to be had, no write is even
  // tried; with writes that fail, nothing arrives.
  for (const Request request : {Request::Help, Request::Version}) {
    FakePlatform unavailable;
    unavailable.output_available = false;
    EXPECT_EQ(Answer(request, unavailable, kPosix), 1);
    EXPECT_EQ(unavailable.write_calls, 0);
    FakePlatform failing;
    failing.all_writes_fail = true;
    EXPECT_EQ(Answer(request, failing, kPosix), 1);
    EXPECT_EQ(failing.Output(), "");
  }
}

} // namespace
} // namespace gcd::command_line
