// patience.h - how long a test waits for what a working program does at once: its end, a prompt,
// its last output, a wait in the system that should be over.
//
// Far more than a loaded machine of two cores needs, so that only a program that hangs reaches
// it, and the test still says what it saw. A test program spends it once: after one wait has run
// out (the test program has failed already), every later wait gets a short patience, still more
// than the slowest working run takes under wine, so that a fault that hangs every test reports in
// minutes, not in five minutes a test.
#pragma once

#include <atomic>
#include <chrono>

namespace gcd::testing {

inline constexpr std::chrono::milliseconds kPatience = std::chrono::minutes(5);
inline constexpr std::chrono::milliseconds kPatienceAfterAHang = std::chrono::seconds(30);

namespace internal {
inline std::atomic<bool> patience_spent{false};
} // namespace internal

// The patience for the next wait.
inline std::chrono::milliseconds Patience() {
  return internal::patience_spent ? kPatienceAfterAHang : kPatience;
}

// Tells that a wait has just run out of the patience it was given.
inline void PatienceRanOut() { internal::patience_spent = true; }

} // namespace gcd::testing
