// shift_jis_path.cpp - UTF-8 decoded here, then each code point to Shift_JIS through iconv.
#include "platform/posix/shift_jis_path.h"

#include "platform/posix/iconv_descriptor.h"

#include <cerrno>

namespace gcd::platform {
namespace {

constexpr char32_t kUnknown = U'?';

// The length of the well-formed UTF-8 character at the start of `bytes` and its code point, or 0
// when the first byte begins none: no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t DecodeUtf8(std::string_view bytes, char32_t &point) {
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
  const unsigned char first = byte(0);
  if (first < 0x80) {
    point = first;
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80; // the range of the second byte, narrowed where forms would overlap
  unsigned char high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    low = first == 0xE0 ? 0xA0 : 0x80;
    high = first == 0xED ? 0x9F : 0xBF;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    low = first == 0xF0 ? 0x90 : 0x80;
    high = first == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high)
    return 0;
  point = first & (0x7F >> length);
  for (std::size_t index = 1; index < length; ++index) {
    if (index > 1 && (byte(index) & 0xC0) != 0x80)
      return 0;
    point = point << 6 | (byte(index) & 0x3F);
  }
  return length;
}

// One code point per character of the UTF-8 `path`; a byte that begins no valid character is
// kUnknown, and the bytes after it are decoded afresh.
std::u32string CodePoints(std::string_view path) {
  std::u32string points;
  while (!path.empty()) {
    char32_t point = kUnknown;
    const std::size_t length = DecodeUtf8(path, point);
    points += length == 0 ? kUnknown : point;
    path.remove_prefix(length == 0 ? 1 : length);
  }
  return points;
}

void AppendShiftJis(char32_t point, IconvDescriptor &encode, std::string &out) {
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

std::string ShiftJisPath(std::string_view path) {
  IconvDescriptor encode("CP932", "UTF-32LE");
  if (!encode.Usable())
    return AsciiPath(path);
  std::string converted;
  for (const char32_t point : CodePoints(path))
    AppendShiftJis(point, encode, converted);
  return converted;
}

std::string AsciiPath(std::string_view path) {
  std::string converted;
  for (const char32_t point : CodePoints(path))
    converted += point < 0x80 ? static_cast<char>(point) : static_cast<char>(kUnknown);
  return converted;
}

} // namespace gcd::platform
