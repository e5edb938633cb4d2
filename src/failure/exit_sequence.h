// exit_sequence.h - the one way a run ends, after the pair 0 0 and after a failure alike.
#pragma once

#include "console/console_streams.h"
#include "platform/platform.h"

#include <cstdint>

namespace gcd {

// Takes the failure handling down, closes the streams, which writes out what standard output
// still buffers, and ends the process with `status`, or with 1 when that write-out failed (nothing
// is reported: there is nowhere to say it). Writes no text of its own.
[[noreturn]] void EndRun(ConsoleStreams &console, platform::Platform &platform,
                         std::int32_t status);

} // namespace gcd
