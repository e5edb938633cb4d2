// dialogue_checks.h - the dialogue's checks: each has a place of its own in the report.
//
// Named outside the dialogue's source, so that the tests can find each check's raising function
// in the program file by what the check is; the order of the names means nothing.
#pragma once

namespace gcd {

enum class DialogueCheck {
  Title,
  Guide,
  EmptyLineAfterGuide,
  Prompt,
  Read,
  AbsoluteValueOfN,
  AbsoluteValueOfM,
  Result,
  EmptyLineAfterResult,
};

} // namespace gcd
