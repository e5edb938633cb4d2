// run_program.cpp - the top-level failure handling around the dialogue.
#include "failure/run_program.h"

#include "console/console_streams.h"
#include "dialogue/dialogue.h"
#include "failure/exit_sequence.h"
#include "failure/failure_report.h"

namespace gcd {

// Runs the dialogue on streams bound outside the try block, so that the handler can still write
// its report through them.
void RunProgram(platform::Platform &platform) {
  ConsoleStreams console = BindConsoleStreams(platform);
  try {
    RunDialogue(console);
  } catch (const Exception &failure) {
    // Offered before the report, since the system may keep the failure, and then no report is
    // written.
    platform.OfferUnhandledFailure(failure.Location());
    ReportFailure(failure, console, platform);
  }
  EndRun(console, platform, 0);
}

} // namespace gcd
