// failure_handling.h - the one handler that a raised failure goes to, in place of an exception.
//
// A failure is never caught where it is raised: the raise hands it to the handler that the run
// installed, which ends the run and never comes back. There is one thread, so one handler at a
// time.
#pragma once

#include "errors/errors.h"

namespace gcd {

class FailureHandler {
public:
  // Ends the run for `failure`; it must not return to the raise.
  virtual void Handle(const Exception &failure) = 0;

protected:
  ~FailureHandler() = default;
};

// Puts `handler` in place of any handler installed before it.
void InstallFailureHandling(FailureHandler &handler);
// Leaves no handler in place: a failure raised after this aborts the process.
void TakeDownFailureHandling();
// The handler in place, or nullptr.
FailureHandler *InstalledFailureHandler();

// Hands `failure` to the handler in place. Without one, or should the handler return, the
// process aborts: the code after a failed check must never run.
[[noreturn]] void RaiseFailure(const Exception &failure);

} // namespace gcd
