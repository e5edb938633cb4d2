// wine_e2e_test.cpp - the Windows program under wine: the end-to-end table shared with the Linux
// build, the faults that wine reproduces faithfully, module names, the console, and keys typed
// at a console.
#include "cases.h"
#include "charsets.h"
#include "command_line/command_line.h"
#include "expected_texts.h"
#include "fake_platform.h"
#include "options_check.h"
#include "output_match.h"
#include "patience.h"
#include "program_copies.h"
#include "run_gcd.h"
#include "terminal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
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

// What the table expects of gcd.exe: the Linux program's output, with its own module name.
std::string WindowsOutput(const Case &c) { return NamedModule(c.output, "gcd.exe"); }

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

TEST(WineEndToEnd, FileOrPipeGetsOnlyWholeBlocksBeforeTheEnd) {
  ExpectFileOrPipeGetsOnlyWholeBlocksBeforeTheEnd();
}

// The path comes in Shift_JIS whatever the ANSI code page, so the whole report is one encoding.
TEST(WineEndToEnd, ModuleNamesUnderTheAnsiCodePage) {
  const testing::ProgramCopies copies("wine-names");
  const struct {
    const char *code_page;
    std::string relative_path; // UTF-8, as Linux names files
    std::string locale;
    std::string module_name; // in the code page
  } placements[] = {
      // ソフト.exe: its ソ is 83 5C, and that 5C is no backslash.
      {"932", "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88.exe", "LC_ALL=ja_JP.UTF-8",
       "\x83\x5C\x83\x74\x83\x67.exe"},
      // à has no Shift_JIS form: its '?' hides no backslash, as the E0 of 1252 would.
      {"1252", "d\xC3\xA0/gcd.exe", "LC_ALL=C.UTF-8", "gcd.exe"},
      // é is E9 in 1252, a lead byte in Shift_JIS that would swallow the dot after it.
      {"1252", "caf\xC3\xA9.exe", "LC_ALL=C.UTF-8", "caf?.exe"},
  };
  for (const auto &placement : placements) {
    SCOPED_TRACE(placement.code_page);
    const fs::path program = copies.Copy(placement.relative_path);
    const RunResult result =
        RunGcd("abc\r\n", Input::File, Output::File,
               {.command = ProgramCommand(program.string()), .environment = {placement.locale}});
    EXPECT_TRUE(MatchesOutput(
        kBanner + kPrompt + Report("EInOutError", placement.module_name, "########", kNotANumber),
        result.output));
  }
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

// A person at a console: the typist (tests/wine/typist.cpp) starts the program on a windowless
// console of the code pages given, types the steps' keys and shows the screen in Shift_JIS. It
// waits with the tests' patience, and is given the time to say why it gave up.
constexpr int kTypistGaveUp = 3; // a step did not come about, or the program did not end
const std::string kPromptShows = "[m n] ?";

RunResult Typed(const char *input_code_page, const char *output_code_page,
                const std::vector<std::string> &steps) {
  std::vector<std::string> command = ProgramCommand(GCD_WINDOWS_TYPIST);
  command.insert(command.end(), {input_code_page, output_code_page, WindowsPath(GCD_BINARY),
                                 "patience:" + std::to_string(testing::Patience().count())});
  command.insert(command.end(), steps.begin(), steps.end());
  const RunResult result = RunGcd("", Input::File, Output::Pipe,
                                  {.command = command, .more_patience = testing::Patience()});
  if (result.errors.find("typist: ") != std::string::npos &&
      result.errors.find("out of patience") != std::string::npos)
    testing::PatienceRanOut();
  return result;
}

// Whether the typist went through every step and saw the program end: a test stops at the first
// run where it did not, since a console fault that stops one run stops the others alike.
::testing::AssertionResult TypistWentThrough(const RunResult &result) {
  if (!result.timed_out && result.errors.find("typist: ") == std::string::npos)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << (result.timed_out ? "the typist was killed: " : "") << result.errors
         << "the screen: " << ::testing::PrintToString(result.output);
}

// The lines, each ended by Enter, all typed before the program starts or each once its prompt
// shows: a prompt that waits in the buffer never shows, and the typist gives up.
enum class Typing { Beforehand, AtEachPrompt };
std::vector<std::string> Steps(const std::vector<std::string> &lines, Typing typing) {
  std::vector<std::string> steps;
  if (typing == Typing::AtEachPrompt)
    steps.push_back("start");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (typing == Typing::AtEachPrompt)
      steps.push_back("await:" + std::to_string(i + 1) + ":" + kPromptShows);
    steps.push_back("keys:" + lines[i] + "\\r");
  }
  if (typing == Typing::Beforehand)
    steps.push_back("start");
  return steps;
}

