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

namespace {

// Raises at the check of the statement after the `written` ones that WriteStatements wrote
// whole: the check that the plain sequence of statement and check would have reached.
template <Check... Checks>
[[gnu::cold, gnu::noinline]] void CheckStatement(std::size_t written, PendingIoError &pending) {
  std::size_t index = 0;
  ((index++ == written ? CheckIo<Checks>(pending) : void()), ...);
}

// The statements in order, each closed by its own check of `Checks`: every operation of a
// statement runs even after an earlier one failed, and the statement's check reports the last
// failure; no statement after a failed one runs.
template <Check... Checks, typename... Statements>
void WriteChecked(ConsoleStreams &console, const Statements &...statements) {
  static_assert(sizeof...(Checks) == sizeof...(Statements));
  const std::size_t written = console.output.WriteStatements(statements...);
  if (written != sizeof...(Statements)) [[unlikely]]
    CheckStatement<Checks...>(written, console.pending);
}

} // namespace

void RunDialogue(ConsoleStreams &console) {
  ConsoleInput &input = console.input;
  PendingIoError &pending = console.pending;
  constexpr std::string_view kLineEnd = ConsoleOutput::kLineEnd;

  WriteChecked<Check::Title, Check::Guide, Check::EmptyLineAfterGuide, Check::Prompt>(
      console, ConsoleOutput::Statement(TitleText, kLineEnd),
      ConsoleOutput::Statement(GuideText, kLineEnd), ConsoleOutput::Statement(kLineEnd),
      ConsoleOutput::Statement(PromptText));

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

    // The result line, the empty line and the next prompt in one call, so that a file or a pipe
    // tests for a full block once a pair; the divisor is never negative.
    WriteChecked<Check::Result, Check::EmptyLineAfterResult, Check::Prompt>(
        console,
        ConsoleOutput::Statement(m, AndText, n, GcdIsText, static_cast<std::uint32_t>(divisor),
                                 EndText, kLineEnd),
        ConsoleOutput::Statement(kLineEnd), ConsoleOutput::Statement(PromptText));
  }
}

} // namespace gcd
