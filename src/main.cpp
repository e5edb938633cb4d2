// main.cpp - gcd: the greatest common divisor of pairs of whole numbers, typed or piped in.
#include "command_line/command_line.h"
#include "failure/run_program.h"

#include <cstdlib>
#include <exception>

#ifdef _WIN32
#include "platform/win32/win32_platform.h"
using SystemPlatform = gcd::platform::Win32Platform;
constexpr const gcd::command_line::Conventions &kConventions = gcd::command_line::kWindows;
#else
#include "platform/posix/posix_platform.h"
using SystemPlatform = gcd::platform::PosixPlatform;
constexpr const gcd::command_line::Conventions &kConventions = gcd::command_line::kPosix;
#endif

// A failure that the program has no words for (an exception that nothing catches, or one that
// leaves a noexcept function) ends it at once with nothing written: the terminate handler only
// aborts. libstdc++ takes its default handler from this variable, in a member of its static
// library that holds nothing else; the program's own definition keeps that member out of the
// link, and with it the verbose handler, the demangler and the C library's stdio that they
// import. The shared libstdc++ of the sanitizer builds keeps its variable to itself: there this
// one is never read.
#ifdef __GLIBCXX__
namespace __cxxabiv1 { // NOLINT(bugprone-reserved-identifier): the C++ runtime's own name
namespace {
[[noreturn]] void AbortOnly() noexcept { std::abort(); }
} // namespace
std::terminate_handler __terminate_handler = AbortOnly; // NOLINT(bugprone-reserved-identifier)
} // namespace __cxxabiv1
#endif

int main(int argc, char *argv[]) {
  SystemPlatform platform;
  using gcd::command_line::Request;
  if (const Request request = gcd::command_line::ReadArguments(argc, argv, kConventions);
      request != Request::Dialogue)
    return gcd::command_line::Answer(request, platform, kConventions);
  gcd::RunProgram(platform);
}
