// command_line.h - the two options a command-line user tries first, --help and --version.
//
// Any other argument is ignored, so that a caller that passes arguments keeps its dialogue.
#pragma once

#include "platform/platform.h"

#include <string_view>

namespace gcd::command_line {

enum class Request { Dialogue, Help, Version };

// How the system's command lines and text look.
struct Conventions {
  bool slash_question_asks_for_help; // Windows' own "/?"
  std::string_view line_end;         // of the usage and version lines
  std::string_view manual;           // where a user finds the full description
};
inline constexpr Conventions kPosix{false, "\n", "man gcd"};
inline constexpr Conventions kWindows{true, "\r\n", "README.txt beside gcd.exe"};

// The first argument that names an option decides; without one the dialogue runs.
Request ReadArguments(int argc, const char *const argv[], const Conventions &conventions);

// Writes the usage or the version on standard output and reads nothing. Returns the exit status:
// 0, or 1 when standard output cannot be had or written.
int Answer(Request request, platform::Platform &platform, const Conventions &conventions);

} // namespace gcd::command_line
