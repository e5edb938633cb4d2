// main.cpp - gcd: the greatest common divisor of pairs of whole numbers, typed or piped in.
#include "command_line/command_line.h"
#include "failure/run_program.h"

#ifdef _WIN32
#include "platform/win32/win32_platform.h"
using SystemPlatform = gcd::platform::Win32Platform;
// The same conventions serve reading the arguments and answering them, so both follow one system's
// rules.
constexpr const gcd::command_line::Conventions &kConventions = gcd::command_line::kWindows;
#else
#include "platform/posix/posix_platform.h"
using SystemPlatform = gcd::platform::PosixPlatform;
constexpr const gcd::command_line::Conventions &kConventions = gcd::command_line::kPosix;
#endif

int main(int argc, char *argv[]) {
  SystemPlatform platform;
  using gcd::command_line::Request;
  // A request other than the dialogue is answered here, before any console stream is bound, and
  // the answer becomes the exit status.
  if (const Request request = gcd::command_line::ReadArguments(argc, argv, kConventions);
      request != Request::Dialogue)
    return gcd::command_line::Answer(request, platform, kConventions);
  // Does not return, so the dialogue's status reaches the system through ExitProcess.
  gcd::RunProgram(platform);
}