// The prompt, and the typed line that the console echoes after it.
std::string Echoed(const std::string &line) { return kPrompt + line + "\r\n"; }

// A report as the screen shows it: the lone LF that ends its first line starts a row too.
std::string OnScreen(const std::string &report) {
  return std::regex_replace(report, std::regex("([^\r])\n"), "$1\r\n");
}

// Whatever the code pages, in and out, the screen shows the Japanese, each pair on the prompt's
// row and its answer on the next.
TEST(WineConsoleTyping, PairsShowTheSameScreenAtEveryCodePage) {
  const std::string screen = kBanner + Echoed("12 18") + ResultLines("12", "18", "6") +
                             Echoed("-4 6") + ResultLines("-4", "6", "2") + Echoed("0 0");
  const struct {
    const char *input, *output;
  } code_pages[] = {{"932", "932"}, {"437", "437"}, {"1252", "1252"},
                    {"932", "437"}, {"437", "932"}, {"1252", "932"}};
  for (const auto &code_page : code_pages)
    for (const Typing typing : {Typing::Beforehand, Typing::AtEachPrompt}) {
      SCOPED_TRACE(
          std::string("input ") + code_page.input + ", output " + code_page.output +
          (typing == Typing::Beforehand ? ", typed beforehand" : ", typed at each prompt"));
      const RunResult result =
          Typed(code_page.input, code_page.output, Steps({"12 18", "-4 6", "0 0"}, typing));
      ASSERT_TRUE(TypistWentThrough(result));
      EXPECT_TRUE(MatchesOutput(screen, result.output));
      EXPECT_EQ(result.exit_status, 0);
      EXPECT_EQ(result.errors, "");
    }
}

// The other ends of a typed run: a report on the screen and status 1, or Ctrl+Z and Enter, the
// end of the input, and status 0.
TEST(WineConsoleTyping, EndingsOfTheInput) {
  const std::string not_a_number =
      OnScreen(Report("EInOutError", "gcd.exe", kOffsetMark, kNotANumber));
  const struct {
    const char *name;
    std::vector<std::string> lines; // each typed once its prompt shows, then Enter
    std::string screen;
    int exit_status;
  } endings[] = {
      {"a bad token", {"abc 5"}, kBanner + Echoed("abc 5") + not_a_number, 1},
      {"a number out of range",
       {"2147483648 1"},
       kBanner + Echoed("2147483648 1") + not_a_number,
       1},
      // １２ １８: at 932 the console hands on their Shift_JIS bytes, which are no digits.
      {"full-width digits",
       {"\xEF\xBC\x91\xEF\xBC\x92 \xEF\xBC\x91\xEF\xBC\x98"},
       kBanner + Echoed("\x82\x50\x82\x51 \x82\x50\x82\x57") + not_a_number,
       1},
      {"Ctrl+Z then Enter after a pair",
       {"12 18", "^Z"},
       kBanner + Echoed("12 18") + ResultLines("12", "18", "6") + Echoed("^Z"),
       0},
      {"Ctrl+Z then Enter", {"^Z"}, kBanner + Echoed("^Z"), 0},
  };
  for (const auto &ending : endings) {
    SCOPED_TRACE(ending.name);
    const RunResult result = Typed("932", "932", Steps(ending.lines, Typing::AtEachPrompt));
    ASSERT_TRUE(TypistWentThrough(result));
    EXPECT_TRUE(MatchesOutput(ending.screen, result.output));
    EXPECT_EQ(result.exit_status, ending.exit_status);
    EXPECT_TRUE(ErrorsFit(result));
  }
}

