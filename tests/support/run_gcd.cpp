// run_gcd.cpp - the program's standard streams set up as a run asks, fed and collected.
#include "run_gcd.h"

#include "child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace gcd::e2e {
namespace {

using testing::Clock;

[[noreturn]] void Fail(const char *what) { throw std::runtime_error(what); }

int TemporaryFile(const std::string &contents) {
  char name[] = "/tmp/gcd-e2e-XXXXXX";
  const int descriptor = mkstemp(name);
  if (descriptor < 0)
    Fail("mkstemp");
  unlink(name);
  if (write(descriptor, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
    Fail("write temporary file");
  lseek(descriptor, 0, SEEK_SET);
  return descriptor;
}

std::string ReadAll(int descriptor) {
  std::string contents;
  lseek(descriptor, 0, SEEK_SET);
  char chunk[65536];
  for (ssize_t count; (count = read(descriptor, chunk, sizeof chunk)) > 0;)
    contents.append(chunk, static_cast<std::size_t>(count));
  return contents;
}

// The descriptor the child gets as its standard stream; -1 for a closed one.
struct Plumbing {
  int child_input = -1; // a File input is opened for reading and writing, as mkstemp gives it
  int child_output = -1;
  int feed = -1;    // parent's end of an input pipe
  int collect = -1; // parent's end of an output pipe
  int output_file = -1;
  int input_file = -1; // the parent's copy of a File input
};

Plumbing Prepare(const std::string &input, Input input_kind, Output output_kind) {
  Plumbing plumbing;
  int ends[2];
  switch (input_kind) {
  case Input::File:
    plumbing.input_file = TemporaryFile(input);
    plumbing.child_input = dup(plumbing.input_file);
    break;
  case Input::Pipe:
    if (pipe(ends) != 0)
      Fail("pipe");
    plumbing.child_input = ends[0];
    plumbing.feed = ends[1];
    fcntl(plumbing.feed, F_SETFL, O_NONBLOCK);
    break;
  case Input::Directory:
    plumbing.child_input = open("/", O_RDONLY | O_DIRECTORY);
    break;
  case Input::DevNull:
    plumbing.child_input = open("/dev/null", O_RDONLY);
    break;
  case Input::Closed:
    break;
  }
  switch (output_kind) {
  case Output::File:
    plumbing.output_file = TemporaryFile("");
    plumbing.child_output = dup(plumbing.output_file);
    break;
  case Output::Pipe:
  case Output::PipeReaderLeavesEarly:
  case Output::PipeReaderGone:
    if (pipe(ends) != 0)
      Fail("pipe");
    plumbing.child_output = ends[1];
    plumbing.collect = ends[0];
    if (output_kind == Output::PipeReaderGone) {
      close(plumbing.collect);
      plumbing.collect = -1;
    }
    break;
  case Output::DevFull:
    plumbing.child_output = open("/dev/full", O_WRONLY);
    break;
  case Output::Closed:
    break;
  }
  return plumbing;
}

// Sets what the options ask for, in the child right before the program starts.
void PrepareChild(const RunOptions &options) {
  if (options.file_size_limit >= 0) {
    const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                       static_cast<rlim_t>(options.file_size_limit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  for (const std::string &entry : options.environment)
    putenv(const_cast<char *>(entry.c_str()));
}

void CloseIfOpen(int &descriptor) {
  if (descriptor >= 0)
    close(descriptor);
  descriptor = -1;
}

// Feeds the input pipe and drains the output pipe until both are done or time runs out.
bool Exchange(Plumbing &plumbing, const std::string &input, Output output_kind, std::string &output,
              Clock::time_point deadline) {
  std::size_t fed = 0;
  if (plumbing.feed >= 0 && input.empty())
    CloseIfOpen(plumbing.feed);
  while (plumbing.feed >= 0 || plumbing.collect >= 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0)
      return false;
    pollfd watched[2] = {{plumbing.feed, POLLOUT, 0}, {plumbing.collect, POLLIN, 0}};
    if (poll(watched, 2, static_cast<int>(left.count())) < 0)
      continue;
    if (watched[0].revents != 0) {
      const ssize_t count = write(plumbing.feed, input.data() + fed, input.size() - fed);
      if (count > 0)
        fed += static_cast<std::size_t>(count);
      if (count < 0 || fed == input.size())
        CloseIfOpen(plumbing.feed); // done, or the program stopped reading
    }
    if (watched[1].revents != 0) {
      char chunk[65536];
      std::size_t wanted = sizeof chunk;
      if (output_kind == Output::PipeReaderLeavesEarly)
        wanted = 128 - output.size();
      const ssize_t count = read(plumbing.collect, chunk, wanted);
      if (count > 0)
        output.append(chunk, static_cast<std::size_t>(count));
      if (count <= 0 || (output_kind == Output::PipeReaderLeavesEarly && output.size() >= 128))
        CloseIfOpen(plumbing.collect);
    }
  }
  return true;
}

// The bytes a pipe holds, unread; either end tells.
int Unread(int pipe_end) {
  int unread = 0;
  return ioctl(pipe_end, FIONREAD, &unread) == 0 ? unread : 0;
}

// Takes what the output pipe holds now, without waiting.
void CollectWaiting(Plumbing &plumbing, std::string &output) {
  pollfd ready{plumbing.collect, POLLIN, 0};
  while (plumbing.collect >= 0 && poll(&ready, 1, 0) > 0) {
    char chunk[65536];
    const ssize_t count = read(plumbing.collect, chunk, sizeof chunk);
    if (count <= 0) {
      CloseIfOpen(plumbing.collect);
      return;
    }
    output.append(chunk, static_cast<std::size_t>(count));
  }
}

// Feeds each piece once the program has read all before it, and notes how much output has come
// by then; false when the time is up. A program that has gone (the pipe has no reader) ends it.
bool FeedInPieces(Plumbing &plumbing, const std::vector<std::string> &pieces, std::string &output,
                  std::vector<std::size_t> &seen, Clock::time_point deadline) {
  for (const std::string &piece : pieces) {
    if (write(plumbing.feed, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size()))
      return true; // the program has gone, or the pipe is full: the rest is Exchange's
    pollfd reader_gone{plumbing.feed, 0, 0};
    while (Unread(plumbing.feed) > 0) {
      if (Clock::now() >= deadline)
        return false;
      if (poll(&reader_gone, 1, 0) > 0 && (reader_gone.revents & POLLERR) != 0)
        return true;
      CollectWaiting(plumbing, output);
      usleep(200);
    }
    CollectWaiting(plumbing, output);
    struct stat file {};
    seen.push_back(plumbing.output_file >= 0 && fstat(plumbing.output_file, &file) == 0
                       ? static_cast<std::size_t>(file.st_size)
                       : output.size());
  }
  return true;
}

// `text` in single quotes for sh.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char byte : text)
    quoted += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
  return quoted + "'";
}

// `bytes` as printf prints them from its format: backslash, percent and every byte that is not
// printable ASCII escaped, and no single quote left, so that the format goes in single quotes.
std::string PrintfEscaped(std::string_view bytes) {
  std::string escaped;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte == '%') {
      escaped += "%%";
    } else if (byte == '\n') {
      escaped += "\\n";
    } else if (byte == '\r') {
      escaped += "\\r";
    } else if (value < 0x20 || value >= 0x7F || byte == '\'') {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(value));
      escaped += octal;
    } else {
      escaped += byte;
    }
  }
  return escaped;
}

