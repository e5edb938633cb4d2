// program_encoding.h - the locale's character set, and paths turned into the program's Shift_JIS.
//
// The program's texts are Shift_JIS, while Linux names files in the locale's character set,
// usually UTF-8. A path shown in a report is converted, so that the whole report is one encoding.
#pragma once

#include <string>
#include <string_view>

namespace gcd::platform {

// The character set of the user's locale, as nl_langinfo(CODESET) names it.
std::string LocaleCodeset();

// `codeset` in upper case without '-' and '_', so that "utf-8" and "UTF8" compare equal.
std::string NormalisedCodeset(const std::string &codeset);

// The character set that text of a locale with `codeset` is in: plain ASCII (the C locale) and
// an unnamed set mean UTF-8 in practice, since that is what Linux terminals and file names use.
std::string TextCodeset(const std::string &codeset);

// `path`, written in `codeset` (as TextCodeset gives it), in Shift_JIS. A character that
// Shift_JIS cannot hold, and a byte that begins no valid character, each become '?'.
std::string ShiftJisPath(std::string_view path, const std::string &codeset);

} // namespace gcd::platform
