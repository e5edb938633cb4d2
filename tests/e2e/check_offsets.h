// check_offsets.h - the offset that a report must show for one of the dialogue's checks: the
// distance of the check's raising function from the start of the module, in the program file.
#pragma once

#include "elf_symbols.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace gcd::e2e {

// The symbols of the raising functions of the three checks that a run's input can fail: the read
// statement's and the absolute values of n and of m (check_symbols.cpp).
struct CheckSymbols {
  std::string read;
  std::string n;
  std::string m;
};
CheckSymbols OwnCheckSymbols();

// The eight upper-case hexadecimal digits of the offset of the function `symbol` in `offsets`;
// empty, and a failure, if the program has no such function.
inline std::string ReportOffsetOf(const std::map<std::string, std::uint64_t> &offsets,
                                  const std::string &symbol) {
  const auto found = offsets.find(symbol);
  if (found == offsets.end()) {
    ADD_FAILURE() << "'" << symbol << "' is not in the program's symbol table";
    return "";
  }
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08llX", static_cast<unsigned long long>(found->second));
  return digits;
}

// The report offsets of those three checks in `program`.
struct CheckOffsets {
  std::string read;
  std::string n;
  std::string m;
};
inline CheckOffsets CheckOffsetsIn(const std::string &program) {
  const std::map<std::string, std::uint64_t> offsets = FunctionOffsets(program);
  const CheckSymbols symbols = OwnCheckSymbols();
  return {ReportOffsetOf(offsets, symbols.read), ReportOffsetOf(offsets, symbols.n),
          ReportOffsetOf(offsets, symbols.m)};
}

} // namespace gcd::e2e
