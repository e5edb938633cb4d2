// program_path_test.cpp - the program's own path as the report names it, where the system holds
// back what the program asks of it (no /proc, no conversion tables), and punctuation in the
// program's name.
#include "expected_texts.h"
#include "output_match.h"
#include "program_copies.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace gcd::e2e {
namespace {

using namespace expected;

// Hides /proc from the program: it cannot read its own path there.
const char *const kHideProc = "mount -t tmpfs none /proc";
// Hides the C library's conversion modules, wherever this system keeps them.
const char *const kHideConversionTables =
    "for tables in /usr/lib/*/gconv /usr/lib/gconv /usr/lib64/gconv; do"
    " if [ -d \"$tables\" ]; then mount -t tmpfs none \"$tables\" || exit 1; fi; done";

// Whether this process may make a mount namespace of its own (root may, as in CI).
bool CanUnshareMounts() { return std::system("unshare -m true >/dev/null 2>&1") == 0; }

// `program` started in a mount namespace of its own after `mounts`, a shell command that changes
// what it sees of the file system.
std::vector<std::string> InMountNamespace(const std::string &mounts,
                                          const std::filesystem::path &program) {
  std::vector<std::string> command = {"/usr/bin/unshare",         "-m", "/bin/sh", "-c",
                                      mounts + " && exec \"$@\"", "sh"};
  for (const std::string &part : ProgramCommand(program.string()))
    command.push_back(part);
  return command;
}

// The whole output of a run that fails on its first token, the report naming `module`.
std::string NotANumberRun(const std::string &module) {
  return kBanner + kPrompt + Report("EInOutError", module, kOffsetMark, kNotANumber);
}

// Where the system holds back what the program asks of it, each row in a mount namespace of its
// own: the report is whole, and names what the program could still find of its own name.
TEST(ProgramPath, WhatTheSystemHoldsBackTheReportDoesWithout) {
  if (!RunsNatively())
    GTEST_SKIP() << "the emulator, not the program, would go without what is held back";
  if (!CanUnshareMounts())
    GTEST_SKIP() << "needs a mount namespace (root)";
  const testing::ProgramCopies copies("e2e-held-back");
  const struct {
    const char *name;
    const char *mounts;
    std::string copy; // the copy of the program to run, UTF-8; empty for the built program
    std::string module;
    bool needs_proc; // AddressSanitizer's runtime cannot start without /proc
  } rows[] = {
      // Without /proc the program cannot find its own path: the report names no module.
      {"no /proc", kHideProc, "", "", true},
      // Without the tables only ASCII is certain: each other character of the name is one '?',
      // and the ASCII is kept as it is. 数/gcd数x: a kanji folder and a name with one.
      {"no conversion tables", kHideConversionTables, "\xE6\x95\xB0/gcd\xE6\x95\xB0x", "gcd?x",
       false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
#ifdef GCD_SANITIZERS
    if (row.needs_proc)
      continue;
#endif
    const std::filesystem::path program =
        row.copy.empty() ? std::filesystem::path(GCD_BINARY) : copies.Copy(row.copy);
    const RunResult result = RunGcd("abc\r\n", Input::File, Output::File,
                                    {.command = InMountNamespace(row.mounts, program)});
    EXPECT_TRUE(MatchesOutput(NotANumberRun(row.module), result.output));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.errors, "");
  }
}

// Japanese punctuation and full-width signs in the program's own name, each one character of
// Shift_JIS: 「a」、 an ideographic space, ￥ and ￣.
TEST(ProgramPath, JapanesePunctuationInTheProgramsName) {
  const testing::ProgramCopies copies("e2e-punctuation");
  const std::filesystem::path program =
      copies.Copy("\xE3\x80\x8C"
                  "a\xE3\x80\x8D\xE3\x80\x81\xE3\x80\x80\xEF\xBF\xA5\xEF\xBF\xA3");
  const RunResult result =
      RunGcd("abc\r\n", Input::File, Output::File, {.command = ProgramCommand(program.string())});
  EXPECT_TRUE(MatchesOutput(NotANumberRun("\x81\x75"
                                          "a\x81\x76\x81\x41\x81\x40\x81\x8F\x81\x50"),
                            result.output));
  EXPECT_EQ(result.exit_status, 1);
}

} // namespace
} // namespace gcd::e2e
