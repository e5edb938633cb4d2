// fast_paths.h - whether the streams take their fast paths, and the facts those paths assume.
//
// Each fast path stands beside the plain rule it speeds up and gives the same bytes, codes and
// calls of the platform. A second build of the core with GCD_PLAIN_RULES takes the plain rule
// everywhere; the differential test holds the two builds against each other.
#pragma once

#include <cassert>

namespace gcd {

#ifdef GCD_PLAIN_RULES
inline constexpr bool kFastPaths = false;
#else
inline constexpr bool kFastPaths = true;
#endif

// A fact that the code around it keeps, told to the optimiser so that it can leave out a test;
// a debug build checks it instead, so that a broken fact fails there rather than misbehaving.
inline void Assume(bool fact) {
#ifdef NDEBUG
  if (!fact)
    __builtin_unreachable();
#else
  assert(fact);
#endif
}

} // namespace gcd
