// differential_main.cpp - whole runs over the fake platform, one line each: what was written, in
// which blocks, how the run ended and how often it read. Built once with the streams' fast paths
// and once with their plain rules; the two transcripts must be the same.
//
// The runs: the end-to-end table's inputs and generated ones, with reads cut at 128, 1 and 7
// bytes, to a file and to a console; each without failures, with every single and every double
// failing write, and with every failing read. Then long numbers at every offset of a 128-byte
// read, with every single failing write and every failing read.
#include "cases.h"
#include "expected_texts.h"
#include "failure/run_program.h"
#include "fake_platform.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace gcd {
namespace {

using testing::FakePlatform;

struct Setting {
  std::size_t chunk;
  bool console;
};

// 64-bit FNV-1a: a run's whole transcript in one line of the file.
std::uint64_t Hash(const std::string &text) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : text)
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  return hash;
}

struct Outcome {
  std::string transcript;
  int write_calls = 0;
  int read_calls = 0;
};

Outcome Run(const std::string &input, const Setting &setting, const std::set<int> &failing_writes,
            const std::set<int> &failing_reads) {
  FakePlatform platform;
  platform.input = input;
  platform.max_chunk = setting.chunk;
  platform.output_type =
      setting.console ? platform::FileType::CharacterDevice : platform::FileType::FileOrPipe;
  platform.failing_writes = failing_writes;
  platform.failing_reads = failing_reads;
  int status = -1;
  try {
    RunProgram(platform);
  } catch (const testing::ProcessExit &exit) {
    status = exit.status;
  }
  std::string transcript = "status " + std::to_string(status) + " reads " +
                           std::to_string(platform.read_calls) + " blocks";
  for (const std::string &block : platform.writes)
    transcript += " " + std::to_string(block.size());
  transcript += "\n" + expected::WithOffsetMasked(platform.Output());
  return {transcript, platform.write_calls, platform.read_calls};
}

// Pairs in every form the grammar knows and some it refuses, with every kind of line end.
std::vector<std::string> GeneratedInputs() {
  std::mt19937 random(20261218);
  const auto pick = [&](std::size_t count) { return random() % count; };
  // Valid numbers never end a run; -2147483647 and -1000000000 are the longest numbers a result
  // line holds. Ten digits at and next to both limits, zero-led tokens of 10 and 11 bytes and
  // hexadecimal of up to eight digits take fast paths; nine hexadecimal digits take the rule.
  const std::vector<std::string> valid = {
      "0",           "7",          "-12",           "+300",        "123456789",   "-987654321",
      "1234567890",  "2147483647", "-2147483647",   "-1000000000", "2147483646",  "-2147483646",
      "+2147483647", "999999999",  "1000000000",    "0000000042",  "00000000042", "-0000000007",
      "$1F",         "0xFFFFFFFF", "0x7FFFFFFF",    "$80000001",   "X0",          "x000000001",
      "0Xabcdef12",  "$fFfFfFfF",  "0000000000042", "x7fffffff"};
  // These end a run with a report.
  const std::vector<std::string> invalid = {
      "-2147483648", "2147483648", "-2147483649", "21474836470",        "$100000000", "0x",
      "$g1",         "12a",        "-",           std::string(33, '9'), "\x82\x50"};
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

// The numbers that the fast paths carry across a read, or give up on, each at every offset of
// the first 128-byte read, so that its end cuts them at every byte.
std::vector<std::string> OffsetInputs() {
  const std::vector<std::string> numbers = {
      "2147483647", "-2147483648", "2147483648", "-2147483647", "1000000000", "00000000042",
      "0000000042", "123456789",   "$7fffffff",  "0XFFFFFFFF",  "x80000000",  "0x00000000a"};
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

int main(int argc, char **argv) {
  using namespace gcd;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <transcript file>\n", argv[0]);
    return 2;
  }
  std::vector<std::string> inputs;
  for (const e2e::Case &c : e2e::kCases)
    inputs.push_back(c.input);
  for (const std::string &input : GeneratedInputs())
    inputs.push_back(input);

  std::ofstream transcript(argv[1], std::ios::binary);
  std::size_t runs = 0;
  const auto record = [&](std::size_t input, const Setting &setting, const std::string &faults,
                          const Outcome &outcome) {
    transcript << input << " chunk " << setting.chunk << (setting.console ? " console" : " file")
               << faults << ": " << std::hex << Hash(outcome.transcript) << std::dec << "\n";
    ++runs;
  };
  // Each input with and without failures; every pair of failing writes as well with `doubles`.
  const auto run_all = [&](std::size_t input, const std::string &text,
                           std::initializer_list<std::size_t> chunks, bool doubles) {
    for (const std::size_t chunk : chunks)
      for (const bool console : {false, true}) {
        const Setting setting{chunk, console};
        const Outcome clean = Run(text, setting, {}, {});
        record(input, setting, "", clean);
        for (int first = 1; first <= clean.write_calls; ++first) {
          record(input, setting, " write " + std::to_string(first),
                 Run(text, setting, {first}, {}));
          for (int second = first + 1; doubles && second <= clean.write_calls; ++second)
            record(input, setting,
                   " writes " + std::to_string(first) + "," + std::to_string(second),
                   Run(text, setting, {first, second}, {}));
        }
        for (int read = 1; read <= clean.read_calls; ++read)
          record(input, setting, " read " + std::to_string(read), Run(text, setting, {}, {read}));
      }
  };
  for (std::size_t input = 0; input < inputs.size(); ++input)
    run_all(input, inputs[input], {128, 1, 7}, true);
  // Reads of 1 and 7 bytes cut these at every byte already: 128 is the read that needs offsets.
  const std::vector<std::string> offset_inputs = OffsetInputs();
  for (std::size_t input = 0; input < offset_inputs.size(); ++input)
    run_all(inputs.size() + input, offset_inputs[input], {128}, false);
  std::printf("%zu runs over %zu inputs\n", runs, inputs.size() + offset_inputs.size());
  return transcript ? 0 : 1;
}
