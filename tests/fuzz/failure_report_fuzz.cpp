// failure_report_fuzz.cpp - ComposeFailureReport with any class name, module path and message.
//
// The report must be NUL-terminated within 1024 bytes, never written beyond them, and equal to
// the pieces put together by hand, cut at 1023 bytes. A failure holds the first 36 bytes of its
// message, so a class name of any length is what reaches the cut.
#include "failure/failure_report.h"
#include "fuzz_input.h"

#include "expected_texts.h"
#include "fake_platform.h"
#include "named_failure.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace gcd::fuzz {
namespace {

// The name that a report gives for `path`: its characters after the last separator that is not
// the second byte of a Shift_JIS character, without a lead byte that ends the path, and of a name
// longer than 260 bytes its last characters that fit in them.
std::string ReportedName(const std::string &path, char separator) {
  std::vector<std::string> characters;
  std::size_t bytes = 0;
  for (std::size_t index = 0; index < path.size();) {
    const auto byte = static_cast<unsigned char>(path[index]);
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    if (lead && index + 1 == path.size())
      break;
    const std::size_t length = lead ? 2 : 1;
    if (!lead && path[index] == separator) {
      characters.clear();
      bytes = 0;
    } else {
      characters.push_back(path.substr(index, length));
      bytes += length;
    }
    index += length;
  }
  std::string name;
  for (const std::string &character : characters) {
    if (bytes <= 260)
      name += character;
    else
      bytes -= character.size();
  }
  return name;
}

std::string Hex8(std::uint32_t value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  for (int index = 7; index >= 0; --index, value >>= 4)
    text[static_cast<std::size_t>(index)] = digits[value & 0xF];
  return text;
}

} // namespace
} // namespace gcd::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace gcd;
  fuzz::FuzzInput choices(data, size);
  const std::string &payload = choices.Payload();
  // A message past what a failure holds, then a path, then a name of all the rest.
  const std::size_t message_length = std::min<std::size_t>(choices.Below(48), payload.size());
  const std::size_t path_length =
      std::min<std::size_t>(choices.Below(600), payload.size() - message_length);
  const std::string message = payload.substr(0, message_length);
  const std::string path = payload.substr(message_length, path_length);
  const std::string name = payload.substr(message_length + path_length);
  const std::string held = message.substr(0, 36);

  testing::FakePlatform platform;
  platform.separator = choices.Below(2) == 0 ? '/' : '\\';
  platform.module_found = choices.Below(2) == 0;
  platform.module_path = path;
  platform.program_path = path;
  const std::uintptr_t location = platform.module_base + choices.Below(0x100000);
  const testing::NamedFailure failure(name, message, location);

  auto buffer = std::make_unique<char[]>(kFailureReportSize); // on the heap, so ASan sees overruns
  const std::size_t length =
      ComposeFailureReport(failure, location, platform, buffer.get(), kFailureReportSize);
  const std::uintptr_t offset =
      platform.module_found ? location - platform.module_base : location - 0x1000;
  const std::string ending = held.empty() || held.back() == '.' ? "" : ".";
  const std::string whole =
      expected::ReportHead(name) + fuzz::ReportedName(path, platform.separator) +
      expected::kReportBeforeOffset + fuzz::Hex8(static_cast<std::uint32_t>(offset)) +
      expected::kReportAfterOffset + held + ending;
  const std::string report = whole.substr(0, kFailureReportSize - 1);
  if (length != report.size() || buffer[length] != '\0' ||
      std::string(buffer.get(), length) != report)
    std::abort();
  return 0;
}
