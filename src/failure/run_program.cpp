// run_program.cpp - the top-level failure handling around the dialogue.
#include "failure/run_program.h"

#include "console/console_streams.h"
#include "dialogue/dialogue.h"
#include "errors/failure_handling.h"
#include "failure/exit_sequence.h"
#include "failure/failure_report.h"

#include <type_traits>

namespace gcd {
namespace {

// A run ends inside the handler or the exit sequence and never comes back to RunProgram's frame:
// nothing in it may need a destructor to run.
static_assert(std::is_trivially_destructible_v<ConsoleStreams>);

// Offers a failure to the system, then reports it; the report ends the run. The dialogue has no
// clean-up of its own, so the routines between the raise and here are simply never returned to.
class TopLevelFailureHandling final : public FailureHandler {
public:
  TopLevelFailureHandling(ConsoleStreams &console, platform::Platform &platform)
      : m_console(console), m_platform(platform) {}

  void Handle(const Exception &failure) override {
    m_platform.OfferUnhandledFailure(failure.Location());
    ReportFailure(failure, m_console, m_platform);
  }

private:
  ConsoleStreams &m_console;
  platform::Platform &m_platform;
};

} // namespace

void RunProgram(platform::Platform &platform) {
  ConsoleStreams console = BindConsoleStreams(platform);
  TopLevelFailureHandling handling(console, platform);
  InstallFailureHandling(handling); // until EndRun takes it down
  RunDialogue(console);
  EndRun(console, platform, 0);
}

} // namespace gcd
