// dialogue.cpp - the program's own behaviour: greet, prompt, read, compute, answer.
#include "dialogue/dialogue.h"

#include "dialogue/dialogue_checks.h"
#include "dialogue/gcd.h"
#include "errors/errors.h"
#include "errors/failure_handling.h"

namespace gcd {

using Check = DialogueCheck;

void RaiseIntOverflow(std::uintptr_t place) {
  RaiseFailure(EIntOverflow(IntOverflowMessage, place));
}

void RunDialogue(ConsoleStreams &console) {
  ConsoleInput &input = console.input;
  ConsoleOutput &output = console.output;
  PendingIoError &pending = console.pending;

  // Each write statement, then its check: no statement after a failed one runs.
  output.WriteLine(TitleText);
  CheckIo<Check::Title>(pending);
  output.WriteLine(GuideText);
  CheckIo<Check::Guide>(pending);
  output.WriteLine();
  CheckIo<Check::EmptyLineAfterGuide>(pending);
  output.WriteStatement(PromptText);
  CheckIo<Check::Prompt>(pending);

  // One divisor for the whole run, which each pair overwrites through Gcd's output parameter.
  std::int32_t divisor = 0;
  for (;;) {
    const std::int32_t m = input.ReadInteger();
    const std::int32_t n = input.ReadInteger();
    input.SkipLine();
    CheckIo<Check::Read>(pending);
    if (m == 0 && n == 0)
      return;

    // n first: when both are -2147483648, the failure is n's.
    const std::int32_t abs_n = CheckedAbs<Check::AbsoluteValueOfN>(n);
    const std::int32_t abs_m = CheckedAbs<Check::AbsoluteValueOfM>(m);
    Gcd(abs_m, abs_n, divisor);

    // The divisor is never negative: it is written as an unsigned number.
    output.WriteLine(m, AndText, n, GcdIsText, static_cast<std::uint32_t>(divisor), EndText);
    CheckIo<Check::Result>(pending);
    output.WriteLine();
    CheckIo<Check::EmptyLineAfterResult>(pending);
    output.WriteStatement(PromptText);
    CheckIo<Check::Prompt>(pending);
  }
}

} // namespace gcd
