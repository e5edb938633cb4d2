// child_process.cpp - fork, the child's descriptors and signals, exec, and wait4 with a deadline.
#include "child_process.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gcd::testing {
namespace {

// The pointers lead into `strings` itself, so it must outlive them unchanged; the closing null is
// how exec finds the end of the list.
std::vector<char *> Pointers(std::vector<std::string> &strings) {
  std::vector<char *> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string &entry : strings)
    pointers.push_back(entry.data());
  pointers.push_back(nullptr);
  return pointers;
}

} // namespace

void ExecuteAsAShellWould(const std::vector<std::string> &command,
                          const std::vector<std::string> *environment) {
  for (int descriptor = 3; descriptor < 1024; ++descriptor)
    close(descriptor);
  // An ignored signal stays ignored across exec, so without this a write to a broken pipe would
  // fail instead of ending the program.
  std::signal(SIGPIPE, SIG_DFL);
  std::vector<std::string> arguments = command;
  if (environment == nullptr) {
    execv(arguments[0].c_str(), Pointers(arguments).data());
  } else {
    std::vector<std::string> variables = *environment;
    execve(arguments[0].c_str(), Pointers(arguments).data(), Pointers(variables).data());
  }
  // Reached only when exec fails; _exit keeps the child from flushing stdio buffers copied from
  // the parent.
  _exit(127);
}

pid_t StartProgram(const std::vector<std::string> &command, const ChildStreams &streams,
                   const std::vector<std::string> *environment,
                   const std::function<void()> &before) {
  const pid_t child = fork();
  if (child != 0)
    return child;
  // Descriptors opened by the parent are all above 2, so dup2 never overwrites one in use.
  const int wanted[] = {streams.input, streams.output, streams.errors};
  for (int stream = 0; stream < 3; ++stream)
    if (wanted[stream] >= 0)
      dup2(wanted[stream], stream);
    else
      close(stream);
  // Runs with the streams already in place but the parent's other descriptors still open.
  if (before)
    before();
  ExecuteAsAShellWould(command, environment);
}

Ending RunToTheEnd(pid_t child, Clock::time_point deadline,
                   const std::function<void()> &meanwhile) {
  Ending ending;
  int status = 0;
  rusage usage{};
  // 0 means still running. The loop never sleeps, so `meanwhile` sets its pace and must be
  // callable.
  while (wait4(child, &status, WNOHANG, &usage) == 0) {
    if (Clock::now() >= deadline) {
      kill(child, SIGKILL);
      // Reaps the killed child and fills `status`, giving 128 + 9 = 137 below.
      wait4(child, &status, 0, &usage);
      ending.timed_out = true;
      break;
    }
    meanwhile();
  }
  ending.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // User plus system time: 1.2 s and 0.9 s add up to 1 s + 1100000 us, 2100000 us.
  ending.cpu_time = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  return ending;
}

} // namespace gcd::testing
