// shift_jis_converter.cpp - Shift_JIS to the locale's character set, through iconv.
#include "platform/posix/shift_jis_converter.h"

#include "platform/posix/locale_codeset.h"
#include "platform/shift_jis.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace gcd::platform {
namespace {

bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

bool TakesShiftJis(std::string_view codeset) {
  for (const std::string_view name : {"SHIFTJIS", "SJIS", "CP932", "WINDOWS31J", "MS932", "IBM932"})
    if (IsCodeset(codeset, name))
      return true;
  return false;
}

// Converts from `in` on into `out`, handing on its buffer each time it fills, until the input
// ends (true) or a character cannot be converted or is cut short (false, with `in` at that
// character).
bool ConvertRun(IconvDescriptor &descriptor, const char *&in, std::size_t &in_left,
                ConvertedText &out) {
  while (in_left > 0) {
    char *const start = out.Space();
    char *to = start;
    std::size_t to_left = out.Room();
    const std::size_t result = descriptor.Step(in, in_left, to, to_left);
    const int error = errno;
    out.Wrote(static_cast<std::size_t>(to - start));
    if (result != static_cast<std::size_t>(-1))
      continue;
    if (error != E2BIG)
      return false;
    out.Flush();
  }
  return true;
}

// What a text's conversion gives is only looked at, never written.
class DroppedText final : public ConvertedText {
  void HandOn(std::string_view) override {}
};

} // namespace

void ConvertedText::Append(std::string_view text) {
  if (text.size() > Room())
    Flush();
  std::memcpy(Space(), text.data(), text.size());
  Wrote(text.size());
}

void ConvertedText::Flush() {
  if (m_length == 0)
    return;
  HandOn(std::string_view(m_buffer, m_length));
  m_length = 0;
}

std::optional<ShiftJisConverter> ShiftJisConverter::ForCodeset(const char *codeset) {
  if (TakesShiftJis(codeset))
    return std::nullopt;
  const char *target = TextCodeset(codeset);
  IconvDescriptor descriptor(target, "CP932");
  if (!descriptor.Usable())
    return std::nullopt;
  const bool utf8 = IsCodeset(target, "UTF8");
  return ShiftJisConverter(std::move(descriptor), utf8 ? "\xEF\xBF\xBD" : "?");
}

bool ShiftJisConverter::ShowsAll(const char *codeset, const unsigned char *text,
                                 std::size_t count) {
  if (TakesShiftJis(codeset))
    return true;
  IconvDescriptor descriptor(codeset, "CP932");
  if (!descriptor.Usable())
    return false;
  const char *in = reinterpret_cast<const char *>(text);
  std::size_t in_left = count;
  DroppedText shown;
  return ConvertRun(descriptor, in, in_left, shown);
}

ShiftJisConverter::ShiftJisConverter(IconvDescriptor descriptor, std::string_view replacement)
    : m_descriptor(std::move(descriptor)), m_replacement(replacement) {}

void ShiftJisConverter::Convert(const unsigned char *bytes, std::size_t count, ConvertedText &out) {
  const ShiftJisBlocks::Whole whole = m_blocks.Take(bytes, count);
  ConvertWhole(whole.joined, out);
  ConvertWhole(whole.rest, out);
}

void ShiftJisConverter::ConvertWhole(std::string_view text, ConvertedText &out) {
  const char *in = text.data();
  std::size_t in_left = text.size();
  while (!ConvertRun(m_descriptor, in, in_left, out)) {
    // Not convertible: one replacement for the character, and go on after it. A lead byte takes
    // its second byte with it only when that byte could be one, so a following LF stays.
    const auto first = static_cast<unsigned char>(in[0]);
    const bool pair =
        IsShiftJisLeadByte(first) && in_left >= 2 && IsTrailByte(static_cast<unsigned char>(in[1]));
    const std::size_t skipped = pair ? 2 : 1;
    out.Append(m_replacement);
    in += skipped;
    in_left -= skipped;
    m_descriptor.Reset();
  }
}

void ShiftJisConverter::Finish(ConvertedText &out) {
  if (m_blocks.Waiting())
    out.Append(m_replacement);
}

} // namespace gcd::platform
