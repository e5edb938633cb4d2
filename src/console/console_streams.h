// console_streams.h - the two standard streams and their shared pending error code.
#pragma once

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/pending_io_error.h"
#include "platform/platform.h"

namespace gcd {

struct ConsoleStreams {
  explicit ConsoleStreams(platform::Platform &platform)
      : pending(platform.ErrorNumbering()), input(platform, pending), output(platform, pending) {}
  ConsoleStreams(const ConsoleStreams &) = delete;
  ConsoleStreams &operator=(const ConsoleStreams &) = delete;

  PendingIoError pending;
  ConsoleInput input;
  ConsoleOutput output;
};

// Binds both streams, closed, to the standard handles: nothing is read, written or obtained.
inline ConsoleStreams BindConsoleStreams(platform::Platform &platform) {
  return ConsoleStreams(platform);
}

// Drops what standard input still buffers, then writes out what standard output does. A failure
// here is left pending and never checked, since nothing can be reported at process end; the
// result says whether every byte was written out.
inline bool CloseConsoleStreams(ConsoleStreams &streams) {
  streams.input.Close();
  return streams.output.Close();
}

} // namespace gcd
