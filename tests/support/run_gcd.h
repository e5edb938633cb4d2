// run_gcd.h - runs the built program with its standard streams set up as a test asks.
#pragma once

#include <chrono>
#include <string>
#include <vector>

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
  bool timed_out = false;  // killed once the patience ran out (testing::Patience)
  std::string input_after; // a File standard input's contents once the program has ended
  // For input fed in pieces: how many bytes of output had arrived when the program had read each
  // piece; a read that takes a piece comes after all that the program wrote before it.
  std::vector<std::size_t> output_at_each_piece;
  std::chrono::microseconds cpu_time{0}; // the program's user and system time
};

// How the tests start the program: the built program itself, or a launcher and the program (the
// emulator of a build for another processor, or wine's launcher).
std::vector<std::string> ProgramCommand(const std::string &program = GCD_BINARY);
// The same, with `argv0` as the program's own name (its argv[0]), as `exec -a` gives it.
std::vector<std::string> ProgramCommandNamed(const std::string &argv0,
                                             const std::string &program = GCD_BINARY);

// Whether the program runs on this machine's processor, with no emulator between it and the
// kernel: strace, valgrind and a mount namespace see the emulator's calls and files otherwise.
bool RunsNatively();

struct RunOptions {
  std::vector<std::string> command = ProgramCommand();
  std::vector<std::string> environment = {}; // NAME=value entries set for this run only
  long file_size_limit = -1;                 // bytes, as RLIMIT_FSIZE; -1 for none
  // Pipes made non-blocking, as a parent that shares them may do, and left untouched by this
  // side for a while: the program meets an empty standard input and a full standard output.
  bool non_blocking_pipes = false;
  std::chrono::milliseconds idle_start{0};
  // A Pipe input fed first in these pieces, then `input` (which may be empty): each once the
  // program has read all that came before it, the pipe empty again. What has reached a File or Pipe
  // output by then is noted, in RunResult::output_at_each_piece, and after the last piece is
  // read the input ends.
  std::vector<std::string> pieces = {};
  // Time given on top of the patience, for a command that waits with a patience of its own (the
  // typist), so that it gives up and says why before it is killed.
  std::chrono::milliseconds more_patience{0};
};

// Runs the program once; `input` feeds the File and Pipe kinds of standard input. A check that
// fails in the test after it prints the shell line of the run (ShellLine), once a run.
RunResult RunGcd(const std::string &input, Input input_kind, Output output_kind,
                 const RunOptions &options = {});

// A line for sh that makes the same run by hand: `printf '...' | gcd` with the program's own
// command, the streams and the file-size limit as the run had them. An input that repeats one
// piece is given once with its count; what sh cannot set up (non-blocking pipes, an idle start)
// is named in a comment at the end.
std::string ShellLine(const std::string &input, Input input_kind, Output output_kind,
                      const RunOptions &options = {});

} // namespace gcd::e2e
