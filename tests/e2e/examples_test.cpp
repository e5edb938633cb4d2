// examples_test.cpp - every example of the manual page and of the README, run on the program just
// built at a UTF-8 terminal, must show what the page shows, so that the pages cannot drift.
//
// An example is a "$ command" line and the lines shown after it: in the manual page inside a
// .nf/.fi block, in the README inside an indented code block. The word gcd, or ./build/gcd, at
// the start of a command or after a | stands for the built program. A command whose standard
// input is the terminal is typed at: the text after each prompt that the example shows, then
// Ctrl-D at its last, empty prompt.
#include "charsets.h"
#include "expected_texts.h"
#include "locales.h"
#include "run_gcd.h"
#include "terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace gcd::e2e {
namespace {

using expected::utf8::kPrompt;

struct Example {
  std::string where; // the page and line, for the failure message
  std::string command;
  std::vector<std::string> shown;
};

std::vector<std::string> ReadLines(const std::string &path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << "cannot read " << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);)
    lines.push_back(line);
  return lines;
}

// What a terminal shows for each of the page's strings: the page writes the program's texts in
// romaji (.ds), each followed by its Japanese in a comment `.\" ja <name> <text>`.
using Strings = std::map<std::string, std::string>;
Strings PageStrings(const std::vector<std::string> &lines) {
  Strings strings;
  static const std::regex definition(R"(^\.\\" ja ([^ ]+) (.*)$)");
  std::smatch match;
  for (const std::string &line : lines)
    if (std::regex_match(line, match, definition))
      strings.emplace(match[1].str(), match[2].str());
  return strings;
}

// The text that roff shows for a line of an example; fails on an escape it does not know.
std::string Unescaped(const std::string &line, const Strings &strings, const std::string &where) {
  std::string text;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] != '\\') {
      text += line[at];
      continue;
    }
    const char escape = at + 1 < line.size() ? line[++at] : '\0';
    if (escape == '-')
      text += '-';
    else if (escape == 'e')
      text += '\\';
    else if (const std::size_t end = line.find(']', at);
             escape == '*' && end != std::string::npos && line[at + 1] == '[') {
      const auto string = strings.find(line.substr(at + 2, end - at - 2));
      if (string == strings.end())
        ADD_FAILURE() << where << ": no string " << line.substr(at, end - at + 1);
      else
        text += string->second;
      at = end;
    } else if (escape != '&')
      ADD_FAILURE() << where << ": the test does not know the escape \\" << escape;
  }
  return text;
}

// Splits the lines of one block into examples at each "$ " line.
void AddExamples(const std::vector<std::string> &block, const std::string &where,
                 std::vector<Example> &examples) {
  for (const std::string &line : block) {
    if (line.rfind("$ ", 0) == 0)
      examples.push_back({where, line.substr(2), {}});
    else if (!examples.empty() && examples.back().where == where)
      examples.back().shown.push_back(line);
  }
}

std::vector<Example> ManualPageExamples(const std::string &path) {
  std::vector<Example> examples;
  const std::vector<std::string> lines = ReadLines(path);
  const Strings strings = PageStrings(lines);
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (lines[at] != ".nf")
      continue;
    const std::string where = path + ":" + std::to_string(at + 2);
    std::vector<std::string> block;
    for (++at; at < lines.size() && lines[at] != ".fi"; ++at)
      block.push_back(Unescaped(lines[at], strings, where));
    if (!block.empty() && block.front().rfind("$ ", 0) == 0)
      AddExamples(block, where, examples);
  }
  return examples;
}

std::vector<Example> ReadmeExamples(const std::string &path) {
  std::vector<Example> examples;
  const std::vector<std::string> lines = ReadLines(path);
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (lines[at].rfind("    $ ", 0) != 0 || (at > 0 && !lines[at - 1].empty()))
      continue;
    const std::string where = path + ":" + std::to_string(at + 1);
    std::vector<std::string> block;
    // An indented block goes on over empty lines, up to a line that is not indented.
    for (; at < lines.size() && (lines[at].rfind("    ", 0) == 0 || lines[at].empty()); ++at)
      block.push_back(lines[at].empty() ? "" : lines[at].substr(4));
    while (!block.empty() && block.back().empty())
      block.pop_back();
    AddExamples(block, where, examples);
  }
  return examples;
}

// The command that starts the built program, as shell words in single quotes.
std::string ProgramInShellWords() {
  std::string words;
  for (const std::string &word : ProgramCommand())
    words += (words.empty() ? "'" : " '") + word + "'";
  return words;
}

std::string WithTheBuiltProgram(const std::string &command) {
  static const std::regex program("(^|\\| *)(\\./build/)?gcd\\b");
  return std::regex_replace(command, program, "$1" + ProgramInShellWords());
}

bool ReadsTheTerminal(const std::string &command) {
  return command.rfind("gcd", 0) == 0 && command.find_first_of("|<") == std::string::npos;
}

