// locale_codeset.h - the character set of the user's locale, which a terminal shows.
#pragma once

#include <string>
#include <string_view>

namespace gcd::platform {

// The character set of the user's locale, as nl_langinfo(CODESET) names it.
std::string LocaleCodeset();

// The name of the locale of messages as the C library resolves LC_ALL, LC_MESSAGES and LANG,
// such as "ja_JP.UTF-8"; "C" when the one they name is not installed.
std::string MessagesLocale();

// Whether the locale `name` is of the Japanese language: "ja", then nothing, a territory, a
// character set or a modifier.
bool IsJapaneseLocaleName(std::string_view name);

// `codeset` in upper case without '-' and '_', so that "utf-8" and "UTF8" compare equal.
std::string NormalisedCodeset(const std::string &codeset);

// The character set that text of a locale with `codeset` is in: plain ASCII (the C locale) and
// an unnamed set mean UTF-8 in practice, since that is what Linux terminals use.
std::string TextCodeset(const std::string &codeset);

} // namespace gcd::platform
