// differential_main.cpp - whole runs over the fake platform, each held against the reference
// models of tests/fuzz/reference.h: the read statements' (ReferenceReader, told where the reads
// failed), the output's blocks (ReferenceOutput) and, written here from the rules, the dialogue
// that drives them. Each run must give the model's exit status, the very bytes of each write
// that succeeded, the model's number of writes, and the least reads that 128-byte chunks allow.
//
// The runs: the end-to-end table's inputs and generated ones, with reads cut at 128, 1 and 7
// bytes, to a file and to a console; each without failures, with every single and every double
// failing write, and with every failing read. Then numbers and long tokens at every offset of a
// 128-byte read, with every single failing write and every failing read.
#include "cases.h"
#include "expected_texts.h"
#include "failure/run_program.h"
#include "fake_platform.h"
#include "reference.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gcd {
namespace {

using testing::FakePlatform;

// Error numbers that no row of the messages names, whoever's numbers they are.
constexpr int kReadError = 1005;
constexpr int kWriteError = 1028;

struct Setting {
  std::size_t chunk;
  bool console;
};

struct Outcome {
  int status = -1;
  int read_calls = 0;
  int write_calls = 0;
  std::vector<std::string> writes;
};

// The fake platform, which also records where each failed read was asked for (the offset of the
// input that it would have delivered) and where the failure offered to the system was raised.
class RecordingPlatform : public FakePlatform {
public:
  platform::ReadResult Read(platform::Handle handle, unsigned char *into,
                            std::size_t capacity) override {
    const platform::ReadResult result = FakePlatform::Read(handle, into, capacity);
    if (result.outcome == platform::ReadOutcome::Failed)
      failed_reads.push_back({delivered, result.error});
    else
      delivered += result.bytes;
    return result;
  }
  void OfferUnhandledFailure(std::uintptr_t location) override {
    failure_location = location;
    FakePlatform::OfferUnhandledFailure(location);
  }

  std::size_t delivered = 0;
  std::vector<fuzz::ReadFailure> failed_reads;
  std::uintptr_t failure_location = 0;
};

Outcome Run(const std::string &input, const Setting &setting, const std::set<int> &failing_writes,
            const std::set<int> &failing_reads, RecordingPlatform &platform) {
  platform.input = input;
  platform.max_chunk = setting.chunk;
  platform.output_type =
      setting.console ? platform::FileType::CharacterDevice : platform::FileType::FileOrPipe;
  platform.failing_writes = failing_writes;
  platform.failing_reads = failing_reads;
  platform.read_error = kReadError;
  platform.write_error = kWriteError;
  Outcome outcome;
  if (const testing::RunEnd end = testing::RunUntilItEnds([&] { RunProgram(platform); });
      end.way == testing::RunEnd::Way::Exited)
    outcome.status = end.status;
  outcome.read_calls = platform.read_calls;
  outcome.write_calls = platform.write_calls;
  outcome.writes = platform.writes;
  return outcome;
}

// The pieces of the dialogue's write statements, from the expected texts.
struct Texts {
  std::string title, guide, line_end = "\r\n", prompt, and_text, gcd_is, end_text;
};

const Texts &DialogueTexts() {
  static const Texts texts = [] {
    using namespace expected;
    Texts cut;
    cut.title = kTitle;
    cut.guide = kGuideLine.substr(0, kGuideLine.size() - 2);
    cut.prompt = kPrompt;
    const std::string whole = ResultLines("\x01", "\x02", "\x03");
    const std::size_t m = whole.find('\x01'), n = whole.find('\x02'), divisor = whole.find('\x03');
    cut.and_text = whole.substr(m + 1, n - m - 1);
    cut.gcd_is = whole.substr(n + 1, divisor - n - 1);
    cut.end_text = whole.substr(divisor + 1, whole.size() - divisor - 5); // less two CR LF
    return cut;
  }();
  return texts;
}

std::string Offset(std::uint32_t offset) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(offset));
  return digits;
}

