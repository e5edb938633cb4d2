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

// Each CheckIo below closes one statement; every operation of a statement runs even after an
// earlier one failed, and the statement's check reports the last failure.
void RunDialogue(ConsoleStreams &console) {
  ConsoleOutput &output = console.output;
  ConsoleInput &input = console.input;
  PendingIoError &pending = console.pending;

  output.WriteText(TitleText);
  output.WriteLineEnd();
  CheckIo(pending);
  output.WriteText(GuideText);
  output.WriteLineEnd();
  CheckIo(pending);
  output.WriteLineEnd();
  CheckIo(pending);

  std::int32_t divisor = 0;
  for (;;) {
    output.WriteText(PromptText);
    output.EndWriteStatement();
    CheckIo(pending);

    const std::int32_t m = input.ReadInteger();
    const std::int32_t n = input.ReadInteger();
    input.SkipLine();
    CheckIo(pending);
    if (m == 0 && n == 0)
      return;

    // n first: when both are -2147483648, the failure is n's.
    const std::int32_t abs_n = CheckedAbs(n);
    const std::int32_t abs_m = CheckedAbs(m);
    Gcd(abs_m, abs_n, divisor);

    output.WriteInteger(m);
    output.WriteText(AndText);
    output.WriteInteger(n);
    output.WriteText(GcdIsText);
    output.WriteInteger(divisor);
    output.WriteText(EndText);
    output.WriteLineEnd();
    CheckIo(pending);
    output.WriteLineEnd();
    CheckIo(pending);
  }
}

} // namespace gcd
