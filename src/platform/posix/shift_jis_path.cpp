// shift_jis_path.cpp - UTF-8 decoded here, then each code point to Shift_JIS through iconv.
#include "platform/posix/shift_jis_path.h"

#include "platform/posix/iconv_descriptor.h"

#include <cerrno>

namespace gcd::platform {
namespace {

constexpr char32_t kUnknown = U'?';
constexpr std::string_view kUnknownByte = "?"; // the same in ASCII and Shift_JIS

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

// The code point of the character that begins the UTF-8 `path`, which then moves past it; a byte
// that begins no valid character is kUnknown, and the bytes after it are decoded afresh.
char32_t TakeCodePoint(std::string_view &path) {
  char32_t point = kUnknown;
  const std::size_t length = DecodeUtf8(path, point);
  path.remove_prefix(length == 0 ? 1 : length);
  return length == 0 ? kUnknown : point;
}

void AppendShiftJis(char32_t point, IconvDescriptor &encode, ModulePath &out) {
  const unsigned char in_bytes[4] = {
      static_cast<unsigned char>(point), static_cast<unsigned char>(point >> 8),
      static_cast<unsigned char>(point >> 16), static_cast<unsigned char>(point >> 24)};
  const char *in = reinterpret_cast<const char *>(in_bytes);
  std::size_t in_left = sizeof in_bytes;
  char encoded[4];
  char *to = encoded;
  std::size_t to_left = sizeof encoded;
  if (encode.Step(in, in_left, to, to_left) == static_cast<std::size_t>(-1)) {
    out.Append(kUnknownByte);
    encode.Reset();
    return;
  }
  out.Append(std::string_view(encoded, static_cast<std::size_t>(to - encoded)));
}

} // namespace

void ShiftJisPath(std::string_view path, ModulePath &into) {
  IconvDescriptor encode("CP932", "UTF-32LE");
  if (!encode.Usable()) {
    AsciiPath(path, into);
    return;
  }
  into = ModulePath{};
  while (!path.empty())
    AppendShiftJis(TakeCodePoint(path), encode, into);
}

void AsciiPath(std::string_view path, ModulePath &into) {
  into = ModulePath{};
  while (!path.empty()) {
    const char32_t point = TakeCodePoint(path);
    const char ascii = static_cast<char>(point);
    into.Append(point < 0x80 ? std::string_view(&ascii, 1) : kUnknownByte);
  }
}

} // namespace gcd::platform
