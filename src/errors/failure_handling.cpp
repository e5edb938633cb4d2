// failure_handling.cpp - the handler in place, and the raise that hands a failure to it.
#include "errors/failure_handling.h"

#include <cstdlib>

namespace gcd {
namespace {

FailureHandler *installed_handler = nullptr;

} // namespace

void InstallFailureHandling(FailureHandler &handler) { installed_handler = &handler; }

void TakeDownFailureHandling() { installed_handler = nullptr; }

FailureHandler *InstalledFailureHandler() { return installed_handler; }

void RaiseFailure(const Exception &failure) {
  if (installed_handler != nullptr)
    installed_handler->Handle(failure);
  std::abort();
}

} // namespace gcd
