// dialogue.cpp - the program's own behaviour: greet, prompt, read, compute, answer.
#include "dialogue/dialogue.h"

#include "dialogue/gcd.h"
#include "failure/errors.h"

#include <limits>
#include <string>

namespace gcd {

[[gnu::noinline]] std::int32_t CheckedAbs(std::int32_t x) {
  if (x == std::numeric_limits<std::int32_t>::min())
    throw EIntOverflow(std::string(IntOverflowMessage), GCD_CALLER_LOCATION());
  return x < 0 ? -x : x;
}

// A mark of its own right after a check: the report names a check by the point after its call,
// and without the mark the compiler may merge two checks whose code and successors look alike
// (the i686 build merged the result statement's with the guide's), so that they share a place.
// It emits no instruction: an empty piece of assembly that the compiler keeps, tagged with its
// line, so no two marks are alike.
#define GCD_OWN_PLACE() __asm__ __volatile__("" : : "i"(__LINE__))

// Each CheckIo below closes one statement; every operation of a statement runs even after an
// earlier one failed, and the statement's check reports the last failure.
void RunDialogue(ConsoleStreams &console) {
  ConsoleOutput &output = console.output;
  ConsoleInput &input = console.input;
  PendingIoError &pending = console.pending;

  output.WriteText(TitleText);
  output.WriteLineEnd();
  CheckIo(pending);
  GCD_OWN_PLACE();
  output.WriteText(GuideText);
  output.WriteLineEnd();
  CheckIo(pending);
  GCD_OWN_PLACE();
  output.WriteLineEnd();
  CheckIo(pending);
  GCD_OWN_PLACE();

  std::int32_t divisor = 0;
  for (;;) {
    output.WriteText(PromptText);
    output.EndWriteStatement();
    CheckIo(pending);
    GCD_OWN_PLACE();

    const std::int32_t m = input.ReadInteger();
    const std::int32_t n = input.ReadInteger();
    input.SkipLine();
    CheckIo(pending);
    GCD_OWN_PLACE();
    if (m == 0 && n == 0)
      return;

    // n first: when both are -2147483648, the failure is n's.
    const std::int32_t abs_n = CheckedAbs(n);
    GCD_OWN_PLACE();
    const std::int32_t abs_m = CheckedAbs(m);
    GCD_OWN_PLACE();
    Gcd(abs_m, abs_n, divisor);

    output.WriteInteger(m);
    output.WriteText(AndText);
    output.WriteInteger(n);
    output.WriteText(GcdIsText);
    output.WriteInteger(divisor);
    output.WriteText(EndText);
    output.WriteLineEnd();
    CheckIo(pending);
    GCD_OWN_PLACE();
    output.WriteLineEnd();
    CheckIo(pending);
    GCD_OWN_PLACE();
  }
}

} // namespace gcd