// A failure, "abc" where a number belongs, reported and offered to the system on each kind of
// handle that standard output can be: a file, a pipe, a console, and a handle of no known type
// (NULL, from a launcher), which takes nothing. On that one the first write statement's check
// fails before any input is read, so the failure is the same whatever the input.
TEST(WineEndToEnd, FailureOnEachKindOfStandardOutput) {
  const std::string report = Report("EInOutError", "gcd.exe", kOffsetMark, kNotANumber);
  const auto unwritten = [](const char *input) {
    return RunGcd("", Input::File, Output::File,
                  {.command = Launched((std::string("pipe:") + input).c_str(), "null")});
  };
  const struct {
    const char *name;
    RunResult result;
    std::string expected_output;
  } runs[] = {
      {"file", RunGcd("abc 5\r\n", Input::File, Output::File), kBanner + kPrompt + report},
      {"pipe", RunGcd("abc 5\r\n", Input::Pipe, Output::Pipe), kBanner + kPrompt + report},
      {"console", Typed("932", "932", Steps({"abc 5"}, Typing::AtEachPrompt)),
       kBanner + Echoed("abc 5") + OnScreen(report)},
      {"no known type, abc 5", unwritten("abc 5"), ""},
      {"no known type, 12 18", unwritten("12 18"), ""},
      {"no known type, 0 0", unwritten("0 0"), ""},
  };
  std::set<std::string> unwritten_places;
  static const std::regex address("at address ([0-9a-f]+) ", std::regex::icase);
  for (const auto &run : runs) {
    SCOPED_TRACE(run.name);
    EXPECT_TRUE(MatchesOutput(run.expected_output, run.result.output));
    EXPECT_EQ(run.result.exit_status, 1);
    EXPECT_TRUE(ErrorsFit(run.result));
    std::smatch match;
    if (run.expected_output.empty() && std::regex_search(run.result.errors, match, address))
      unwritten_places.insert(match[1].str());
  }
  EXPECT_EQ(unwritten_places.size(), 1u) << ::testing::PrintToString(unwritten_places);
}

// No handler of the program's own stands in the way, so Ctrl+C ends it at once. Windows gives
// the status STATUS_CONTROL_C_EXIT, wine 0: the status is not held to either.
TEST(WineConsoleTyping, CtrlCWhileTheProgramWaitsEndsIt) {
  for (const int prompt : {1, 2}) {
    SCOPED_TRACE(prompt);
    std::vector<std::string> steps = {"start"};
    if (prompt == 2)
      steps.push_back("keys:12 18\\r");
    steps.insert(steps.end(), {"await:" + std::to_string(prompt) + ":" + kPromptShows, "keys:^C"});
    const RunResult result = Typed("932", "932", steps);
    ASSERT_TRUE(TypistWentThrough(result));
    const std::string screen =
        kBanner + (prompt == 2 ? Echoed("12 18") + ResultLines("12", "18", "6") : "") + kPrompt;
    EXPECT_TRUE(MatchesOutput(screen, result.output));
    EXPECT_NE(result.exit_status, kTypistGaveUp);
  }
}

