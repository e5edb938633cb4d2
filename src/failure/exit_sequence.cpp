// exit_sequence.cpp - closing the streams and ending the process.
#include "failure/exit_sequence.h"

#include <cstdlib>

namespace gcd {

void EndRun(ConsoleStreams &console, platform::Platform &platform, std::int32_t status) {
  CloseConsoleStreams(console);
  platform.ExitProcess(status);
  std::abort(); // a platform whose exit returned would otherwise run on past the end
}

} // namespace gcd
