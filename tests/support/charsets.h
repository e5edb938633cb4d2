// charsets.h - whether bytes are text of a character set, for the texts meant for readers.
#pragma once

#include <iconv.h>

#include <algorithm>
#include <optional>
#include <string>

namespace gcd::testing {

// `text` in `charset` as UTF-8, or nothing when it is not text of that character set.
inline std::optional<std::string> Decoded(const std::string &text, const std::string &charset) {
  const iconv_t descriptor = iconv_open("UTF-8", charset.c_str());
  if (descriptor == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr)
    return std::nullopt;
  std::string in = text;
  std::string out(text.size() * 4, '\0');
  char *from = in.data();
  char *to = out.data();
  std::size_t from_left = in.size();
  std::size_t to_left = out.size();
  const std::size_t result = iconv(descriptor, &from, &from_left, &to, &to_left);
  iconv_close(descriptor);
  if (result == static_cast<std::size_t>(-1) || from_left != 0)
    return std::nullopt;
  out.resize(out.size() - to_left);
  return out;
}

inline bool IsAscii(const std::string &text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace gcd::testing
