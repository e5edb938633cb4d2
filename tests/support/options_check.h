// options_check.h - --help, --version and other arguments on the built program, shared by the
// Linux and the wine suites.
#pragma once

#include "expected_texts.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gcd::e2e {

inline RunResult RunWithArguments(const std::vector<std::string> &arguments,
                                  Input input = Input::Pipe) {
  std::vector<std::string> command = ProgramCommand();
  command.insert(command.end(), arguments.begin(), arguments.end());
  // An English reader's locale, whatever the tests run under: the usage is then English.
  return RunGcd("12 18\r\n0 0\r\n", input, Output::Pipe,
                {.command = command, .environment = {"LC_ALL=en_US.UTF-8"}});
}

// The options answer in the system's line ends without reading; any other argument leaves the
// dialogue's bytes as they are without arguments.
inline void ExpectOptionsAnswerAndOtherArgumentsKeepTheDialogue(const std::string &line_end,
                                                                bool slash_question_is_help) {
  const RunResult version = RunWithArguments({"--version"});
  EXPECT_EQ(version.output, "gcd " GCD_VERSION + line_end);
  EXPECT_EQ(version.exit_status, 0);

  const RunResult help = RunWithArguments({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  ASSERT_EQ(help.output.rfind("Usage: gcd ", 0), 0u) << help.output;
  EXPECT_EQ(help.output.substr(help.output.size() - line_end.size()), line_end);
  // Every LF is the end of a line in the system's own form.
  std::size_t line_feeds = 0, line_ends = 0;
  for (std::size_t at = help.output.find('\n'); at != std::string::npos;
       at = help.output.find('\n', at + 1))
    ++line_feeds;
  for (std::size_t at = help.output.find(line_end); at != std::string::npos;
       at = help.output.find(line_end, at + 1))
    ++line_ends;
  EXPECT_EQ(line_ends, line_feeds);
  EXPECT_EQ(help.output.find(line_end == "\n" ? "\r" : "\r\r"), std::string::npos);
  EXPECT_EQ(RunWithArguments({"-h"}).output, help.output);
  // Nothing is read: a directory as standard input, whose read fails, makes no report.
  const RunResult directory_input = RunWithArguments({"--version"}, Input::Directory);
  EXPECT_EQ(directory_input.output, version.output);
  EXPECT_EQ(directory_input.exit_status, 0);

  const std::string dialogue = expected::kBanner + expected::kPrompt +
                               expected::ResultLines("12", "18", "6") + expected::kPrompt;
  EXPECT_EQ(RunWithArguments({}).output, dialogue);
  std::vector<std::vector<std::string>> others = {{"12", "18"}, {"-v"}, {"--helpx", "-"}};
  if (slash_question_is_help)
    EXPECT_EQ(RunWithArguments({"/?"}).output, help.output);
  else
    others.push_back({"/?"});
  for (const std::vector<std::string> &arguments : others) {
    const RunResult run = RunWithArguments(arguments);
    EXPECT_EQ(run.output, dialogue) << arguments.front();
    EXPECT_EQ(run.exit_status, 0);
  }
}

} // namespace gcd::e2e
