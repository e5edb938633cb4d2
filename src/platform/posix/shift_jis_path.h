// shift_jis_path.h - a file's path turned into the program's Shift_JIS, for the failure report.
//
// The program's texts are Shift_JIS, while Linux names files in UTF-8 in practice, whatever the
// locale says. A path shown in a report is converted, so that the whole report is one encoding
// and its bytes do not depend on the environment.
#pragma once

#include "platform/platform.h"

#include <string_view>

namespace gcd::platform {

// The UTF-8 `path` in Shift_JIS, in `into`. A character that Shift_JIS cannot hold, and each byte
// that begins no valid UTF-8 character, become '?'; where the system has no tables for Shift_JIS,
// the path is as AsciiPath gives it. A path of any length is converted whole, a character at a
// time, and `into` keeps its end (ModulePath::Append): Linux gives paths shorter than PATH_MAX,
// and a longer one keeps the module's name all the same.
void ShiftJisPath(std::string_view path, ModulePath &into);

// The UTF-8 `path` with its ASCII kept and every other character, and each byte that begins no
// valid UTF-8 character, made '?': all that is certain without the system's tables. `into` keeps
// its end as ShiftJisPath's does.
void AsciiPath(std::string_view path, ModulePath &into);

} // namespace gcd::platform
