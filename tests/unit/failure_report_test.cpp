// failure_report_test.cpp - the report's bytes: module name, offset and ending.
#include "failure/failure_report.h"

#include "expected_texts.h"
#include "fake_platform.h"
#include "named_failure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>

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

// The module's name and the location's offset from its start, as the platform gives them.
TEST(ComposeFailureReport, NamesModuleAndOffset) {
  struct Case {
    const char *name;
    void (*place)(FakePlatform &); // where the platform says the program lies
    std::variant<EInOutError, EIntOverflow> failure;
    std::uintptr_t location;
    std::string class_name, module, offset, message_and_ending;
  };
  const auto default_place = [](FakePlatform &) {};
  const auto no_module = [](FakePlatform &platform) {
    platform.module_found = false;
    platform.program_path = "/opt/tools/gcd-1";
  };
  const Case cases[] = {
      {"offset from the module's start",
       [](FakePlatform &platform) {
         platform.module_base = 0x55550000;
         platform.module_path = "/usr/local/bin/gcd";
       },
       EInOutError(IoErrorMessage(106).View(), 106, 0x5555ABCD), 0x5555ABCD, "EInOutError", "gcd",
       "0000ABCD", expected::kNotANumber + "."},
      {"code outside the table", default_place,
       EInOutError(IoErrorMessage(104).View(), 104, 0x401000), 0x401000, "EInOutError", "gcd",
       "00001000", expected::OtherIoError(104) + "."},
      // Without a module the report names the program and counts from 0x1000.
      {"no module", no_module, EIntOverflow("m", 0x2345), 0x2345, "EIntOverflow", "gcd-1",
       "00001345", "m."},
      {"no module, location 0", no_module, EIntOverflow("m", 0x2345), 0, "EIntOverflow", "gcd-1",
       "00000000", "m."},
      // Without a path (no /proc to read it from, say) the report is still whole, with an empty
      // name.
      {"no path", [](FakePlatform &platform) { platform.module_path = ""; },
       EIntOverflow("m", 0x4011B2), 0x4011B2, "EIntOverflow", "", "000011B2", "m."},
      // The name of a module under folders of any length, not a piece of a folder.
      {"path of 406 bytes",
       [](FakePlatform &platform) {
         platform.module_path = "/" + std::string(200, 'f') + "/" + std::string(200, 'g') + "/gcd";
       },
       EIntOverflow("m", 0x401000), 0x401000, "EIntOverflow", "gcd", "00001000", "m."},
      {"program path of 406 bytes",
       [](FakePlatform &platform) {
         platform.module_found = false;
         platform.program_path = "/" + std::string(200, 'f') + "/" + std::string(200, 'g') + "/gcd";
       },
       EIntOverflow("m", 0x2345), 0x2345, "EIntOverflow", "gcd", "00001345", "m."},
      {"Shift_JIS second byte 5C is no separator",
       [](FakePlatform &platform) {
         platform.separator = '\\';
         platform.module_path = "C:\\Tools\\\x83\x5C\x83\x74\x83\x67.exe"; // C:\Tools\ソフト.exe
       },
       EIntOverflow("m", 0x13EDCBA), 0x13EDCBA, "EIntOverflow", "\x83\x5C\x83\x74\x83\x67.exe",
       "00FEDCBA", "m."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform; // module_base 0x400000
    c.place(platform);
    const std::string report =
        std::visit([&](const Exception &failure) { return Compose(failure, c.location, platform); },
                   c.failure);
    EXPECT_EQ(report, Composed(c.class_name, c.module, c.offset, c.message_and_ending));
  }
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

TEST(ComposeFailureReport, CutAtTheBufferKeepingTheNul) {
  FakePlatform platform;
  const testing::NamedFailure failure(std::string(2000, 'x'), "m", 0x400000);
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
