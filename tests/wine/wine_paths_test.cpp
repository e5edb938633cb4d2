// wine_paths_test.cpp - the Windows program's module name, whole, from paths of 260 characters
// and more, and from a path whose Shift_JIS form passes 261 bytes while its characters do not.
#include "expected_texts.h"
#include "output_match.h"
#include "program_copies.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gcd::e2e {
namespace {

using namespace expected;
namespace fs = std::filesystem;

// One character of a path, as Linux names it (UTF-8) and as the report shows it (Shift_JIS).
struct PathCharacter {
  std::string utf8;
  std::string shift_jis;
};

// A path built a character at a time in both forms; '/' is the separator, a backslash on the
// Windows side. The Linux form is relative to the copies' folder, which the Windows form starts
// with.
class TwoFormPath {
public:
  explicit TwoFormPath(const testing::ProgramCopies &copies) {
    for (const char c : "Z:" + copies.Root().string() + "/") {
      m_shift_jis += c == '/' ? '\\' : c;
      m_ends.push_back(m_shift_jis.size());
    }
  }
  void Add(const PathCharacter &character, std::size_t count = 1) {
    for (std::size_t index = 0; index < count; ++index) {
      m_utf8 += character.utf8;
      m_shift_jis += character.shift_jis;
      m_ends.push_back(m_shift_jis.size());
    }
  }
  void AddAscii(const std::string &text) {
    for (const char c : text)
      Add({std::string(1, c), std::string(1, c == '/' ? '\\' : c)});
  }
  std::size_t Characters() const { return m_ends.size(); }
  std::size_t Bytes() const { return m_shift_jis.size(); }
  const std::string &RelativeUtf8() const { return m_utf8; }
  // What the report names: the part of the whole Shift_JIS path after its last backslash.
  std::string ModuleName() const { return m_shift_jis.substr(m_shift_jis.rfind('\\') + 1); }

private:
  std::string m_utf8;
  std::string m_shift_jis;
  std::vector<std::size_t> m_ends; // where each character ends in the Shift_JIS form
};

const PathCharacter kKanji{"\xE6\x95\xB0", "\x90\x94"}; // 数

// The module name of a report from the program copied to `path` under `copies`.
std::string ReportedName(const testing::ProgramCopies &copies, const TwoFormPath &path) {
  const fs::path program = copies.Copy(path.RelativeUtf8());
  const RunResult result =
      RunGcd("abc\r\n", Input::File, Output::File,
             {.command = ProgramCommand(program.string()), .environment = {"LC_ALL=ja_JP.UTF-8"}});
  const std::string head = kBanner + kPrompt + ReportHead("EInOutError");
  const std::size_t name_end = result.output.rfind(kReportBeforeOffset);
  EXPECT_EQ(result.output.substr(0, head.size()), head) << result.errors;
  if (name_end == std::string::npos || name_end < head.size())
    return "(no report)";
  return result.output.substr(head.size(), name_end - head.size());
}

// ASCII paths of 259 to 262 characters and one of 300: the name is the file's, however long the
// path is.
TEST(WineModulePaths, AsciiPathsOf260CharactersAndMore) {
  const testing::ProgramCopies copies("wine-long");
  const std::string name = "gcdx.exe";
  for (const std::size_t total : {259u, 260u, 261u, 262u, 300u}) {
    SCOPED_TRACE(std::to_string(total) + " characters");
    TwoFormPath path(copies);
    // Folders of at most 200 f's (a Linux file name has at most 255 bytes), then the name.
    std::size_t folder = total - path.Characters() - 1 - name.size();
    for (std::size_t index = 0; index < folder; ++index)
      path.AddAscii(index % 201 == 200 && index + 1 < folder ? "/" : "f");
    path.AddAscii("/" + name);
    ASSERT_EQ(path.Characters(), total);
    ASSERT_EQ(path.ModuleName(), name);
    EXPECT_EQ(ReportedName(copies, path), name);
  }
}

// A path of under 260 characters whose Shift_JIS form has more than 261 bytes: the name is
// whole, though its end lies past byte 260.
TEST(WineModulePaths, ShiftJisPathOver261Bytes) {
  const testing::ProgramCopies copies("wine-long");
  TwoFormPath path(copies);
  path.Add(kKanji, 80); // 240 bytes of UTF-8: under Linux's 255 for a file name
  path.AddAscii("/");
  path.Add(kKanji, 20);
  path.AddAscii("/");
  path.Add(kKanji, 40);
  path.AddAscii(".exe");
  ASSERT_LT(path.Characters(), 260u);
  ASSERT_GT(path.Bytes(), 261u);
  const std::string expected = path.ModuleName();
  ASSERT_EQ(expected.size(), 84u); // 40 kanji and .exe
  EXPECT_EQ(ReportedName(copies, path), expected);
}

} // namespace
} // namespace gcd::e2e
