// dialogue.cpp - the program's own behaviour: greet, prompt, read, compute, answer.
#include "dialogue/dialogue.h"

#include "dialogue/dialogue_checks.h"
#include "dialogue/gcd.h"
#include "errors/errors.h"

namespace gcd {

using Check = DialogueCheck;

void RaiseIntOverflow(std::uintptr_t place) {
  throw EIntOverflow(std::string(IntOverflowMessage), place);
}

// Each CheckIo below closes one statement; every operation of a statement runs even after an
// earlier one failed, and the statement's check reports the last failure.
void RunDialogue(ConsoleStreams &console) {
  ConsoleOutput &output = console.output;
  ConsoleInput &input = console.input;
  PendingIoError &pending = console.pending;

  output.WriteText(TitleText);
  output.WriteLineEnd();
  CheckIo<Check::Title>(pending);
  output.WriteText(GuideText);
  output.WriteLineEnd();
  CheckIo<Check::Guide>(pending);
  output.WriteLineEnd();
  CheckIo<Check::EmptyLineAfterGuide>(pending);

  // One divisor for the whole run, which each pair overwrites through Gcd's output parameter.
  std::int32_t divisor = 0;
  for (;;) {
    output.WriteText(PromptText);
    output.EndWriteStatement();
    CheckIo<Check::Prompt>(pending);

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

    // The whole line in one call, so that the block is tested once; the bytes are those of one
    // WriteInteger or WriteText a piece.
    output.Write(m, AndText, n, GcdIsText, divisor, EndText, ConsoleOutput::kLineEnd);
    output.EndWriteStatement();
    CheckIo<Check::Result>(pending);
    output.WriteLineEnd();
    CheckIo<Check::EmptyLineAfterResult>(pending);
  }
}

} // namespace gcd
