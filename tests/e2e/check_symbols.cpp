// check_symbols.cpp - each check's raising function found by its symbol, which this test program
// takes from its own compiler rather than from a spelling of the mangling.
#include "check_offsets.h"
#include "console/pending_io_error.h"
#include "dialogue/dialogue.h"
#include "dialogue/dialogue_checks.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

namespace gcd::e2e {
namespace {

// The symbol of `function`, one of this test program's own, as its compiler named it: dladdr
// reads it back from the test program's exported symbols (it is linked with ENABLE_EXPORTS).
// The built program, made by the same compiler from the same template arguments, names its copy
// alike, whatever mangling that compiler and its C++ library use. Empty, and a failure, if the
// test program does not export it.
template <typename Function> std::string OwnSymbolOf(Function *function) {
  void *const address = reinterpret_cast<void *>(function);
  Dl_info found{};
  if (dladdr(address, &found) == 0 || found.dli_sname == nullptr || found.dli_saddr != address) {
    ADD_FAILURE() << "the test program exports no symbol at " << address;
    return "";
  }
  return found.dli_sname;
}

} // namespace

// The raising functions that CheckIo and CheckedAbs instantiate for these checks in the dialogue.
CheckSymbols OwnCheckSymbols() {
  return {OwnSymbolOf(&RaiseAtPlaceOf<DialogueCheck::Read, RaisePendingIoError, PendingIoError>),
          OwnSymbolOf(&RaiseAtPlaceOf<DialogueCheck::AbsoluteValueOfN, RaiseIntOverflow>),
          OwnSymbolOf(&RaiseAtPlaceOf<DialogueCheck::AbsoluteValueOfM, RaiseIntOverflow>)};
}

} // namespace gcd::e2e
