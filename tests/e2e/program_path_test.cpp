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

// Without /proc the program cannot find its own path: the report names no module, and is whole.
TEST(ProgramPath, WithoutProcTheReportIsWholeAndNamesNoModule) {
  if (!RunsNatively())
    GTEST_SKIP() << "the emulator, not the program, would go without /proc";
#ifdef GCD_SANITIZERS
  GTEST_SKIP() << "AddressSanitizer's runtime cannot start without /proc";
#endif
  if (!CanUnshareMounts())
    GTEST_SKIP() << "needs a mount namespace (root)";
  const RunResult result = RunGcd("abc\r\n", Input::File, Output::File,
                                  {.command = InMountNamespace(kHideProc, GCD_BINARY)});
  EXPECT_TRUE(MatchesOutput(NotANumberRun(""), result.output));
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.errors, "");
}

// Without the tables only ASCII is certain: each other character of the name is one '?', and
// the ASCII is kept as it is.
TEST(ProgramPath, WithoutConversionTablesAsciiIsKept) {
  if (!RunsNatively())
    GTEST_SKIP() << "the emulator hands the program the target's tables of its own";
  if (!CanUnshareMounts())
    GTEST_SKIP() << "needs a mount namespace (root)";
  const testing::ProgramCopies copies("e2e-tables");
  // 数/gcd数x: a kanji folder and a name with one.
  const std::filesystem::path program = copies.Copy("\xE6\x95\xB0/gcd\xE6\x95\xB0x");
  const RunResult result = RunGcd("abc\r\n", Input::File, Output::File,
                                  {.command = InMountNamespace(kHideConversionTables, program)});
  EXPECT_TRUE(MatchesOutput(NotANumberRun("gcd?x"), result.output));
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.errors, "");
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
