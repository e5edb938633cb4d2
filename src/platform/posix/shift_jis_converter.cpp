// shift_jis_converter.cpp - Shift_JIS to the locale's character set, through iconv.
#include "platform/posix/shift_jis_converter.h"

#include "platform/posix/locale_codeset.h"
#include "platform/shift_jis.h"

#include <cerrno>
#include <utility>

namespace gcd::platform {
namespace {

bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool TakesShiftJis(const std::string &codeset) {
  const std::string name = NormalisedCodeset(codeset);
  return name == "SHIFTJIS" || name == "SJIS" || name == "CP932" || name == "WINDOWS31J" ||
         name == "MS932" || name == "IBM932";
}

// Converts from `in` on, appending what it gives to `out`, until the input ends (true) or a
// character cannot be converted or is cut short (false, with `in` at that character).
bool ConvertRun(IconvDescriptor &descriptor, char *&in, std::size_t &in_left, std::string &out) {
  while (in_left > 0) {
    char converted[512];
    char *to = converted;
    std::size_t to_left = sizeof converted;
    const std::size_t result = descriptor.Step(in, in_left, to, to_left);
    const int error = errno;
    out.append(converted, static_cast<std::size_t>(to - converted));
    if (result == static_cast<std::size_t>(-1) && error != E2BIG)
      return false;
  }
  return true;
}

} // namespace

std::unique_ptr<ShiftJisConverter> ShiftJisConverter::ForCodeset(const std::string &codeset) {
  if (TakesShiftJis(codeset))
    return nullptr;
  const std::string target = TextCodeset(codeset);
  IconvDescriptor descriptor(target.c_str(), "CP932");
  if (!descriptor.Usable())
    return nullptr;
  const bool utf8 = NormalisedCodeset(target) == "UTF8";
  return std::unique_ptr<ShiftJisConverter>(
      new ShiftJisConverter(std::move(descriptor), utf8 ? "\xEF\xBF\xBD" : "?"));
}

bool ShiftJisConverter::ShowsAll(const std::string &codeset, const unsigned char *text,
                                 std::size_t count) {
  if (TakesShiftJis(codeset))
    return true;
  IconvDescriptor descriptor(codeset.c_str(), "CP932");
  if (!descriptor.Usable())
    return false;
  std::string input(reinterpret_cast<const char *>(text), count);
  char *in = input.data();
  std::size_t in_left = input.size();
  std::string shown;
  return ConvertRun(descriptor, in, in_left, shown);
}

ShiftJisConverter::ShiftJisConverter(IconvDescriptor descriptor, std::string replacement)
    : m_descriptor(std::move(descriptor)), m_replacement(std::move(replacement)) {}

void ShiftJisConverter::Convert(const unsigned char *bytes, std::size_t count, std::string &out) {
  std::string input(m_blocks.Whole(bytes, count));
  char *in = input.data();
  std::size_t in_left = input.size();
  while (!ConvertRun(m_descriptor, in, in_left, out)) {
    // Not convertible: one replacement for the character, and go on after it. A lead byte takes
    // its second byte with it only when that byte could be one, so a following LF stays.
    const auto first = static_cast<unsigned char>(in[0]);
    const bool pair =
        IsShiftJisLeadByte(first) && in_left >= 2 && IsTrailByte(static_cast<unsigned char>(in[1]));
    const std::size_t skipped = pair ? 2 : 1;
    out += m_replacement;
    in += skipped;
    in_left -= skipped;
    m_descriptor.Reset();
  }
}

void ShiftJisConverter::Finish(std::string &out) {
  if (m_blocks.Waiting())
    out += m_replacement;
}

} // namespace gcd::platform
