// check_offsets.h - the offset that a report must show for one of the dialogue's checks: the
// distance of the check's raising function from the start of the module, in the program file.
#pragma once

#include "dialogue/dialogue_checks.h"
#include "elf_symbols.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace gcd::e2e {

// The eight upper-case hexadecimal digits of the offset of the one function that raises `check`
// through `raise` (RaisePendingIoError, RaiseIntOverflow); empty, and a failure, if there is no
// such function or more than one. Only the start of the mangled name is matched, so that the
// parameters and the result may change.
inline std::string ReportOffsetOf(const std::map<std::string, std::uint64_t> &offsets,
                                  DialogueCheck check, const std::string &raise) {
  const std::string prefix = MangledCheckPrefix(static_cast<int>(check), raise);
  std::string digits;
  for (const auto &[name, offset] : offsets)
    if (name.starts_with(prefix)) {
      EXPECT_EQ(digits, "") << "more than one function is " << prefix;
      char formatted[9];
      std::snprintf(formatted, sizeof formatted, "%08llX", static_cast<unsigned long long>(offset));
      digits = formatted;
    }
  EXPECT_NE(digits, "") << prefix << " is not in the symbol table";
  return digits;
}

// The offsets of the three checks that a run's input can fail: the read statement's and the
// absolute values of n and of m.
struct CheckOffsets {
  std::string read;
  std::string n;
  std::string m;
};
inline CheckOffsets CheckOffsetsIn(const std::string &program) {
  const std::map<std::string, std::uint64_t> offsets = FunctionOffsets(program);
  return {ReportOffsetOf(offsets, DialogueCheck::Read, "RaisePendingIoError"),
          ReportOffsetOf(offsets, DialogueCheck::AbsoluteValueOfN, "RaiseIntOverflow"),
          ReportOffsetOf(offsets, DialogueCheck::AbsoluteValueOfM, "RaiseIntOverflow")};
}

} // namespace gcd::e2e
