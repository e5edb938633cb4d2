// shell_line_test.cpp - the shell line that a failed end-to-end check prints, run by sh: it must
// make the same run as the runner did.
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace gcd::e2e {
namespace {

// A scratch folder, removed with everything in it.
class ScratchFolder {
public:
  ScratchFolder() {
    // mkdtemp overwrites the six X's in place with a unique suffix, so the template has to be a
    // writable string, and the finished name is read back from it.
    std::string name = (std::filesystem::temp_directory_path() / "gcd-shell-line-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr)
      ADD_FAILURE() << "mkdtemp";
    m_path = name;
  }
  ~ScratchFolder() { std::filesystem::remove_all(m_path); }
  const std::filesystem::path &Path() const { return m_path; }

private:
  std::filesystem::path m_path;
};

std::string Contents(const std::filesystem::path &file) {
  // Binary mode keeps CR LF and every other byte as written, for an exact comparison.
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string EveryByte() {
  std::string bytes;
  // The counter is an int because a char could not reach 256 to end the loop.
  for (int value = 0; value < 256; ++value)
    bytes += static_cast<char>(value);
  return bytes;
}

TEST(ShellLine, MakesTheSameRunAsTheRunner) {
  // 200 lines of 7 bytes make 1400 bytes of input.
  std::string pairs;
  for (int pair = 0; pair < 200; ++pair)
    pairs += "12 18\r\n";
  const struct {
    const char *name;
    std::string input;
    Input input_kind;
    RunOptions options;
  } cases[] = {
      {"quotes, percent and backslash through a pipe", "12 18\n6 '%\\\r\n", Input::Pipe, {}},
      {"every byte in a file", "1 2\r\n" + EveryByte(), Input::File, {}},
      {"one pair over and over, under a size limit", pairs, Input::File, {.file_size_limit = 1000}},
      {"a closed input", "", Input::Closed, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = RunGcd(c.input, c.input_kind, Output::File, c.options);
    const std::string line = ShellLine(c.input, c.input_kind, Output::File, c.options);
    SCOPED_TRACE(line);
    // A new folder for each case, so an output file left by an earlier one cannot pass for this
    // one's.
    const ScratchFolder folder;
    // sh takes the argument after the command string as $0, so the folder's path needs no quoting
    // inside the line. Standard input is the null device: the line itself has to supply the case's
    // input.
    const RunResult by_hand =
        RunGcd("", Input::DevNull, Output::File,
               {.command = {"/bin/sh", "-c", "cd \"$0\" && " + line, folder.Path().string()}});
    EXPECT_EQ(Contents(folder.Path() / "output"), run.output);
    EXPECT_EQ(by_hand.exit_status, run.exit_status);
    // Complaints of the shell itself, such as a syntax error from bad quoting, would show here.
    EXPECT_EQ(by_hand.errors, "");
  }
}

} // namespace
} // namespace gcd::e2e
