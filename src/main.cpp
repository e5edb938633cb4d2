// main.cpp - gcd: the greatest common divisor of pairs of whole numbers, typed or piped in.
#include "failure/run_program.h"
#include "platform/posix/posix_platform.h"

int main() {
  gcd::platform::PosixPlatform platform;
  gcd::RunProgram(platform);
}
