// dialogue_fuzz.cpp - whole runs over random chunks, held against the reference model.
//
// Every run must end through the exit sequence: status 0 after 0 0 or the end of input, or
// status 1 after exactly one report. The output must be the banner, then for each pair the
// prompt and its result lines, then a last prompt and perhaps the report, nothing else; to a file
// every block but the last is 128 bytes.
#include "chunked_platform.h"
#include "failure/run_program.h"
#include "reference.h"

#include "expected_texts.h"

#include <cstdlib>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace gcd::fuzz {
namespace {

using namespace expected;

// The result lines cut around their three numbers, once, so that each pair's line is held
// against the output piece by piece instead of being built as a string of its own.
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

// The output the model expects, held against the actual output as the model goes, so that the
// expected output (ten times the input, most of a long run's work) is never built.
class ExpectedOutput {
public:
  explicit ExpectedOutput(std::string_view actual) : m_actual(actual) {}

  // The next bytes must be `text`.
  [[GCD_MODEL]] void Text(std::string_view text) {
    m_same = m_same && m_actual.size() - m_at >= text.size() &&
             m_actual.substr(m_at, text.size()) == text;
    m_at += text.size();
  }
  // Then `value` in decimal, with "-" when negative: the model's own formatting.
  [[GCD_MODEL]] void Number(std::int64_t value) {
    char digits[24];
    char *const end = digits + sizeof digits;
    char *at = end;
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
      *--at = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
      *--at = '-';
    Text(std::string_view(at, static_cast<std::size_t>(end - at)));
  }
  // Whether the output was all of that and then exactly `rest` (a report, or nothing).
  [[GCD_MODEL]] bool EndsWith(const std::string &rest) const;

private:
  std::string_view m_actual;
  std::size_t m_at = 0;
  bool m_same = true;
};

// The model's run, held against the actual one: its output, and the status it returns.
[[GCD_MODEL]] int Expect(const std::string &input, ExpectedOutput &output, std::string &rest) {
  const ResultPieces &pieces = Pieces();
  output.Text(kBanner);
  ReferenceReader reader(input);
  for (;;) {
    output.Text(kPrompt);
    const ReferenceStatement statement = reader.Next();
    if (statement.code != 0) {
      rest = Report("EInOutError", "gcd", "########", kNotANumber);
      return 1;
    }
    if (statement.m == 0 && statement.n == 0)
      return 0;
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    if (statement.m == kMin || statement.n == kMin) {
      rest = Report("EIntOverflow", "gcd", "########", kIntOverflow);
      return 1;
    }
    const std::int64_t divisor = std::gcd(std::int64_t{statement.m}, std::int64_t{statement.n});
    output.Text(pieces.before_m);
    output.Number(statement.m);
    output.Text(pieces.before_n);
    output.Number(statement.n);
    output.Text(pieces.before_divisor);
    output.Number(divisor);
    output.Text(pieces.after_divisor);
  }
}

bool ExpectedOutput::EndsWith(const std::string &rest) const {
  return m_same && m_at <= m_actual.size() &&
         expected::WithOffsetMasked(std::string(m_actual.substr(m_at))) == rest;
}

// The output in one string and the size of each write, instead of a string per write. No
// write fails here, so nothing else of the fake platform's writing is needed.
class DialoguePlatform : public ChunkedPlatform {
public:
  using ChunkedPlatform::ChunkedPlatform;

  [[GCD_MODEL]] int Write(platform::Handle, const unsigned char *bytes,
                          std::size_t count) override {
    ++write_calls;
    output.append(reinterpret_cast<const char *>(bytes), count);
    write_sizes.push_back(count);
    return 0;
  }

  std::string output;
  std::vector<std::size_t> write_sizes;
};

// The run against the model: its status, its whole output and the size of each write.
[[GCD_MODEL]] bool HoldsToTheModel(const DialoguePlatform &platform, int status, bool console) {
  ExpectedOutput output(platform.output);
  std::string rest;
  if (status != Expect(platform.input, output, rest) || !output.EndsWith(rest))
    return false;
  for (std::size_t block = 0; block < platform.write_sizes.size(); ++block) {
    const std::size_t bytes = platform.write_sizes[block];
    const bool last = block + 1 == platform.write_sizes.size();
    if (bytes == 0 || bytes > 128 || (!console && !last && bytes != 128))
      return false;
  }
  return true;
}

} // namespace
} // namespace gcd::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace gcd;
  fuzz::FuzzInput choices(data, size);
  fuzz::DialoguePlatform platform(choices, fuzz::Failures::None);
  platform.input = choices.Payload();
  const bool console = choices.Below(2) == 0;
  platform.output_type =
      console ? platform::FileType::CharacterDevice : platform::FileType::FileOrPipe;
  const testing::RunEnd end = testing::RunUntilItEnds([&] { RunProgram(platform); });
  const int status = end.way == testing::RunEnd::Way::Exited ? end.status : -1;
  if (!fuzz::HoldsToTheModel(platform, status, console))
    std::abort();
  return 0;
}