// The run as the rules have it, over the models: the same input, chunks, failing writes and the
// reads that failed where the actual run asked for them; the report's offset is the actual
// failure's, which no model can know.
Outcome Expect(const std::string &input, const Setting &setting,
               const std::set<int> &failing_writes, const RecordingPlatform &actual) {
  const Texts &texts = DialogueTexts();
  fuzz::ReferenceOutput output(setting.console, failing_writes, kWriteError);
  fuzz::ReferenceReader reader(input, actual.failed_reads);
  // Each statement's pieces, its end, and its check: the code it leaves, 0 when none.
  const auto statement = [&](std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces)
      output.Piece(piece);
    output.EndStatement();
    return output.TakeCode();
  };
  std::string failure_class, message;
  const auto io_failure = [&](std::int32_t code) {
    failure_class = "EInOutError";
    message = code == 106 ? expected::kNotANumber : expected::OtherIoError(code);
  };
  const auto run = [&] {
    for (const auto &pieces : {std::initializer_list<std::string_view>{texts.title, texts.line_end},
                               {texts.guide, texts.line_end},
                               {texts.line_end},
                               {texts.prompt}})
      if (const std::int32_t code = statement(pieces); code != 0)
        return io_failure(code);
    for (;;) {
      const fuzz::ReferenceStatement read = reader.Next();
      if (read.code != 0)
        return io_failure(read.code);
      if (read.m == 0 && read.n == 0)
        return;
      constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
      if (read.n == kMin || read.m == kMin) {
        failure_class = "EIntOverflow";
        message = expected::kIntOverflow;
        return;
      }
      const std::string divisor =
          std::to_string(std::gcd(std::int64_t{read.m}, std::int64_t{read.n}));
      const std::string m = std::to_string(read.m), n = std::to_string(read.n);
      for (const auto &pieces :
           {std::initializer_list<std::string_view>{m, texts.and_text, n, texts.gcd_is, divisor,
                                                    texts.end_text, texts.line_end},
            {texts.line_end},
            {texts.prompt}})
        if (const std::int32_t code = statement(pieces); code != 0)
          return io_failure(code);
    }
  };
  run();
  Outcome outcome;
  outcome.status = 0;
  if (!failure_class.empty()) {
    const std::string report = expected::Report(
        failure_class, "gcd",
        Offset(static_cast<std::uint32_t>(actual.failure_location - actual.module_base)), message);
    statement({std::string_view(report).substr(0, report.size() - 2), texts.line_end});
    outcome.status = 1;
  }
  if (!output.Close())
    outcome.status = 1;
  outcome.writes = output.Writes();
  outcome.write_calls = output.Calls();
  // Each read is asked for only once a byte is needed that the earlier ones did not deliver: up
  // to the furthest byte looked at, and one read more that finds the end, unless a 0x1A stopped
  // the input before it. Every failed read is asked for again.
  const std::size_t looked_at = reader.LookedAt();
  const std::size_t marker = input.find('\x1A');
  const std::size_t size = marker == std::string::npos ? input.size() : marker;
  std::size_t reads = 0;
  if (looked_at != 0 && (looked_at <= size || marker != std::string::npos))
    reads = (looked_at - 1) / setting.chunk + 1;
  else if (looked_at != 0)
    reads = (size + setting.chunk - 1) / setting.chunk + 1;
  outcome.read_calls = static_cast<int>(reads + actual.failed_reads.size());
  return outcome;
}

