// command_line_test.cpp - --help and --version over the fake platform, on both systems' terms.
#include "command_line/command_line.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gcd::command_line {
namespace {

using testing::FakePlatform;

Request Read(std::vector<const char *> arguments, const Conventions &conventions) {
  arguments.insert(arguments.begin(), "gcd");
  return ReadArguments(static_cast<int>(arguments.size()), arguments.data(), conventions);
}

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
    const char *with_version[] = {name, "--version"};
    EXPECT_EQ(ReadArguments(2, with_version, kPosix), Request::Version);
  }
}

// Splits at `line_end`, failing on a CR or LF anywhere else and on text after the last end.
std::vector<std::string> Lines(const std::string &text, const std::string &line_end) {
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
    platform.input = "12 18\r\n0 0\r\n";
    EXPECT_EQ(Answer(Request::Help, platform, *conventions), 0);
    const std::string help = platform.Output();
    const std::vector<std::string> lines = Lines(help, std::string(conventions->line_end));
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "Usage: gcd [--help | --version]");
    EXPECT_EQ(lines.back(), "Full description: " + std::string(conventions->manual));
    for (const std::string &line : lines) {
      EXPECT_LE(line.size(), 80u) << line;
      for (const char c : line)
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
    }
    for (const char *word :
         {"standard input", "0 0", "end of the input", "Exit status: 0", "; 1 when", "--version"})
      EXPECT_NE(help.find(word), std::string::npos) << word;
    EXPECT_EQ(help.find("/?") != std::string::npos, conventions->slash_question_asks_for_help);
    EXPECT_EQ(platform.input_handle_requests, 0);
    EXPECT_EQ(platform.read_calls, 0);
  }
}

TEST(CommandLine, VersionIsTheProjectsVersionOnOneLine) {
  for (const Conventions *conventions : {&kPosix, &kWindows}) {
    FakePlatform platform;
    EXPECT_EQ(Answer(Request::Version, platform, *conventions), 0);
    EXPECT_EQ(platform.Output(), "gcd " GCD_VERSION + std::string(conventions->line_end));
    EXPECT_EQ(platform.writes.size(), 1u);
    EXPECT_EQ(platform.input_handle_requests, 0);
  }
}

TEST(CommandLine, AnOutputThatCannotBeHadOrWrittenGivesStatus1) {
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
