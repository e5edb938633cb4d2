// read_statement_fuzz.cpp - read statements over random chunks and failing reads.
//
// Without failures the statements must equal the reference model whatever the chunking. With
// failures each statement must still return, its code must be 106 or the error of a read that
// failed within it, and nothing may be read from the platform once the end of input is reached.
#include "console/console_input.h"
#include "fuzz_input.h"
#include "reference.h"

#include "../unit/fake_platform.h"

#include <cstdlib>

namespace gcd::fuzz {
namespace {

class ChunkedPlatform : public testing::FakePlatform {
public:
  ChunkedPlatform(FuzzInput &choices, bool with_failures)
      : m_choices(choices), m_with_failures(with_failures) {}

  platform::ReadResult Read(platform::Handle, unsigned char *into, std::size_t capacity) override {
    if (finished)
      std::abort(); // asked again after the end of input, or after a chunk that held 0x1A
    ++read_calls;
    if (m_with_failures && m_choices.Below(4) == 0) {
      last_failure = 1000 + read_calls;
      return {.outcome = platform::ReadOutcome::Failed, .bytes = 0, .error = last_failure};
    }
    const std::size_t wanted = std::min<std::size_t>(1 + m_choices.Below(128), capacity);
    const std::size_t count = std::min(wanted, input.size() - m_offset);
    std::memcpy(into, input.data() + m_offset, count);
    m_offset += count;
    finished = count == 0 || std::memchr(into, 0x1A, count) != nullptr;
    return {.outcome = platform::ReadOutcome::Read, .bytes = count, .error = 0};
  }

  bool finished = false;
  int last_failure = 0;

private:
  FuzzInput &m_choices;
  bool m_with_failures;
  std::size_t m_offset = 0;
};

void CheckAgainstReference(FuzzInput &choices) {
  ChunkedPlatform platform(choices, false);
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
  ChunkedPlatform platform(choices, true);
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
