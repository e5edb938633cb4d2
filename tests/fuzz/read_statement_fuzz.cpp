// read_statement_fuzz.cpp - read statements over random chunks and failing reads.
//
// The values and the code of every statement must equal the reference model's, under either
// line-end rule, whatever the chunking and wherever reads fail (the last failure of a statement
// wins); and nothing may be read from the platform once the end of input is reached.
#include "chunked_platform.h"
#include "console/console_input.h"
#include "reference.h"

#include <cstdlib>
#include <vector>

namespace gcd::fuzz {
namespace {

void CheckAgainstReference(FuzzInput &choices, Failures failures) {
  ChunkedPlatform platform(choices, failures);
  platform.input = choices.Payload();
  PendingIoError pending;
  ConsoleInput input(platform, pending);
  // Every statement takes a byte or meets a failure until the end, so this many reach it.
  const std::size_t statements = 4 * (choices.Payload().size() + 1);
  std::vector<ReferenceStatement> read;
  for (std::size_t statement = 0; statement < statements; ++statement) {
    ReferenceStatement &actual = read.emplace_back();
    actual.m = input.ReadInteger();
    actual.n = input.ReadInteger();
    input.SkipLine();
    actual.code = pending.Take();
  }
  // The model is told where the reads failed, which the chunking decided as the run went.
  ReferenceReader reference(choices.Payload(), platform.failed_reads);
  for (const ReferenceStatement &actual : read) {
    const ReferenceStatement expected = reference.Next();
    if (actual.code != expected.code)
      std::abort();
    if (expected.code == 0 && (actual.m != expected.m || actual.n != expected.n))
      std::abort();
  }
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
