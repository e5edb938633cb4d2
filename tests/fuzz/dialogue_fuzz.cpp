// dialogue_fuzz.cpp - whole runs over random chunks, held against the reference model.
//
// Every run must end through the exit sequence: status 0 after 0 0 or the end of input, or
// status 1 after exactly one report. The output must be the banner, then for each pair the
// prompt and its result lines, then a last prompt and perhaps the report, nothing else; to a file
// every block but the last is 128 bytes.
#include "chunked_platform.h"
#include "failure/run_program.h"
#include "reference.h"

#include "../expected_texts.h"

#include <cstdlib>
#include <limits>
#include <numeric>

namespace gcd::fuzz {
namespace {

using namespace expected;

struct Expectation {
  std::string output; // with "########" for the report's offset
  int status = 0;
};

[[GCD_MODEL]] Expectation Expect(const std::string &input, bool lone_lf_ends_line) {
  Expectation expected{kBanner, 0};
  ReferenceReader reader(input, lone_lf_ends_line);
  for (;;) {
    expected.output += kPrompt;
    const ReferenceStatement statement = reader.Next();
    if (statement.code != 0) {
      expected.output += Report("EInOutError", "gcd", "########", kNotANumber);
      expected.status = 1;
      return expected;
    }
    if (statement.m == 0 && statement.n == 0)
      return expected;
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    if (statement.m == kMin || statement.n == kMin) {
      expected.output += Report("EIntOverflow", "gcd", "########", kIntOverflow);
      expected.status = 1;
      return expected;
    }
    const std::int64_t divisor = std::gcd(std::int64_t{statement.m}, std::int64_t{statement.n});
    expected.output += ResultLines(std::to_string(statement.m), std::to_string(statement.n),
                                   std::to_string(divisor));
  }
}

[[GCD_MODEL]] bool Matches(const std::string &expected, std::string actual) {
  const std::size_t mark = expected.find("########");
  if (mark != std::string::npos && actual.size() >= mark + 8) {
    for (std::size_t index = mark; index < mark + 8; ++index) {
      const char c = actual[index];
      if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
        return false;
      actual[index] = '#';
    }
  }
  return actual == expected;
}

} // namespace
} // namespace gcd::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace gcd;
  fuzz::FuzzInput choices(data, size);
  fuzz::ChunkedPlatform platform(choices, fuzz::Failures::None);
  platform.input = choices.Payload();
  platform.lone_lf_ends_line = choices.Below(2) == 0;
  const bool console = choices.Below(2) == 0;
  platform.output_type =
      console ? platform::FileType::CharacterDevice : platform::FileType::FileOrPipe;
  int status = -1;
  try {
    RunProgram(platform);
  } catch (const testing::ProcessExit &exit) {
    status = exit.status;
  }
  const fuzz::Expectation expected = fuzz::Expect(choices.Payload(), platform.lone_lf_ends_line);
  if (status != expected.status || !fuzz::Matches(expected.output, platform.Output()))
    std::abort();
  for (std::size_t block = 0; block < platform.writes.size(); ++block) {
    const std::size_t bytes = platform.writes[block].size();
    const bool last = block + 1 == platform.writes.size();
    if (bytes == 0 || bytes > 128 || (!console && !last && bytes != 128))
      std::abort();
  }
  return 0;
}
