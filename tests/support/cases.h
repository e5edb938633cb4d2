// cases.h - the end-to-end table: each row a run of the program from input bytes to output bytes.
#pragma once

#include "expected_texts.h"

#include <string>

namespace gcd::e2e {

struct Case {
  const char *name;
  std::string input;
  std::string output; // "########" stands for the eight hexadecimal digits of a report's offset
  int exit_status;
};

namespace table {
using namespace expected;
inline const Case kCases[] = {
#include "cases.inc"
};
} // namespace table

using table::kCases;

// Inputs whose whole output stays in the last, partial block until the streams close: the pair
// 0 0 at once, no input, and one pair before 0 0.
inline const char *const kInputsOfOneLastBlock[] = {"0 0\r\n", "", "3 4\r\n0 0\r\n"};

} // namespace gcd::e2e
