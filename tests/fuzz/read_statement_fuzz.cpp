// read_statement_fuzz.cpp - read statements over random chunks and failing reads.
//
// The values and the code of every statement must equal the reference model's, whatever the
// chunking and wherever reads fail (the last failure of a statement wins); and nothing may be
// read from the platform once the end of input is reached.
#include "chunked_platform.h"
#include "console/console_input.h"
#include "reference.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace gcd::fuzz {
namespace {

// What decides the next statement's outcome: the stream's own bytes and the platform's calls.
// The pending code is taken at the end of every statement, so it is no part of it.
struct StreamState {
  std::array<unsigned char, sizeof(ConsoleInput)> bytes;
  int read_calls, handle_requests;
  bool operator==(const StreamState &) const = default;
};
static_assert(std::is_trivially_copyable_v<ConsoleInput>);

[[GCD_MODEL]] StreamState StateOf(const ConsoleInput &input, const ChunkedPlatform &platform) {
  StreamState state{{}, platform.read_calls, platform.input_handle_requests};
  std::memcpy(state.bytes.data(), &input, sizeof input);
  return state;
}

// The statements read against the model's. The model is told where the reads failed, which the
// chunking decided as the run went. It too repeats its last statement for good once one takes
// nothing; from there on both sides repeat, so the comparison stops once both do.
[[GCD_MODEL]] bool HoldsToTheModel(const std::vector<ReferenceStatement> &read,
                                   std::size_t statements, const std::string &input,
                                   const ChunkedPlatform &platform) {
  ReferenceReader reference(input, platform.failed_reads);
  for (std::size_t statement = 0; statement < statements; ++statement) {
    const ReferenceStatement &actual = read[std::min(statement, read.size() - 1)];
    const std::size_t progress = reference.Progress();
    const ReferenceStatement expected = reference.Next();
    if (actual.code != expected.code)
      return false;
    if (expected.code == 0 && (actual.m != expected.m || actual.n != expected.n))
      return false;
    if (statement + 1 >= read.size() && reference.Progress() == progress)
      break;
  }
  return true;
}

void CheckAgainstReference(FuzzInput &choices, Failures failures) {
  ChunkedPlatform platform(choices, failures);
  platform.input = choices.Payload();
  PendingIoError pending;
  ConsoleInput input(platform, pending);
  // Every statement takes a byte or meets a failure until the end, so this many reach it.
  const std::size_t statements = 4 * (choices.Payload().size() + 1);
  // A statement that leaves the stream as it found it, without a call to the platform, leaves
  // every later one the same outcome from the same state: the rest are that statement again,
  // so they are checked as copies of it instead of being run.
  std::vector<ReferenceStatement> read;
  // The state is compared only once the stream has been told of the end: before that each
  // statement takes a byte or makes a read, and should one not, the statements simply all run.
  for (std::size_t statement = 0; statement < statements; ++statement) {
    const bool finished = platform.finished;
    const StreamState before = finished ? StateOf(input, platform) : StreamState{};
    ReferenceStatement &actual = read.emplace_back();
    actual.m = input.ReadInteger();
    actual.n = input.ReadInteger();
    input.SkipLine();
    actual.code = pending.Take();
    if (finished && StateOf(input, platform) == before)
      break;
  }
  if (!HoldsToTheModel(read, statements, choices.Payload(), platform))
    std::abort();
}

} // namespace
} // namespace gcd::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  gcd::fuzz::FuzzInput plain(data, size);
  gcd::fuzz::CheckAgainstReference(plain, gcd::fuzz::Failures::None);
  gcd::fuzz::FuzzInput faulty(data, size);
  gcd::fuzz::CheckAgainstReference(faulty, gcd::fuzz::Failures::Random);
  return 0;
}
