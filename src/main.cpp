// main.cpp - gcd: the greatest common divisor of pairs of whole numbers, typed or piped in.
#include "failure/run_program.h"

#ifdef _WIN32
#include "platform/win32/win32_platform.h"
using SystemPlatform = gcd::platform::Win32Platform;
#else
#include "platform/posix/posix_platform.h"
using SystemPlatform = gcd::platform::PosixPlatform;
#endif

int main() {
  SystemPlatform platform;
  gcd::RunProgram(platform);
}