std::string Shown(const std::string &bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\')
      shown += c;
    else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

std::string Described(const Outcome &outcome) {
  std::string text = "status " + std::to_string(outcome.status) + ", " +
                     std::to_string(outcome.read_calls) + " reads, " +
                     std::to_string(outcome.write_calls) + " writes:";
  for (const std::string &block : outcome.writes)
    text += " [" + Shown(block) + "]";
  return text;
}

// Pairs in every form the grammar knows and some it refuses, with every kind of line end.
std::vector<std::string> GeneratedInputs() {
  std::mt19937 random(20261218);
  const auto pick = [&](std::size_t count) { return random() % count; };
  // Valid numbers never end a run; -2147483647 and -1000000000 are the longest numbers a result
  // line holds. Ten digits at and next to both limits, zero-led tokens up to 32 bytes, and
  // hexadecimal of up to eight digits and behind zeros.
  const std::vector<std::string> valid = {"0",
                                          "7",
                                          "-12",
                                          "+300",
                                          "123456789",
                                          "-987654321",
                                          "1234567890",
                                          "2147483647",
                                          "-2147483647",
                                          "-1000000000",
                                          "2147483646",
                                          "-2147483646",
                                          "+2147483647",
                                          "999999999",
                                          "1000000000",
                                          "0000000042",
                                          "00000000042",
                                          "-0000000007",
                                          "$1F",
                                          "0xFFFFFFFF",
                                          "0x7FFFFFFF",
                                          "$80000001",
                                          "X0",
                                          "x000000001",
                                          "0Xabcdef12",
                                          "$fFfFfFfF",
                                          "0000000000042",
                                          "x7fffffff",
                                          std::string(31, '0') + "9",
                                          "$" + std::string(22, '0') + "7FFFFFFF"};
  // These end a run with a report.
  const std::vector<std::string> invalid = {"-2147483648", "2147483648",
                                            "-2147483649", "21474836470",
                                            "$100000000",  "0x",
                                            "$g1",         "12a",
                                            "-",           std::string(33, '9'),
                                            "\x82\x50",    std::string(32, '0') + "1"};
  const std::vector<std::string> gaps = {" ", "  ", "\t", "\r\n", "\n", "\r"};
  std::vector<std::string> inputs;
  for (int input = 0; input < 100; ++input) {
    std::string text;
    const std::size_t pairs = 1 + pick(12);
    for (std::size_t pair = 0; pair < pairs; ++pair) {
      // Mostly valid numbers, so that runs go on for a while before a failure ends them.
      const auto number = [&] {
        return pick(8) != 0 ? valid[pick(valid.size())] : invalid[pick(invalid.size())];
      };
      text += number() + gaps[pick(3)] + number() + gaps[3 + pick(3)];
    }
    if (pick(4) == 0)
      text += "\x1A"
              "5 5\r\n";
    inputs.push_back(text);
  }
  return inputs;
}

// Numbers and tokens that the end of a read may cut, each at every offset of the first 128-byte
// read, so that its end cuts them at every byte: at the limits, zero-led, hexadecimal, and runs
// of 32 and 33 bytes and longer, which must be carried into the next read or found too long.
std::vector<std::string> OffsetInputs() {
  const std::vector<std::string> numbers = {"2147483647",
                                            "-2147483648",
                                            "2147483648",
                                            "-2147483647",
                                            "1000000000",
                                            "00000000042",
                                            "0000000042",
                                            "123456789",
                                            "$7fffffff",
                                            "0XFFFFFFFF",
                                            "x80000000",
                                            "0x00000000a",
                                            std::string(30, '0') + "42",
                                            std::string(31, '0') + "42",
                                            "-" + std::string(30, '0') + "9",
                                            "0x" + std::string(29, '0') + "F",
                                            std::string(40, '7')};
  std::vector<std::string> inputs;
  for (const std::string &number : numbers)
    for (std::size_t offset = 0; offset < 128; ++offset) {
      std::string input(offset, ' ');
      input.append(number).append(" ").append(number).append("\r\n5 0\r\n");
      inputs.push_back(input);
    }
  return inputs;
}

} // namespace
} // namespace gcd

int main() {
  using namespace gcd;
  std::vector<std::string> inputs;
  for (const e2e::Case &c : e2e::kCases)
    inputs.push_back(c.input);
  for (const std::string &input : GeneratedInputs())
    inputs.push_back(input);
  const std::vector<std::string> offset_inputs = OffsetInputs();

  std::size_t runs = 0, differing = 0;
  const auto check = [&](const std::string &input, const Setting &setting,
                         const std::set<int> &writes, const std::set<int> &reads) {
    RecordingPlatform platform;
    Outcome actual = Run(input, setting, writes, reads, platform);
    const Outcome expected = Expect(input, setting, writes, platform);
    ++runs;
    if (actual.status == expected.status && actual.read_calls == expected.read_calls &&
        actual.write_calls == expected.write_calls && actual.writes == expected.writes)
      return actual;
    if (++differing <= 10) {
      std::string faults;
      for (const int write : writes)
        faults += " write " + std::to_string(write);
      for (const int read : reads)
        faults += " read " + std::to_string(read);
      std::printf("input \"%s\", chunk %zu, %s%s\n  run:   %s\n  model: %s\n", Shown(input).c_str(),
                  setting.chunk, setting.console ? "console" : "file", faults.c_str(),
                  Described(actual).c_str(), Described(expected).c_str());
    }
    return actual;
  };
  // Each input with and without failures; every pair of failing writes as well with `doubles`.
  const auto run_all = [&](const std::string &text, std::initializer_list<std::size_t> chunks,
                           bool doubles) {
    for (const std::size_t chunk : chunks)
      for (const bool console : {false, true}) {
        const Setting setting{chunk, console};
        const Outcome clean = check(text, setting, {}, {});
        for (int first = 1; first <= clean.write_calls; ++first) {
          check(text, setting, {first}, {});
          for (int second = first + 1; doubles && second <= clean.write_calls; ++second)
            check(text, setting, {first, second}, {});
        }
        for (int read = 1; read <= clean.read_calls; ++read)
          check(text, setting, {}, {read});
      }
  };
  for (const std::string &input : inputs)
    run_all(input, {128, 1, 7}, true);
  // Reads of 1 and 7 bytes cut these at every byte already: 128 is the read that needs offsets.
  for (const std::string &input : offset_inputs)
    run_all(input, {128}, false);
  std::printf("%zu runs over %zu inputs, %zu differing from the models\n", runs,
              inputs.size() + offset_inputs.size(), differing);
  return differing == 0 ? 0 : 1;
}
