// run_program.h - the whole run: the dialogue under the top-level failure handling.
#pragma once

#include "platform/platform.h"

namespace gcd {

// Binds the streams, runs the dialogue and ends the process: status 0 after the pair 0 0 or
// the end of input, status 1 after a failure and its report.
[[noreturn]] void RunProgram(platform::Platform &platform);

} // namespace gcd
