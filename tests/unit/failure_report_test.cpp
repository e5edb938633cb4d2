// failure_report_test.cpp - the report's bytes: module name, offset and ending.
#include "failure/failure_report.h"

#include "expected_texts.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace gcd {
namespace {

using testing::FakePlatform;

std::string Compose(const Exception &failure, std::uintptr_t location, FakePlatform &platform) {
  char buffer[kFailureReportSize];
  std::memset(buffer, 0x55, sizeof buffer);
  const std::size_t length =
      ComposeFailureReport(failure, location, platform, buffer, sizeof buffer);
  EXPECT_EQ(buffer[length], '\0');
  EXPECT_EQ(std::strlen(buffer), length);
  return std::string(buffer, length);
}

// The report without WriteLineEnd's CR LF.
std::string Composed(const std::string &class_name, const std::string &module,
                     const std::string &offset, const std::string &message_and_ending) {
  return expected::ReportHead(class_name) + module + expected::kReportBeforeOffset + offset +
         expected::kReportAfterOffset + message_and_ending;
}

TEST(ComposeFailureReport, NamesModuleAndOffsetFromItsStart) {
  FakePlatform platform;
  platform.module_base = 0x55550000;
  platform.module_path = "/usr/local/bin/gcd";
  const EInOutError failure(IoErrorMessage(106), 106, 0x5555ABCD);
  EXPECT_EQ(Compose(failure, failure.Location(), platform),
            Composed("EInOutError", "gcd", "0000ABCD", expected::kNotANumber + "."));
}

TEST(ComposeFailureReport, EndingRule) {
  const std::pair<std::string, std::string> cases[] = {
      {expected::kIntOverflow, expected::kIntOverflow + "."},
      {"done.", "done."},        // already ends with "."
      {"", ""},                  // an empty second line
      {"\x81\x42", "\x81\x42."}, // the Japanese full stop is no "."
      {"a.b", "a.b."},
  };
  FakePlatform platform;
  for (const auto &[message, second_line] : cases) {
    const EIntOverflow failure(message, 0x400010);
    EXPECT_EQ(Compose(failure, failure.Location(), platform),
              Composed("EIntOverflow", "gcd", "00000010", second_line));
  }
}

TEST(ComposeFailureReport, CodeOutsideTheTable) {
  FakePlatform platform;
  const EInOutError failure(IoErrorMessage(104), 104, 0x401000);
  EXPECT_EQ(Compose(failure, failure.Location(), platform),
            Composed("EInOutError", "gcd", "00001000", expected::OtherIoError(104) + "."));
}

TEST(ComposeFailureReport, WithoutAModuleNamesTheProgramAndCountsFrom0x1000) {
  FakePlatform platform;
  platform.module_found = false;
  platform.program_path = "/opt/tools/gcd-1";
  const EIntOverflow failure("m", 0x2345);
  EXPECT_EQ(Compose(failure, 0x2345, platform),
            Composed("EIntOverflow", "gcd-1", "00001345", "m."));
  EXPECT_EQ(Compose(failure, 0, platform), Composed("EIntOverflow", "gcd-1", "00000000", "m."));
}

// Without a path (no /proc to read it from, say) the report is still whole, with an empty name.
TEST(ComposeFailureReport, WithoutAPathTheNameIsEmpty) {
  FakePlatform platform;
  platform.module_path = "";
  const EIntOverflow failure("m", platform.module_base + 0x11B2);
  EXPECT_EQ(Compose(failure, failure.Location(), platform),
            Composed("EIntOverflow", "", "000011B2", "m."));
}

TEST(ComposeFailureReport, ShiftJisSecondByte5CIsNoSeparator) {
  FakePlatform platform;
  platform.separator = '\\';
  platform.module_path = "C:\\Tools\\\x83\x5C\x83\x74\x83\x67.exe"; // C:\Tools\ソフト.exe
  const EIntOverflow failure("m", platform.module_base + 0xFEDCBA);
  EXPECT_EQ(Compose(failure, failure.Location(), platform),
            Composed("EIntOverflow", "\x83\x5C\x83\x74\x83\x67.exe", "00FEDCBA", "m."));
}

TEST(ComposeFailureReport, CutAtTheBufferKeepingTheNul) {
  FakePlatform platform;
  const EInOutError failure(std::string(2000, 'x'), 999, 0x400000);
  char buffer[kFailureReportSize];
  const std::size_t length =
      ComposeFailureReport(failure, 0x400000, platform, buffer, sizeof buffer);
  EXPECT_EQ(length, kFailureReportSize - 1);
  EXPECT_EQ(buffer[length], '\0');
  EXPECT_EQ(buffer[length - 1], 'x');
}

TEST(ModuleName, AfterTheLastSeparator) {
  struct Case {
    std::string path;
    char separator;
    std::string name;
  };
  const Case cases[] = {
      {"/usr/bin/gcd", '/', "gcd"},
      {"gcd", '/', "gcd"}, // no separator: the whole path
      {"", '/', ""},
      {"/usr/bin/", '/', ""},
      {"C:\\bin\\gcd.exe", '\\', "gcd.exe"},
      {"C:\\\x83\x5C\\gcd.exe", '\\', "gcd.exe"}, // ソ is a directory here
      {"\x83\x5C\x83\x74\x83\x67.exe", '\\', "\x83\x5C\x83\x74\x83\x67.exe"},
      {"C:\\a\x83", '\\', "a\x83"}, // a lead byte at the very end
      {"C:\\bin\\gcd.exe", '/', "C:\\bin\\gcd.exe"},
      {"C:\\d\xE0\\gcd.exe", '\\', "d\xE0\\gcd.exe"}, // 0xE0 is a lead byte in Shift_JIS
  };
  for (const Case &c : cases) {
    FakePlatform platform;
    platform.separator = c.separator;
    EXPECT_EQ(ModuleName(c.path, platform), c.name) << c.path;
  }
}

} // namespace
} // namespace gcd
