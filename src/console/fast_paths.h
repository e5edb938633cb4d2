// fast_paths.h - whether the streams take their fast paths.
//
// Each fast path stands beside the plain rule it speeds up and gives the same bytes, codes and
// calls of the platform. A second build of the core with GCD_PLAIN_RULES takes the plain rule
// everywhere; the differential test holds the two builds against each other.
#pragma once

namespace gcd {

#ifdef GCD_PLAIN_RULES
inline constexpr bool kFastPaths = false;
#else
inline constexpr bool kFastPaths = true;
#endif

} // namespace gcd
