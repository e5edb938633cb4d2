// shift_jis_path.h - a file's path turned into the program's Shift_JIS, for the failure report.
//
// The program's texts are Shift_JIS, while Linux names files in UTF-8 in practice, whatever the
// locale says. A path shown in a report is converted, so that the whole report is one encoding
// and its bytes do not depend on the environment.
#pragma once

#include <string>
#include <string_view>

namespace gcd::platform {

// Whether the system's tables for Shift_JIS are to be used; without them only ASCII is certain.
enum class ShiftJisTables { System, None };

// The UTF-8 `path` in Shift_JIS. A character that Shift_JIS cannot hold, and each byte that begins
// no valid UTF-8 character, become '?'; where the tables are missing, every character outside
// ASCII does.
std::string ShiftJisPath(std::string_view path, ShiftJisTables tables = ShiftJisTables::System);

} // namespace gcd::platform
