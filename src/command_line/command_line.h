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
  bool slash_question_asks_for_help;   // Windows' own "/?"
  std::string_view line_end;           // of the usage and version lines
  std::string_view manual;             // where a user finds the full description
  std::string_view manual_in_japanese; // the same for a Japanese reader, in Shift_JIS
};
inline constexpr Conventions kPosix{false, "\n", "man gcd", "man gcd"};
// gcd.exe と同じフォルダーの README.ja.txt
inline constexpr Conventions kWindows{
    true, "\r\n", "README.txt beside gcd.exe",
    "gcd.exe \x82\xC6\x93\xAF\x82\xB6\x83\x74\x83\x48\x83\x8B\x83\x5F\x81\x5B\x82\xCC "
    "README.ja.txt"};

// The first argument that names an option decides; without one the dialogue runs.
Request ReadArguments(int argc, const char *const argv[], const Conventions &conventions);

// Writes the usage, in Japanese when the user reads every character of it, or the version on
// standard output, and reads nothing. Returns the exit status: 0, or 1 when standard output
// cannot be had or written.
int Answer(Request request, platform::Platform &platform, const Conventions &conventions);

} // namespace gcd::command_line
