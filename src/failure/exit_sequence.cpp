// exit_sequence.cpp - closing the streams and ending the process.
#include "failure/exit_sequence.h"

#include "errors/failure_handling.h"

#include <cstdlib>

namespace gcd {

void EndRun(ConsoleStreams &console, platform::Platform &platform, std::int32_t status) {
  TakeDownFailureHandling();
  // Output to a file or a pipe ends with a partial block written only here: if that write fails,
  // the output is incomplete, and a run that says 0 would report lost data as success.
  const bool written_out = CloseConsoleStreams(console);
  platform.ExitProcess(written_out ? status : 1);
  std::abort(); // a platform whose exit returned would otherwise run on past the end
}

} // namespace gcd