// The printf that writes `input`. A long input that is one piece over and over is given as the
// piece, which printf writes once for each number that seq gives it.
std::string InputWriter(const std::string &input) {
  constexpr std::size_t kLongestPiece = 256;
  if (input.size() > 4 * kLongestPiece)
    for (std::size_t piece = 1; piece <= kLongestPiece; ++piece)
      if (input.size() % piece == 0 &&
          input.compare(piece, std::string::npos, input, 0, input.size() - piece) == 0)
        return "printf '%.0s" + PrintfEscaped(std::string_view(input).substr(0, piece)) +
               "' $(seq " + std::to_string(input.size() / piece) + ")";
  return "printf '" + PrintfEscaped(input) + "'";
}

// The shell line of the test's last run, printed under the first check that fails after it.
struct LastRun {
  std::string line;
  bool printed = false;
};

LastRun &TheLastRun() {
  static LastRun last;
  return last;
}

class ShellLinePrinter final : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo &) override { TheLastRun() = {}; }
  void OnTestPartResult(const ::testing::TestPartResult &result) override {
    LastRun &last = TheLastRun();
    if (!result.failed() || last.line.empty() || last.printed)
      return;
    std::printf("The run before this failure, as a shell line:\n  %s\n", last.line.c_str());
    std::fflush(stdout);
    last.printed = true;
  }
};

// GoogleTest owns and deletes the listeners appended to its list.
[[maybe_unused]] const bool kShellLinesPrinted = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ShellLinePrinter);
  return true;
}();

} // namespace

