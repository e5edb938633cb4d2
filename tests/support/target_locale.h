// target_locale.h - locales made for the C library the program runs on, in its byte order.
#pragma once

#include <bit>
#include <string>

namespace gcd::testing {

// The byte order of this test program's machine, which is the program's: both are built for the
// same target, and localedef writes its own machine's order unless told otherwise.
inline std::string ByteOrderName() {
  return std::endian::native == std::endian::big ? "big-endian" : "little-endian";
}

// A shell command that makes the locale `source` in `charmap` as the folder `locale`, quietly.
inline std::string MakeLocaleCommand(const std::string &source, const std::string &charmap,
                                     const std::string &locale) {
  return "localedef --" + ByteOrderName() + " -i " + source + " -f " + charmap + " '" + locale +
         "' >/dev/null 2>&1";
}

} // namespace gcd::testing
