// run_end.h - runs a body to its end, as a process of the program ends, and says how it ended.
//
// The program's code has no exceptions, and nothing may be thrown through its frames (ARM's
// unwinder refuses frames built without them), so the fake platform's exit, the failure it leaves
// to the system and the test's own failure handler come back here with longjmp. That is well
// defined because every frame the jump leaves holds only trivially destructible objects: the
// program's frames do (its failures and its streams assert it), and so must each body.
#pragma once

#include "errors/errors.h"
#include "errors/failure_handling.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace gcd::testing {

// A failure that reached the test's handler, as it was raised.
struct RaisedFailure {
  std::string class_name;
  std::string message;
  std::uintptr_t location = 0;
  std::optional<std::int32_t> code; // an EInOutError's
};

struct RunEnd {
  enum class Way {
    Returned,     // the body returned
    Exited,       // the platform was asked to end the process
    LeftToSystem, // the platform kept a failure offered to it
    Raised,       // a failure reached the test's handler: no run had put its own in place
  };
  Way way = Way::Returned;
  int status = -1;                // Exited: the exit status
  bool handling_in_place = false; // Exited: whether a failure handler was still installed
  std::uintptr_t left_at = 0;     // LeftToSystem: the failure's location
  RaisedFailure failure;          // Raised
};

namespace run_end_detail {

struct Landing {
  std::jmp_buf jump;
  RunEnd end;
  bool running = false;
};
inline Landing landing;

[[noreturn]] inline void Land(const char *what) {
  if (!landing.running) {
    std::fprintf(stderr, "%s outside RunUntilItEnds, which alone can take it\n", what);
    std::abort();
  }
  std::longjmp(landing.jump, 1);
}

// Takes what a failure says before the jump leaves the raise, where it lives.
class RaisedHere final : public FailureHandler {
public:
  void Handle(const Exception &failure) override {
    RaisedFailure &raised = landing.end.failure;
    raised.class_name = failure.ClassName();
    raised.message = failure.Message();
    raised.location = failure.Location();
    // Told by its class name, each class's own, so that no test asks for the program's RTTI.
    if (failure.ClassName() == "EInOutError")
      raised.code = static_cast<const EInOutError &>(failure).Code();
    landing.end.way = RunEnd::Way::Raised;
    Land("a raise");
  }
};

} // namespace run_end_detail

// In place of ending the process with `status`.
[[noreturn]] inline void ExitInstead(int status) {
  run_end_detail::landing.end.way = RunEnd::Way::Exited;
  run_end_detail::landing.end.status = status;
  run_end_detail::landing.end.handling_in_place = InstalledFailureHandler() != nullptr;
  run_end_detail::Land("an exit");
}

// In place of the system's own handling of a failure raised at `location`.
[[noreturn]] inline void LeaveToSystemInstead(std::uintptr_t location) {
  run_end_detail::landing.end.way = RunEnd::Way::LeftToSystem;
  run_end_detail::landing.end.left_at = location;
  run_end_detail::Land("a failure left to the system");
}

// Runs `body` under a handler of the test's own, which a run of the program replaces with its
// own handling, until the body returns or the run ends; no handler is left installed after it.
// One at a time: a run inside another's body would land in the outer one.
template <typename Body> RunEnd RunUntilItEnds(const Body &body) {
  using run_end_detail::landing;
  if (landing.running)
    std::abort();
  landing.end = RunEnd{};
  landing.running = true;
  run_end_detail::RaisedHere raised_here;
  InstallFailureHandling(raised_here);
  if (setjmp(landing.jump) == 0)
    body();
  // A failure left to the system leaves the run's own handling installed, on a frame now gone.
  TakeDownFailureHandling();
  landing.running = false;
  return landing.end;
}

} // namespace gcd::testing
