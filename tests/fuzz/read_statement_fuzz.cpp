// read_statement_fuzz.cpp - read statements over random chunks and failing reads.
//
// Without failures the statements must equal the reference model whatever the chunking. With
// failures each statement must still return, its code must be 106 or the error of a read that
// failed within it, and nothing may be read from the platform once the end of input is reached.
#include "chunked_platform.h"
#include "console/console_input.h"
#include "reference.h"

#include <cstdlib>

namespace gcd::fuzz {
namespace {

void CheckAgainstReference(FuzzInput &choices) {
  ChunkedPlatform platform(choices, Failures::None);
  platform.input = choices.Payload();
  PendingIoError pending;
  ConsoleInput input(platform, pending);
  ReferenceReader reference(choices.Payload());
  // Every statement takes at least one byte until the end, so this many reach it.
  for (std::size_t statement = 0; statement <= choices.Payload().size() + 1; ++statement) {
    const std::int32_t m = input.ReadInteger();
    const std::int32_t n = input.ReadInteger();
    input.SkipLine();
    const std::int32_t code = pending.Take();
    const ReferenceStatement expected = reference.Next();
    if (code != (expected.invalid ? kNotANumber : 0))
      std::abort();
    if (!expected.invalid && (m != expected.m || n != expected.n))
      std::abort();
  }
}

void CheckWithFailures(FuzzInput &choices) {
  ChunkedPlatform platform(choices, Failures::Random);
  platform.input = choices.Payload();
  PendingIoError pending;
  ConsoleInput input(platform, pending);
  for (std::size_t statement = 0; statement <= 4 * (choices.Payload().size() + 1); ++statement) {
    const int failures_before = platform.last_failure;
    input.ReadInteger();
    input.ReadInteger();
    input.SkipLine();
    const std::int32_t code = pending.Take();
    const bool failed_here = platform.last_failure != failures_before;
    if (code != 0 && code != kNotANumber && !(failed_here && code == platform.last_failure))
      std::abort();
    if (failed_here && code == 0)
      std::abort();
  }
}

} // namespace
} // namespace gcd::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  gcd::fuzz::FuzzInput plain(data, size);
  gcd::fuzz::CheckAgainstReference(plain);
  gcd::fuzz::FuzzInput faulty(data, size);
  gcd::fuzz::CheckWithFailures(faulty);
  return 0;
}
