// locale_codeset.cpp - the locale's character set, as the C library names it.
#include "platform/posix/locale_codeset.h"

#include <clocale>
#include <langinfo.h>

namespace gcd::platform {
namespace {

// In ASCII's upper case whatever the locale: the names are ASCII, and toupper of the locale
// could turn an 'i' into another letter.
char AsciiUpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

const char *LocaleCodeset() {
  std::setlocale(LC_CTYPE, "");
  const char *codeset = nl_langinfo(CODESET);
  return codeset == nullptr ? "" : codeset;
}

const char *MessagesLocale() {
  const char *name = std::setlocale(LC_MESSAGES, "");
  return name == nullptr ? "C" : name;
}

// The third character must end the language code: "ja" and "ja_JP.UTF-8" pass, "jam" does not.
bool IsJapaneseLocaleName(std::string_view name) {
  return name.substr(0, 2) == "ja" &&
         (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

bool IsCodeset(std::string_view codeset, std::string_view name) {
  std::size_t matched = 0;
  for (const char c : codeset) {
    if (c == '-' || c == '_')
      continue;
    if (matched == name.size() || AsciiUpperCase(c) != name[matched])
      return false;
    ++matched;
  }
  return matched == name.size();
}

const char *TextCodeset(const char *codeset) {
  const bool plain_ascii = codeset[0] == '\0' || IsCodeset(codeset, "ANSIX3.41968");
  return plain_ascii ? "UTF-8" : codeset;
}

} // namespace gcd::platform
