// wine_e2e_test.cpp - the Windows program under wine: the end-to-end table shared with the Linux
// build, the faults that wine reproduces faithfully, module names and the console.
#include "../expected_texts.h"
#include "cases.h"
#include "options_check.h"
#include "output_match.h"
#include "run_gcd.h"
#include "terminal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace gcd::e2e {
namespace {

using namespace expected;
namespace fs = std::filesystem;

// `output` with the module named `name` instead of the Linux program's gcd.
std::string NamedModule(std::string output, const std::string &name) {
  const std::string linux_module = ReportHead("") + "gcd" + kReportBeforeOffset;
  if (const std::size_t at = output.find(linux_module); at != std::string::npos)
    output.replace(at, linux_module.size(), ReportHead("") + name + kReportBeforeOffset);
  return output;
}

// What the table expects of gcd.exe, where only CR ends an input line.
std::string WindowsOutput(const Case &c) {
  return NamedModule(c.output_where_only_cr_ends_lines.empty() ? c.output
                                                               : c.output_where_only_cr_ends_lines,
                     "gcd.exe");
}

// A failure offered to the system makes wine say so in one line of its own on standard error;
// it names the exception's address, the failure's location. Nothing else may be there.
::testing::AssertionResult ErrorsFit(const RunResult &result) {
  if (result.exit_status == 0 && result.errors.empty())
    return ::testing::AssertionSuccess();
  static const std::regex offered("wine: Unhandled exception 0x[0-9a-f]+ in thread [0-9a-f]+ at "
                                  "address ([0-9a-f]{8}) \\(thread [0-9a-f]+\\), starting "
                                  "debugger\\.\\.\\.\n",
                                  std::regex::icase);
  std::smatch match;
  if (result.exit_status == 1 && std::regex_match(result.errors, match, offered)) {
    // The image lies at its preferred base, so the address is that base plus the offset.
    const std::string offset = OffsetOf(result.output);
    if (offset.empty() ||
        std::stoul(match[1].str(), nullptr, 16) == 0x400000 + std::stoul(offset, nullptr, 16))
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "status " << result.exit_status << ", standard error "
                                       << ::testing::PrintToString(result.errors);
}

TEST(WineEndToEnd, TableOverFilesAndPipes) {
  ForEachTableRun([](const Case &c, const RunResult &result) {
    EXPECT_TRUE(MatchesOutput(WindowsOutput(c), result.output));
    EXPECT_TRUE(ErrorsFit(result));
  });
}

TEST(WineEndToEnd, OptionsAnswerInCrLfLinesAndOtherArgumentsKeepTheDialogue) {
  ExpectOptionsAnswerAndOtherArgumentsKeepTheDialogue("\r\n", true);
}

TEST(WineEndToEnd, EachCheckHasItsOwnOffsetTheSameOnEveryRun) {
  ExpectEachCheckHasItsOwnOffsetTheSameOnEveryRun();
}

// The module name is cut from the path by the ANSI code page's own lead bytes.
TEST(WineEndToEnd, ModuleNamesUnderTheAnsiCodePage) {
  const fs::path root = fs::temp_directory_path() / ("gcd-wine-names-" + std::to_string(getpid()));
  const struct {
    const char *code_page;
    std::string relative_path; // UTF-8, as Linux names files
    std::string locale;
    std::string module_name; // in the code page
  } placements[] = {
      // ソフト.exe: its ソ is 83 5C, and that 5C is no backslash.
      {"932", "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88.exe", "LC_ALL=ja_JP.UTF-8",
       "\x83\x5C\x83\x74\x83\x67.exe"},
      // dà: under 1252 the E0 of à is a letter, not a lead byte hiding the backslash after it.
      {"1252", "d\xC3\xA0/gcd.exe", "LC_ALL=C.UTF-8", "gcd.exe"},
  };
  for (const auto &placement : placements) {
    SCOPED_TRACE(placement.code_page);
    const fs::path program = root / placement.relative_path;
    fs::create_directories(program.parent_path());
    fs::copy_file(GCD_BINARY, program, fs::copy_options::overwrite_existing);
    const RunResult result =
        RunGcd("abc\r\n", Input::File, Output::File,
               {.command = ProgramCommand(program.string()), .environment = {placement.locale}});
    EXPECT_TRUE(MatchesOutput(
        kBanner + kPrompt + Report("EInOutError", placement.module_name, "########", kNotANumber),
        result.output));
  }
  fs::remove_all(root);
}

// A Unix path as a Windows program names it: on drive Z:, the root of the Unix tree.
std::string WindowsPath(const std::string &unix_path) {
  std::string path = "Z:" + fs::absolute(unix_path).string();
  for (char &c : path)
    if (c == '/')
      c = '\\';
  return path;
}

std::vector<std::string> Launched(const char *input, const char *output) {
  std::vector<std::string> command = ProgramCommand(GCD_WINDOWS_LAUNCHER);
  command.insert(command.end(), {input, output, WindowsPath(GCD_BINARY)});
  return command;
}

struct Fault {
  const char *name;
  Input input;
  Output output;
  std::vector<std::string> command;
  std::string expected_output;
  int exit_status;
};

TEST(WineEndToEnd, FaultsWineReproduces) {
  const std::string answered = kBanner + kPrompt + ResultLines("12", "18", "6") + kPrompt;
  const Fault faults[] = {
      {"input a directory", Input::Directory, Output::Pipe, ProgramCommand(),
       kBanner + kPrompt + Report("EInOutError", "gcd.exe", "########", OtherIoError(1)), 1},
      {"input /dev/null", Input::DevNull, Output::File, ProgramCommand(), kBanner + kPrompt, 0},
      {"output /dev/full", Input::File, Output::DevFull, ProgramCommand(), "", 1},
      {"NULL input", Input::File, Output::File, Launched("null", "inherit"),
       kBanner + kPrompt + Report("EInOutError", "gcd.exe", "########", OtherIoError(6)), 1},
      {"NULL output", Input::File, Output::File, Launched("inherit", "null"), "", 1},
      {"Windows pipe whose writer has gone", Input::File, Output::File,
       Launched("pipe:12 18", "inherit"), answered, 0},
      {"Windows pipe whose reader has gone", Input::File, Output::File,
       Launched("inherit", "pipe-reader-gone"), "", 1},
  };
  for (const Fault &fault : faults) {
    SCOPED_TRACE(fault.name);
    const RunResult result =
        RunGcd("12 18\r\n", fault.input, fault.output, {.command = fault.command});
    ASSERT_FALSE(result.timed_out);
    EXPECT_TRUE(MatchesOutput(fault.expected_output, result.output));
    EXPECT_EQ(result.exit_status, fault.exit_status);
    EXPECT_TRUE(ErrorsFit(result));
  }
}

// The environment a program under wine needs, in a UTF-8 locale that is not Japanese: its
// console then has code page 437. TMPDIR too: wine keeps its server's socket under it, and a run
// that does not find the prepared prefix's server goes wrong (the crash debugger starts).
std::vector<std::string> NonJapaneseConsoleEnvironment() {
  std::vector<std::string> environment = {"LC_ALL=C.UTF-8", "TERM=xterm"};
  for (const char *name : {"PATH", "HOME", "TMPDIR", "WINEPREFIX", "WINEDEBUG", "WINEARCH",
                           "WINEDLLOVERRIDES", "LOCPATH"})
    if (const char *value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  return environment;
}

// A console whose code page is not 932 is written as UTF-16, so the terminal behind it shows the
// Japanese and not code page 437's letters. Nothing is typed: wine's console takes the
// terminal's Enter as a control character.
TEST(WineEndToEnd, ConsoleShowsTheJapanese) {
  Terminal terminal(ProgramCommand(), NonJapaneseConsoleEnvironment());
  const std::string title = "\xE6\x9C\x80\xE5\xA4\xA7\xE5\x85\xAC\xE7\xB4\x84\xE6\x95\xB0";
  const std::string prompt = // ２つの整数 [m n] ?, without the blank, which wine draws its own way
      "\xEF\xBC\x92\xE3\x81\xA4\xE3\x81\xAE\xE6\x95\xB4\xE6\x95\xB0 [m n] ?";
  EXPECT_TRUE(terminal.Shows(title, 1, 20s)) << ::testing::PrintToString(terminal.Screen());
  EXPECT_TRUE(terminal.Shows(prompt, 1, 20s)) << ::testing::PrintToString(terminal.Screen());
}

// A report longer than a block, on a console: with a module name of 63 bytes, the 128-byte block
// ends after the first byte of the message's sixth character, which waits for the next block.
TEST(WineEndToEnd, ConsoleJoinsACharacterSplitByABlock) {
  const fs::path root = fs::temp_directory_path() / ("gcd-wine-split-" + std::to_string(getpid()));
  fs::create_directories(root);
  const fs::path program = root / (std::string(59, 'a') + ".exe");
  fs::copy_file(GCD_BINARY, program, fs::copy_options::overwrite_existing);
  const fs::path input = root / "input";
  std::ofstream(input) << "abc\r\n";
  // Standard input from the file, standard output on the console.
  std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" <\"$0\"", input.string()};
  for (const std::string &part : ProgramCommand(program.string()))
    command.push_back(part);
  Terminal terminal(command, NonJapaneseConsoleEnvironment());
  const std::string not_a_number = // 入力値が数値ではありません.
      "\xE5\x85\xA5\xE5\x8A\x9B\xE5\x80\xA4\xE3\x81\x8C\xE6\x95\xB0\xE5\x80\xA4\xE3\x81\xA7\xE3"
      "\x81\xAF\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93.";
  EXPECT_EQ(terminal.ExitStatus(), 1);
  // Wine's console draws each write between escape sequences of its own.
  const std::string text =
      std::regex_replace(terminal.Screen(), std::regex("\x1B\\[[0-9;?]*[A-Za-z]"), "");
  EXPECT_NE(text.find(not_a_number), std::string::npos) << ::testing::PrintToString(text);
  fs::remove_all(root);
}

} // namespace
} // namespace gcd::e2e
