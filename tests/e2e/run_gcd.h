// run_gcd.h - runs the built program with its standard streams set up as a test asks.
#pragma once

#include <string>

namespace gcd::e2e {

enum class Input { File, Pipe, Closed, Directory, DevNull };
enum class Output {
  File,
  Pipe,
  Closed,
  DevFull,
  PipeReaderGone,        // the reading end is closed before the program starts
  PipeReaderLeavesEarly, // the reader takes the first 128 bytes, then closes its end
};

struct RunResult {
  std::string output; // what reached standard output (empty for Closed and DevFull)
  std::string errors; // what reached standard error
  int exit_status = -1;
  bool timed_out = false; // killed after the time limit
};

// Runs the program once; `input` feeds the File and Pipe kinds of standard input.
RunResult RunGcd(const std::string &input, Input input_kind, Output output_kind);

} // namespace gcd::e2e
