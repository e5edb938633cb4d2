// failure_report.cpp - composing the failure report and writing it out.
#include "failure/failure_report.h"

#include "errors/failure_handling.h"
#include "failure/exit_sequence.h"
#include "platform/shift_jis.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace gcd {
namespace {

// The check after the report itself.
enum class ReportCheck { Report };

// A failure of the report's own check: the report itself could not be written, there is nowhere
// left to say so, and reporting again would only fail again. The run still ends as failed.
class EndAsFailed final : public FailureHandler {
public:
  EndAsFailed(ConsoleStreams &console, platform::Platform &platform)
      : m_console(console), m_platform(platform) {}

  void Handle(const Exception &) override { EndRun(m_console, m_platform, 1); }

private:
  ConsoleStreams &m_console;
  platform::Platform &m_platform;
};

// Eight upper-case hexadecimal digits with leading zeros.
std::array<char, 8> FormatOffset(std::uint32_t offset) {
  std::array<char, 8> digits{};
  for (std::size_t index = digits.size(); index-- > 0; offset >>= 4)
    digits[index] = "0123456789ABCDEF"[offset & 0xF];
  return digits;
}

// Copies `pattern` into `buffer`, each % directive replaced by the next of `fields` unchanged.
// Stops when the buffer is full, keeping room for the NUL; returns the length.
std::size_t FillPattern(std::string_view pattern, const std::string_view *fields, char *buffer,
                        std::size_t size) {
  if (size == 0)
    return 0;
  std::size_t length = 0;
  const auto append = [&](std::string_view bytes) {
    const std::size_t taken = std::min(bytes.size(), size - 1 - length);
    std::memcpy(buffer + length, bytes.data(), taken);
    length += taken;
  };
  for (std::size_t index = 0; index < pattern.size(); ++index) {
    if (pattern[index] == '%' && index + 1 < pattern.size()) {
      append(*fields++);
      ++index;
    } else {
      append(pattern.substr(index, 1));
    }
  }
  buffer[length] = '\0';
  return length;
}

struct Placement {
  platform::ModulePath path;
  std::uintptr_t offset = 0;
};

Placement PlaceLocation(std::uintptr_t location, platform::Platform &platform) {
  Placement placement;
  platform::Module module;
  if (platform.FindModule(location, module)) {
    placement.path = module.path;
    placement.offset = location - module.base;
  } else {
    platform.GetProgramPath(placement.path);
    // The report's own rule for a place that no module holds, not a stand-in for a module's base:
    // the program is named and the offset counts from 0x1000, where a program's code begins.
    placement.offset = location == 0 ? 0 : location - 0x1000;
  }
  return placement;
}

} // namespace

std::string_view ModuleName(std::string_view path, const platform::Platform &platform) {
  const auto separator = static_cast<unsigned char>(platform.PathSeparator());
  std::size_t name_start = 0;
  for (std::size_t index = 0; index < path.size();) {
    const unsigned char byte = static_cast<unsigned char>(path[index]);
    if (byte == separator)
      name_start = index + 1;
    index += platform::ShiftJisCharacterLength(byte);
  }
  return path.substr(std::min(name_start, path.size()));
}

std::size_t ComposeFailureReport(const Exception &failure, std::uintptr_t location,
                                 platform::Platform &platform, char *buffer, std::size_t size) {
  const Placement placement = PlaceLocation(location, platform);
  const std::array<char, 8> offset = FormatOffset(static_cast<std::uint32_t>(placement.offset));
  const std::string_view message = failure.Message();
  const std::string_view ending = message.empty() || message.back() == '.' ? "" : ".";
  const std::string_view fields[] = {
      failure.ClassName(),
      ModuleName(placement.path.View(), platform),
      std::string_view(offset.data(), offset.size()),
      message,
      ending,
  };
  return FillPattern(FailureReportPattern, fields, buffer, size);
}

void ReportFailure(const Exception &failure, ConsoleStreams &console,
                   platform::Platform &platform) {
  char report[kFailureReportSize];
  ComposeFailureReport(failure, failure.Location(), platform, report, sizeof report);
  console.output.WriteText(report);
  console.output.WriteLineEnd();
  // A failure here is the report's own, and must not replace it.
  EndAsFailed report_failed(console, platform);
  InstallFailureHandling(report_failed);
  CheckIo<ReportCheck::Report>(console.pending);
  EndRun(console, platform, 1);
}

} // namespace gcd
