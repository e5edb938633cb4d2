// locales.h - locales that a test needs and the machine may lack, made with localedef.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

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

// The folder for LOCPATH that holds the locale `name`, such as "ja_JP.EUC-JP", made from its
// language and territory and its character set the first time any test asks. Each is made under
// a name of its own and renamed into place, so tests that run at once never see half a locale.
// The files are in the byte order of the C library that the program runs on, so each order has
// a folder of its own.
inline std::filesystem::path LocalesWith(const std::string &name) {
  std::filesystem::path locales =
      std::filesystem::temp_directory_path() /
      ("gcd-test-locales-" + ByteOrderName() + "-" + std::to_string(getuid()));
  if (std::filesystem::exists(locales / name / "LC_CTYPE"))
    return locales;
  const std::string::size_type dot = name.find('.');
  std::string charset = name.substr(dot + 1);
  if (charset == "SJIS")
    charset = "SHIFT_JIS";
  const std::filesystem::path scratch = locales / (name + "." + std::to_string(getpid()));
  std::filesystem::create_directories(locales);
  // localedef warns that Shift_JIS is not ASCII-compatible, and still makes the locale.
  const int status =
      std::system(MakeLocaleCommand(name.substr(0, dot), charset, scratch.string()).c_str());
  std::error_code ignored;
  std::filesystem::rename(scratch, locales / name, ignored);
  std::filesystem::remove_all(scratch, ignored);
  EXPECT_TRUE(std::filesystem::exists(locales / name / "LC_CTYPE"))
      << "localedef could not make " << name << " (Debian package locales); status " << status;
  return locales;
}

} // namespace gcd::testing