// The lines a terminal shows, without the CRs and the blanks at their ends, and without the empty
// lines at the end.
std::vector<std::string> ShownLines(const std::string &screen) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream stream(screen);
  while (std::getline(stream, line)) {
    line.erase(line.find_last_not_of(" \r") + 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string joined;
  for (const std::string &line : lines)
    joined += line + "\n";
  return joined;
}

// At a terminal of the locale `locale` (its LANG and LOCPATH), C.UTF-8 unless it says otherwise.
void ExpectShowsWhatThePageShows(const Example &example,
                                 const std::vector<std::string> &locale = {"LANG=C.UTF-8"}) {
  SCOPED_TRACE(example.where + ": $ " + example.command);
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "TERM=xterm"};
  environment.insert(environment.end(), locale.begin(), locale.end());
  Terminal terminal({"/bin/sh", "-c", WithTheBuiltProgram(example.command)}, environment);
  if (ReadsTheTerminal(example.command)) {
    const std::string bare_prompt = kPrompt.substr(0, kPrompt.size() - 1);
    int prompts = 0;
    for (const std::string &line : example.shown) {
      if (line.rfind(bare_prompt, 0) != 0)
        continue;
      ASSERT_TRUE(terminal.Shows(kPrompt, ++prompts)) << terminal.Screen();
      terminal.Type(line.size() > kPrompt.size() ? line.substr(kPrompt.size()) + "\r" : "\x04");
    }
  }
  EXPECT_NE(terminal.ExitStatus(), -1) << "still running: " << terminal.Screen();
  std::vector<std::string> shown = example.shown;
  while (!shown.empty() && shown.back().empty())
    shown.pop_back();
  EXPECT_EQ(Joined(ShownLines(terminal.Screen())), Joined(shown));
}

TEST(Examples, ManualPage) {
  const std::vector<Example> examples = ManualPageExamples(GCD_MANUAL_PAGE);
  EXPECT_GE(examples.size(), 1u) << "no example found in " << GCD_MANUAL_PAGE;
  for (const Example &example : examples)
    ExpectShowsWhatThePageShows(example);
}

// The usage that --help prints is the one that the page's OPTIONS show, byte for byte: the page is
// its reference, and a full stop lost or a blank gained at a line's end shows here.
void ExpectHelpAsThePageShowsIt(const std::string &page, const std::vector<std::string> &locale) {
  const std::vector<Example> examples = ManualPageExamples(page);
  const auto help = std::find_if(examples.begin(), examples.end(),
                                 [](const Example &e) { return e.command == "gcd --help"; });
  ASSERT_NE(help, examples.end()) << "no example of gcd --help in " << page;
  std::vector<std::string> command = ProgramCommand();
  command.push_back("--help");
  // The program inherits the caller's environment: its locale variables are emptied first, which
  // the C library takes for unset, so that an LC_ALL of the caller's cannot outrank `locale`.
  std::vector<std::string> environment = {"LC_ALL=", "LC_CTYPE=", "LC_MESSAGES=", "LANG="};
  environment.insert(environment.end(), locale.begin(), locale.end());
  const RunResult run =
      RunGcd("", Input::DevNull, Output::Pipe, {.command = command, .environment = environment});
  EXPECT_EQ(run.output, Joined(help->shown)) << help->where;
}

TEST(Examples, HelpIsTheManualPagesOptions) {
  ExpectHelpAsThePageShowsIt(GCD_MANUAL_PAGE, {"LC_ALL=C"});
}

// The Japanese page's examples and usage, at a Japanese UTF-8 terminal.
std::vector<std::string> JapaneseLocale() {
  return {"LOCPATH=" + testing::LocalesWith("ja_JP.UTF-8").string(), "LANG=ja_JP.UTF-8"};
}

TEST(Examples, JapaneseManualPage) {
  const std::vector<Example> examples = ManualPageExamples(GCD_JAPANESE_MANUAL_PAGE);
  EXPECT_GE(examples.size(), 1u) << "no example found in " << GCD_JAPANESE_MANUAL_PAGE;
  for (const Example &example : examples)
    ExpectShowsWhatThePageShows(example, JapaneseLocale());
}

TEST(Examples, JapaneseHelpIsTheJapaneseManualPagesOptions) {
  ExpectHelpAsThePageShowsIt(GCD_JAPANESE_MANUAL_PAGE, JapaneseLocale());
}

// The Japanese documents are UTF-8 and hold Japanese; their wording is the writers' affair.
TEST(Examples, JapaneseDocumentsAreUtf8) {
  for (const char *document : {GCD_JAPANESE_README, GCD_JAPANESE_MANUAL_PAGE}) {
    std::ifstream file(document, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    EXPECT_TRUE(testing::Decoded(text, "UTF-8")) << document << " is not UTF-8";
    EXPECT_FALSE(testing::IsAscii(text)) << document << " holds no Japanese";
  }
}

// The Windows program's examples run under wine, which this suite leaves to the wine suite.
TEST(Examples, Readme) {
  for (const char *readme : {GCD_README, GCD_JAPANESE_README}) {
    const std::vector<Example> examples = ReadmeExamples(readme);
    EXPECT_GE(examples.size(), 1u) << "no example found in " << readme;
    for (const Example &example : examples)
      if (example.command.find("wine") == std::string::npos)
        ExpectShowsWhatThePageShows(example);
  }
}

} // namespace
} // namespace gcd::e2e
