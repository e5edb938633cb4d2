// chunked_platform.h - a fake platform for the fuzz targets: input in random chunks of 1 to 128
// bytes, reads that fail at random if asked, and an abort if the stream asks for more input once
// it has been told the input ended or has been handed a chunk that holds 0x1A.
#pragma once

#include "fuzz_input.h"
#include "reference.h"

#include "fake_platform.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace gcd::fuzz {

enum class Failures { None, Random };

class ChunkedPlatform : public testing::FakePlatform {
public:
  ChunkedPlatform(FuzzInput &choices, Failures failures)
      : m_choices(choices), m_with_failures(failures == Failures::Random) {}

  // Out of the fuzzer's coverage, as the model is: it is no part of the program.
  [[GCD_MODEL]] platform::ReadResult Read(platform::Handle, unsigned char *into,
                                          std::size_t capacity) override {
    if (finished)
      std::abort(); // asked again after the end of input, or after a chunk that held 0x1A
    ++read_calls;
    if (m_with_failures && m_choices.Below(4) == 0) {
      failed_reads.push_back({m_offset, 1000 + read_calls});
      return {.outcome = platform::ReadOutcome::Failed, .error = 1000 + read_calls, .bytes = 0};
    }
    const std::size_t wanted = std::min<std::size_t>(1 + m_choices.Below(128), capacity);
    const std::size_t count = std::min(wanted, input.size() - m_offset);
    std::memcpy(into, input.data() + m_offset, count);
    m_offset += count;
    finished = count == 0 || std::memchr(into, 0x1A, count) != nullptr;
    return {.outcome = platform::ReadOutcome::Read, .error = 0, .bytes = count};
  }

  bool finished = false;
  std::vector<ReadFailure> failed_reads; // in the order they happened

private:
  FuzzInput &m_choices;
  bool m_with_failures;
  std::size_t m_offset = 0;
};

} // namespace gcd::fuzz
