// locale_codeset.h - the character set of the user's locale, which a terminal shows.
#pragma once

#include <string_view>

namespace gcd::platform {

// The character set of the user's locale, as nl_langinfo(CODESET) names it. The name is the C
// library's, valid until the locale is set again.
const char *LocaleCodeset();

// The name of the locale of messages as the C library resolves LC_ALL, LC_MESSAGES and LANG,
// such as "ja_JP.UTF-8"; "C" when the one they name is not installed. Valid until the locale is
// set again.
const char *MessagesLocale();

// Whether the locale `name` is of the Japanese language: "ja", then nothing, a territory, a
// character set or a modifier.
bool IsJapaneseLocaleName(std::string_view name);

// Whether `codeset` is the character set `name`, which is written in upper case without '-' and
// '_': "utf-8" and "UTF8" both are "UTF8".
bool IsCodeset(std::string_view codeset, std::string_view name);

// The character set that text of a locale with `codeset` is in: plain ASCII (the C locale) and
// an unnamed set mean UTF-8 in practice, since that is what Linux terminals use. Either `codeset`
// itself or a name that lasts.
const char *TextCodeset(const char *codeset);

} // namespace gcd::platform
