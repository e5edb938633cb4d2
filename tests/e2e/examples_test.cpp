// examples_test.cpp - every example of the manual page and of the README, run on the program just
// built at a UTF-8 terminal, must show what the page shows, so that the pages cannot drift.
//
// An example is a "$ command" line and the lines shown after it: in the manual page inside a
// .nf/.fi block, in the README inside an indented code block. The word gcd, or ./build/gcd, at
// the start of a command or after a | stands for the built program. A command whose standard
// input is the terminal is typed at: the text after each prompt that the example shows, then
// Ctrl-D at its last, empty prompt.
#include "run_gcd.h"
#include "terminal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace gcd::e2e {
namespace {

const std::string kPrompt = // ２つの整数 [m n] ? in UTF-8
    "\xEF\xBC\x92\xE3\x81\xA4\xE3\x81\xAE\xE6\x95\xB4\xE6\x95\xB0 [m n] ? ";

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

// The text that roff shows for a line of an example; fails on an escape it does not know.
std::string Unescaped(const std::string &line, const std::string &where) {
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
    else if (escape != '&')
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
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (lines[at] != ".nf")
      continue;
    const std::string where = path + ":" + std::to_string(at + 2);
    std::vector<std::string> block;
    for (++at; at < lines.size() && lines[at] != ".fi"; ++at)
      block.push_back(Unescaped(lines[at], where));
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

void ExpectShowsWhatThePageShows(const Example &example) {
  SCOPED_TRACE(example.where + ": $ " + example.command);
  Terminal terminal({"/bin/sh", "-c", WithTheBuiltProgram(example.command)},
                    {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "TERM=xterm"});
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

// The Windows program's examples run under wine, which this suite leaves to the wine suite.
TEST(Examples, Readme) {
  const std::vector<Example> examples = ReadmeExamples(GCD_README);
  EXPECT_GE(examples.size(), 1u) << "no example found in " << GCD_README;
  for (const Example &example : examples)
    if (example.command.find("wine") == std::string::npos)
      ExpectShowsWhatThePageShows(example);
}

} // namespace
} // namespace gcd::e2e
