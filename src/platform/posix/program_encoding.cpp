// program_encoding.cpp - iconv in two steps: the path's bytes to code points, each to Shift_JIS.
#include "platform/posix/program_encoding.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <iconv.h>
#include <langinfo.h>

namespace gcd::platform {
namespace {

class Conversion {
public:
  Conversion(const char *to, const char *from) : m_descriptor(iconv_open(to, from)) {}
  ~Conversion() {
    if (Usable())
      iconv_close(m_descriptor);
  }
  Conversion(const Conversion &) = delete;
  Conversion &operator=(const Conversion &) = delete;

  // iconv_open reports failure as the pointer (iconv_t)-1.
  bool Usable() const {
    return m_descriptor != reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr)
  }
  // Converts what it can of `in`; the positions and counts move past what it converted.
  std::size_t Step(char *&in, std::size_t &in_left, char *&out, std::size_t &out_left) {
    return iconv(m_descriptor, &in, &in_left, &out, &out_left);
  }
  void Reset() { iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr); }

private:
  iconv_t m_descriptor;
};

constexpr char32_t kUnknown = U'?';

// One code point per character of `path`; a byte that begins no valid character is kUnknown.
std::u32string CodePoints(std::string_view path, Conversion &decode) {
  std::u32string points;
  std::string bytes(path);
  char *in = bytes.data();
  std::size_t in_left = bytes.size();
  while (in_left > 0) {
    unsigned char point[4];
    char *out = reinterpret_cast<char *>(point);
    std::size_t out_left = sizeof point;
    decode.Step(in, in_left, out, out_left);
    if (out_left == 0) {
      points += static_cast<char32_t>(point[0] | point[1] << 8 | point[2] << 16 | point[3] << 24);
    } else if (in_left > 0) {
      points += kUnknown;
      ++in;
      --in_left;
      decode.Reset();
    }
  }
  return points;
}

void AppendShiftJis(char32_t point, Conversion &encode, std::string &out) {
  unsigned char in_bytes[4] = {
      static_cast<unsigned char>(point), static_cast<unsigned char>(point >> 8),
      static_cast<unsigned char>(point >> 16), static_cast<unsigned char>(point >> 24)};
  char *in = reinterpret_cast<char *>(in_bytes);
  std::size_t in_left = sizeof in_bytes;
  char encoded[4];
  char *to = encoded;
  std::size_t to_left = sizeof encoded;
  if (encode.Step(in, in_left, to, to_left) == static_cast<std::size_t>(-1)) {
    out += static_cast<char>(kUnknown);
    encode.Reset();
    return;
  }
  out.append(encoded, static_cast<std::size_t>(to - encoded));
}

} // namespace

std::string LocaleCodeset() {
  std::setlocale(LC_CTYPE, "");
  const char *codeset = nl_langinfo(CODESET);
  return codeset == nullptr ? "" : codeset;
}

std::string NormalisedCodeset(const std::string &codeset) {
  std::string name;
  for (const char c : codeset)
    if (c != '-' && c != '_')
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

std::string TextCodeset(const std::string &codeset) {
  const bool plain_ascii = codeset.empty() || NormalisedCodeset(codeset) == "ANSIX3.41968";
  return plain_ascii ? "UTF-8" : codeset;
}

std::string ShiftJisPath(std::string_view path, const std::string &codeset) {
  Conversion decode("UTF-32LE", codeset.c_str());
  Conversion encode("CP932", "UTF-32LE");
  std::string converted;
  if (!decode.Usable() || !encode.Usable()) {
    // Without the system's tables only plain ASCII is certain to mean the same in both.
    for (const char c : path)
      converted += static_cast<unsigned char>(c) < 0x80 ? c : static_cast<char>(kUnknown);
    return converted;
  }
  for (const char32_t point : CodePoints(path, decode))
    AppendShiftJis(point, encode, converted);
  return converted;
}

} // namespace gcd::platform
