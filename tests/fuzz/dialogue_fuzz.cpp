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

#include <charconv>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace gcd::fuzz {
namespace {

using namespace expected;

struct Expectation {
  std::string output; // with "########" for the report's offset
  int status = 0;
};

// The result lines cut around their three numbers, once, so that each pair appends the pieces
// and its numbers instead of building strings of its own; allocating is most of a pair's cost
// in the sanitizer build.
struct ResultPieces {
  std::string before_m, before_n, before_divisor, after_divisor;
};

const ResultPieces &Pieces() {
  static const ResultPieces pieces = [] {
    const std::string whole = ResultLines("\x01", "\x02", "\x03");
    const std::size_t m = whole.find('\x01'), n = whole.find('\x02'), divisor = whole.find('\x03');
    return ResultPieces{whole.substr(0, m), whole.substr(m + 1, n - m - 1),
                        whole.substr(n + 1, divisor - n - 1), whole.substr(divisor + 1)};
  }();
  return pieces;
}

[[GCD_MODEL]] void AppendNumber(std::string &out, std::int64_t value) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end.ptr);
}

[[GCD_MODEL]] Expectation Expect(const std::string &input, bool lone_lf_ends_line) {
  const ResultPieces &pieces = Pieces();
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
    expected.output += pieces.before_m;
    AppendNumber(expected.output, statement.m);
    expected.output += pieces.before_n;
    AppendNumber(expected.output, statement.n);
    expected.output += pieces.before_divisor;
    AppendNumber(expected.output, divisor);
    expected.output += pieces.after_divisor;
  }
}

// Whether the output is the expected one, with any eight upper-case hexadecimal digits where
// the expected one has "########".
[[GCD_MODEL]] bool Matches(const std::string &expected, const std::string &actual) {
  const std::size_t mark = expected.find("########");
  if (mark == std::string::npos || actual.size() < mark + 8)
    return actual == expected;
  for (std::size_t index = mark; index < mark + 8; ++index) {
    const char c = actual[index];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
      return false;
  }
  return actual.size() == expected.size() && actual.compare(0, mark, expected, 0, mark) == 0 &&
         actual.compare(mark + 8, std::string::npos, expected, mark + 8) == 0;
}

// The output in one string and the size of each write, instead of a string per write. No
// write fails here, so nothing else of the fake platform's writing is needed.
class DialoguePlatform : public ChunkedPlatform {
public:
  using ChunkedPlatform::ChunkedPlatform;

  int Write(platform::Handle, const unsigned char *bytes, std::size_t count) override {
    ++write_calls;
    output.append(reinterpret_cast<const char *>(bytes), count);
    write_sizes.push_back(count);
    return 0;
  }

  std::string output;
  std::vector<std::size_t> write_sizes;
};

} // namespace
} // namespace gcd::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace gcd;
  fuzz::FuzzInput choices(data, size);
  fuzz::DialoguePlatform platform(choices, fuzz::Failures::None);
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
  if (status != expected.status || !fuzz::Matches(expected.output, platform.output))
    std::abort();
  for (std::size_t block = 0; block < platform.write_sizes.size(); ++block) {
    const std::size_t bytes = platform.write_sizes[block];
    const bool last = block + 1 == platform.write_sizes.size();
    if (bytes == 0 || bytes > 128 || (!console && !last && bytes != 128))
      std::abort();
  }
  return 0;
}