std::string ShellLine(const std::string &input, Input input_kind, Output output_kind,
                      const RunOptions &options) {
  std::string command;
  if (options.file_size_limit >= 0)
    command += "prlimit --fsize=" + std::to_string(options.file_size_limit) + " ";
  if (!options.environment.empty())
    command += "env ";
  for (const std::string &entry : options.environment)
    command += Quoted(entry) + " ";
  for (const std::string &word : options.command)
    command += Quoted(word) + " ";
  command.pop_back();

  std::string line;
  std::string whole_input;
  for (const std::string &piece : options.pieces)
    whole_input += piece;
  whole_input += input;
  switch (input_kind) {
  case Input::Pipe:
    line = InputWriter(whole_input) + " | " + command;
    break;
  case Input::File: // opened for reading and writing, as the runner opens it
    line = InputWriter(input) + " > input; " + command + " <> input";
    break;
  case Input::Directory:
    line = command + " < /";
    break;
  case Input::DevNull:
    line = command + " < /dev/null";
    break;
  case Input::Closed:
    line = command + " <&-";
    break;
  }
  switch (output_kind) {
  case Output::File:
    line += " > output";
    break;
  case Output::Pipe:
    line += " | cat";
    break;
  case Output::Closed:
    line += " >&-";
    break;
  case Output::DevFull:
    line += " > /dev/full";
    break;
  case Output::PipeReaderGone:
    line += " | true";
    break;
  case Output::PipeReaderLeavesEarly:
    line += " | head -c 128";
    break;
  }
  if (!options.pieces.empty())
    line += "  # the input fed in pieces, each once the program has read the last";
  if (options.non_blocking_pipes)
    line += std::string(options.pieces.empty() ? "  #" : ",") + " with non-blocking pipes";
  if (options.idle_start.count() > 0)
    line += std::string(options.non_blocking_pipes || !options.pieces.empty() ? "," : "  #") +
            " the pipes left alone for " + std::to_string(options.idle_start.count()) + " ms first";
  return line;
}

std::vector<std::string> ProgramCommand(const std::string &program) {
  std::vector<std::string> command;
#ifdef GCD_LAUNCHER
  // The launcher's words, apart at each bar: qemu-user and its options, say.
  const std::string launcher = GCD_LAUNCHER;
  for (std::string::size_type start = 0; start <= launcher.size();) {
    const std::string::size_type end = std::min(launcher.find('|', start), launcher.size());
    command.push_back(launcher.substr(start, end - start));
    start = end + 1;
  }
#endif
  command.push_back(program);
  return command;
}

bool RunsNatively() {
#ifdef GCD_LAUNCHER
  return false;
#else
  return true;
#endif
}

std::vector<std::string> ProgramCommandNamed(const std::string &argv0, const std::string &program) {
#ifdef GCD_LAUNCHER
  // `exec -a` would name the emulator; qemu-user gives the program its name with -0.
  std::vector<std::string> command = ProgramCommand(program);
  command.insert(command.end() - 1, {"-0", argv0});
  return command;
#else
  return {"/bin/bash", "-c", "exec -a \"$1\" \"$0\"", program, argv0};
#endif
}

RunResult RunGcd(const std::string &input, Input input_kind, Output output_kind,
                 const RunOptions &options) {
  TheLastRun() = {.line = ShellLine(input, input_kind, output_kind, options), .printed = false};
  std::signal(SIGPIPE, SIG_IGN); // the program may stop reading before all input is fed
  Plumbing plumbing = Prepare(input, input_kind, output_kind);
  if (options.non_blocking_pipes) {
    // Set on the program's ends, as a parent sharing them would; a file does not mind it.
    for (const int end : {plumbing.child_input, plumbing.child_output})
      if (end >= 0)
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  const int errors = TemporaryFile("");
  const pid_t child = testing::StartProgram(
      options.command,
      {.input = plumbing.child_input, .output = plumbing.child_output, .errors = errors}, nullptr,
      [&] { PrepareChild(options); });
  if (child < 0)
    Fail("fork");
  CloseIfOpen(plumbing.child_input);
  CloseIfOpen(plumbing.child_output);
  std::this_thread::sleep_for(options.idle_start);

  RunResult result;
  const Clock::time_point deadline = Clock::now() + testing::Patience() + options.more_patience;
  const bool exchanged = FeedInPieces(plumbing, options.pieces, result.output,
                                      result.output_at_each_piece, deadline) &&
                         Exchange(plumbing, input, output_kind, result.output, deadline);
  const testing::Ending ending =
      testing::RunToTheEnd(child, exchanged ? deadline : Clock::now(), [] { usleep(1000); });
  result.timed_out = ending.timed_out;
  if (result.timed_out)
    testing::PatienceRanOut();
  result.cpu_time = ending.cpu_time;
  CloseIfOpen(plumbing.feed);
  CloseIfOpen(plumbing.collect);
  if (plumbing.output_file >= 0) {
    result.output = ReadAll(plumbing.output_file);
    close(plumbing.output_file);
  }
  if (plumbing.input_file >= 0) {
    result.input_after = ReadAll(plumbing.input_file);
    close(plumbing.input_file);
  }
  result.errors = ReadAll(errors);
  close(errors);
  result.exit_status = ending.exit_status;
  return result;
}

} // namespace gcd::e2e
