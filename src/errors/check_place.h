// check_place.h - each check's place in the failure report: a raising function of its own.
//
// A report names the place of the check that failed, so every check must have one place, and
// no two checks the same. The return address after a check did not hold: inlining copied one
// check into two branches (one check, two places), and the i686 build merged two checks that
// looked alike (two checks, one place). So each check raises through a function of its own,
// kept apart from the optimiser, and that function's address is the place.
//
// Guarded by RunProgram.EachCheckReportsItsOwnPlace (the unit tests, native and under wine) and
// the end-to-end tests that tie each report's offset to its raising function in the program file.
#pragma once

#include <cstdint>

// Not inlined, not cloned, and not merged with a function whose code is alike. clang has no
// noipa, and merges no functions unless asked to.
#if defined(__clang__)
#define GCD_KEEP_APART gnu::noinline
#else
#define GCD_KEEP_APART gnu::noipa
#endif

namespace gcd {

// The raising function of the check named `Check` (any constant of the caller's own): calls
// `Raise` with the check's place, its own address, and `arguments`; Raise makes the failure and
// hands it to the handler in place (failure_handling.h).
template <auto Check, auto Raise, typename... Arguments>
[[noreturn, GCD_KEEP_APART, gnu::cold]] void RaiseAtPlaceOf(Arguments &...arguments) {
  Raise(reinterpret_cast<std::uintptr_t>(&RaiseAtPlaceOf<Check, Raise, Arguments...>),
        arguments...);
}

} // namespace gcd
