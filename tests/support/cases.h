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

} // namespace gcd::e2e