// The environment a program under wine needs at a console, in `locale`: a UTF-8 locale that is
// not Japanese gives the console code page 437. TMPDIR too: wine keeps its server's socket under
// it, and a run that does not find the prepared prefix's server goes wrong (the crash debugger
// starts).
std::vector<std::string> ConsoleEnvironment(const std::string &locale) {
  std::vector<std::string> environment = {locale, "TERM=xterm"};
  for (const char *name : {"PATH", "HOME", "TMPDIR", "WINEPREFIX", "WINEDEBUG", "WINEARCH",
                           "WINEDLLOVERRIDES", "LOCPATH"})
    if (const char *value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  return environment;
}

std::vector<std::string> NonJapaneseConsoleEnvironment() {
  return ConsoleEnvironment("LC_ALL=C.UTF-8");
}

// `command` with its standard input from the file `input`, its standard output on the console.
std::vector<std::string> FromFile(const fs::path &input, const std::vector<std::string> &command) {
  std::vector<std::string> from_file = {"/bin/sh", "-c", "exec \"$@\" <\"$0\"", input.string()};
  from_file.insert(from_file.end(), command.begin(), command.end());
  return from_file;
}

// Wine's console draws each write between escape sequences of its own.
std::string WithoutEscapes(const std::string &screen) {
  return std::regex_replace(screen, std::regex("\x1B\\[[0-9;?]*[A-Za-z]"), "");
}

// A console whose code page is not 932 is written as UTF-16, so the terminal behind it shows the
// Japanese and not code page 437's letters. Nothing is typed (wine's console takes the
// terminal's Enter as a control character): the input is empty, and the program ends.
TEST(WineEndToEnd, ConsoleShowsTheJapanese) {
  Terminal terminal(FromFile("/dev/null", ProgramCommand()), NonJapaneseConsoleEnvironment());
  EXPECT_EQ(terminal.ExitStatus(), 0);
  // The prompt without its blank, which wine draws its own way.
  const std::string prompt = utf8::kPrompt.substr(0, utf8::kPrompt.size() - 1);
  EXPECT_TRUE(terminal.Shows(utf8::kTitle)) << ::testing::PrintToString(terminal.Screen());
  EXPECT_TRUE(terminal.Shows(prompt)) << ::testing::PrintToString(terminal.Screen());
}

// The usage in Japanese when the user's interface language is (wine takes it from the locale of
// messages): Shift_JIS into a pipe, the characters themselves at a console of another code page
// (wine takes that from the locale of character types), whole, though it is longer than one
// write to a console takes; English and ASCII otherwise.
TEST(WineEndToEnd, HelpInTheUsersInterfaceLanguage) {
  std::optional<std::string> japanese;
  for (const char *option : {"--help", "-h", "/?"}) {
    SCOPED_TRACE(option);
    std::vector<std::string> command = ProgramCommand();
    command.push_back(option);
    const RunResult in_japanese =
        RunGcd("", Input::DevNull, Output::Pipe,
               {.command = command, .environment = {"LC_ALL=ja_JP.UTF-8"}});
    EXPECT_EQ(in_japanese.exit_status, 0);
    const std::optional<std::string> decoded = testing::Decoded(in_japanese.output, "CP932");
    ASSERT_TRUE(decoded) << ::testing::PrintToString(in_japanese.output);
    EXPECT_FALSE(testing::IsAscii(in_japanese.output));
    EXPECT_NE(in_japanese.output.find("gcd [--help | -h | --version]\r\n"), std::string::npos);
    EXPECT_EQ(japanese.value_or(in_japanese.output), in_japanese.output);
    japanese = in_japanese.output;
    const RunResult in_english =
        RunGcd("", Input::DevNull, Output::Pipe,
               {.command = command, .environment = {"LC_ALL=en_US.UTF-8"}});
    EXPECT_EQ(in_english.output.rfind("Usage: gcd [--help | -h | --version]\r\n", 0), 0u)
        << ::testing::PrintToString(in_english.output);
    EXPECT_TRUE(testing::IsAscii(in_english.output));
  }
  std::vector<std::string> command = ProgramCommand();
  command.push_back("--help");
  std::vector<std::string> environment = ConsoleEnvironment("LC_MESSAGES=ja_JP.UTF-8");
  environment.push_back("LC_CTYPE=C.UTF-8");
  Terminal terminal(command, environment);
  EXPECT_EQ(terminal.ExitStatus(), 0);
  // The terminal turns each LF into CR LF, so the program's CR LF arrives as CR CR LF.
  const auto without_returns = [](std::string text) {
    std::erase(text, '\r');
    return text;
  };
  EXPECT_EQ(without_returns(WithoutEscapes(terminal.Screen())),
            without_returns(testing::Decoded(*japanese, "CP932").value_or("?")))
      << ::testing::PrintToString(terminal.Screen());
}

// gcd.exe's usage, English and Japanese, byte for byte: the command line's own texts, which the
// manual pages hold, on Windows' terms as typed out for the tests (the line ends, /? and where
// the full description is).
TEST(WineEndToEnd, HelpIsTheUsageOnWindowsTermsByteForByte) {
  const command_line::Conventions windows{true, "\r\n", kWindowsManual, kWindowsManualInJapanese};
  for (const bool in_japanese : {false, true}) {
    SCOPED_TRACE(in_japanese ? "Japanese" : "English");
    testing::FakePlatform platform;
    platform.user_reads_japanese = in_japanese;
    ASSERT_EQ(command_line::Answer(command_line::Request::Help, platform, windows), 0);
    std::vector<std::string> command = ProgramCommand();
    command.push_back("--help");
    const RunResult run =
        RunGcd("", Input::DevNull, Output::Pipe,
               {.command = command,
                .environment = {in_japanese ? "LC_ALL=ja_JP.UTF-8" : "LC_ALL=C.UTF-8"}});
    EXPECT_EQ(run.output, platform.Output());
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
  }
}

// A report longer than a block, on a console: with a module name of 63 bytes, the 128-byte block
// ends after the first byte of the message's sixth character, which waits for the next block.
TEST(WineEndToEnd, ConsoleJoinsACharacterSplitByABlock) {
  const testing::ProgramCopies copies("wine-split");
  const fs::path program = copies.Copy(std::string(59, 'a') + ".exe");
  const fs::path input = copies.Root() / "input";
  std::ofstream(input) << "abc\r\n";
  Terminal terminal(FromFile(input, ProgramCommand(program.string())),
                    NonJapaneseConsoleEnvironment());
  EXPECT_EQ(terminal.ExitStatus(), 1);
  const std::string text = WithoutEscapes(terminal.Screen());
  EXPECT_NE(text.find(utf8::kNotANumber + "."), std::string::npos)
      << ::testing::PrintToString(text);
}

// At a console the same names show as the characters they are: a console of code page 932 takes
// the Shift_JIS bytes, another one gets them converted.
TEST(WineEndToEnd, ModuleNamesAtTheConsole) {
  const testing::ProgramCopies copies("wine-console");
  const fs::path input = copies.Root() / "input";
  std::ofstream(input) << "abc\r\n";
  const struct {
    std::string name;   // UTF-8, as Linux names files and the terminal shows them
    const char *locale; // the console's code page follows it
    std::string shown_name;
  } placements[] = {
      {"\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88.exe", "LC_ALL=ja_JP.UTF-8", // ソフト.exe, 932
       "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88.exe"},
      {"caf\xC3\xA9.exe", "LC_ALL=C.UTF-8", "caf?.exe"}, // 437
  };
  for (const auto &placement : placements) {
    SCOPED_TRACE(placement.name);
    const fs::path program = copies.Copy(placement.name);
    Terminal terminal(FromFile(input, ProgramCommand(program.string())),
                      ConsoleEnvironment(placement.locale));
    EXPECT_EQ(terminal.ExitStatus(), 1);
    const std::string text = WithoutEscapes(terminal.Screen());
    // The name and the " の" after it, without the blank that wine may draw its own way.
    const std::string shown = placement.shown_name + utf8::kReportBeforeOffset.substr(
                                                         0, utf8::kReportBeforeOffset.size() - 1);
    EXPECT_NE(text.find(shown), std::string::npos) << ::testing::PrintToString(text);
  }
}

// The last, partial block reaches a file or a pipe only when the streams close; when that write
// fails, the run ends with 1 and nothing is written anywhere.
TEST(WineEndToEnd, FailedWriteOutAtTheEndGivesStatus1) {
  for (const char *input : kInputsOfOneLastBlock) {
    SCOPED_TRACE(::testing::PrintToString(input));
    const RunResult unix_pipe = RunGcd(input, Input::File, Output::PipeReaderGone);
    const RunResult windows_pipe = RunGcd(input, Input::File, Output::File,
                                          {.command = Launched("inherit", "pipe-reader-gone")});
    for (const RunResult &result : {unix_pipe, windows_pipe}) {
      ASSERT_FALSE(result.timed_out);
      EXPECT_EQ(result.output, "");
      EXPECT_EQ(result.exit_status, 1);
      // A pair's answer fills a block before the end, whose failure is reported and offered.
      EXPECT_TRUE(result.errors.empty() || ErrorsFit(result)) << result.errors;
    }
  }
}

// Sets the debugger that wine starts for an unhandled failure, for one test; the prepared
// prefix has none.
class WineDebugger {
public:
  explicit WineDebugger(const std::string &command) { Set(command); }
  ~WineDebugger() { Set(""); }
  WineDebugger(const WineDebugger &) = delete;
  WineDebugger &operator=(const WineDebugger &) = delete;

private:
  static void Set(const std::string &command) {
    const std::string reg =
        std::string(GCD_LAUNCHER) +
        " reg add 'HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug'"
        " /v Debugger /t REG_SZ /d '" +
        command + "' /f </dev/null >/dev/null 2>&1";
    ASSERT_EQ(std::system(reg.c_str()), 0) << reg;
  }
};

// With wine's own debugger set, as in a plain prefix, the system keeps the failure: it gets it
// as the program's own exception, and nothing of the C++ runtime reaches standard error.
TEST(WineEndToEnd, FailureKeptByTheDebuggerIsTheProgramsOwnException) {
  const WineDebugger debugger("winedbg --auto %ld %ld");
  const RunResult result = RunGcd("abc\r\n", Input::File, Output::File);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.output.find(ReportHead("EInOutError")), std::string::npos);
  EXPECT_NE(result.errors.find("Unhandled exception 0xe0474344"), std::string::npos)
      << result.errors;
  // What the system then does, the debugger's text and the status, is the system's business.
  EXPECT_EQ(result.errors.find("terminate called"), std::string::npos) << result.errors;
}

} // namespace
} // namespace gcd::e2e
