// program_encoding.h - the locale's character set, and paths turned into the program's Shift_JIS.
//
// The program's texts are Shift_JIS, while Linux names files in UTF-8 in practice, whatever the
// locale says. A path shown in a report is converted, so that the whole report is one encoding
// and its bytes do not depend on the environment.
#pragma once

#include <string>
#include <string_view>

namespace gcd::platform {

// The character set of the user's locale, as nl_langinfo(CODESET) names it.
std::string LocaleCodeset();

// `codeset` in upper case without '-' and '_', so that "utf-8" and "UTF8" compare equal.
std::string NormalisedCodeset(const std::string &codeset);

// The character set that text of a locale with `codeset` is in: plain ASCII (the C locale) and
// an unnamed set mean UTF-8 in practice, since that is what Linux terminals use.
std::string TextCodeset(const std::string &codeset);

// Whether the system's tables for Shift_JIS are to be used; without them only ASCII is certain.
enum class ShiftJisTables { System, None };

// The UTF-8 `path` in Shift_JIS. A character that Shift_JIS cannot hold, and each byte that begins
// no valid UTF-8 character, become '?'; where the tables are missing, every character outside
// ASCII does.
std::string ShiftJisPath(std::string_view path, ShiftJisTables tables = ShiftJisTables::System);

} // namespace gcd::platform
