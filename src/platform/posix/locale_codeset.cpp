// locale_codeset.cpp - the locale's character set, as the C library names it.
#include "platform/posix/locale_codeset.h"

#include <clocale>
#include <langinfo.h>

namespace gcd::platform {

std::string LocaleCodeset() {
  std::setlocale(LC_CTYPE, "");
  const char *codeset = nl_langinfo(CODESET);
  return codeset == nullptr ? "" : codeset;
}

std::string MessagesLocale() {
  const char *name = std::setlocale(LC_MESSAGES, "");
  return name == nullptr ? "C" : name;
}

bool IsJapaneseLocaleName(std::string_view name) {
  return name.substr(0, 2) == "ja" &&
         (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

// In ASCII's upper case whatever the locale: the names are ASCII, and toupper of the locale
// could turn an 'i' into another letter.
std::string NormalisedCodeset(const std::string &codeset) {
  std::string name;
  for (const char c : codeset)
    if (c != '-' && c != '_')
      name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return name;
}

std::string TextCodeset(const std::string &codeset) {
  const bool plain_ascii = codeset.empty() || NormalisedCodeset(codeset) == "ANSIX3.41968";
  return plain_ascii ? "UTF-8" : codeset;
}

} // namespace gcd::platform
