// locale_codeset.cpp - the locale's character set, as the C library names it.
#include "platform/posix/locale_codeset.h"

#include <cctype>
#include <clocale>
#include <langinfo.h>

namespace gcd::platform {

// Takes the character set and the message language from the environment's locale and reduces their
// names to forms that can be compared. Both setlocale calls change the whole process's locale.
std::string LocaleCodeset() {
  std::setlocale(LC_CTYPE, "");
  const char *codeset = nl_langinfo(CODESET);
  return codeset == nullptr ? "" : codeset;
}

std::string MessagesLocale() {
  const char *name = std::setlocale(LC_MESSAGES, "");
  return name == nullptr ? "C" : name;
}

// The third character must end the language code: "ja" and "ja_JP.UTF-8" pass, "jam" does not.
bool IsJapaneseLocaleName(std::string_view name) {
  return name.substr(0, 2) == "ja" &&
         (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

std::string NormalisedCodeset(const std::string &codeset) {
  std::string name;
  for (const char c : codeset)
    if (c != '-' && c != '_')
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string TextCodeset(const std::string &codeset) {
  // Plain ASCII, "ANSI_X3.4-1968" before normalising, widens to UTF-8, which encodes ASCII bytes
  // unchanged.
  const bool plain_ascii = codeset.empty() || NormalisedCodeset(codeset) == "ANSIX3.41968";
  return plain_ascii ? "UTF-8" : codeset;
}

} // namespace gcd::platform
