// terminal_text.cpp - LF to CR LF on terminal input, Shift_JIS to the locale's set on output.
#include "platform/posix/terminal_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace gcd::platform {
namespace {

// Terminal input and output pass through two separate filters that keep state between calls. For
// input, Take expands one chunk into a buffer and Deliver hands it out in pieces, so a chunk must
// be drained before the next Take. For output, ForCodeset picks a converter from the locale's
// character set, Convert runs for each block and carries a split character into the next, and
// Finish ends the stream.
bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

std::string Normalised(const std::string &codeset) {
  std::string name;
  for (const char c : codeset)
    if (c != '-' && c != '_')
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

bool TakesShiftJis(const std::string &codeset) {
  const std::string name = Normalised(codeset);
  return name == "SHIFTJIS" || name == "SJIS" || name == "CP932" || name == "WINDOWS31J" ||
         name == "MS932" || name == "IBM932";
}

} // namespace

// Starts the buffer afresh, so bytes not yet delivered are lost. The kMaxChunk bound keeps the
// worst case, 128 LFs, to the 256 bytes that m_waiting holds.
void LineEndExpander::Take(const unsigned char *raw, std::size_t count) {
  m_start = 0;
  m_count = 0;
  for (std::size_t index = 0; index < count && index < kMaxChunk; ++index) {
    if (raw[index] == '\n')
      m_waiting[m_count++] = '\r';
    m_waiting[m_count++] = raw[index];
  }
}

// With "a", CR, LF waiting and a capacity of 2, the first call gives "a" and CR, the next LF.
std::size_t LineEndExpander::Deliver(unsigned char *into, std::size_t capacity) {
  const std::size_t count = std::min(capacity, m_count - m_start);
  std::memcpy(into, m_waiting + m_start, count);
  m_start += count;
  return count;
}

std::unique_ptr<ShiftJisConverter> ShiftJisConverter::ForCodeset(const std::string &codeset) {
  if (TakesShiftJis(codeset))
    return nullptr;
  // glibc names the C locale's set "ANSI_X3.4-1968", which normalises to this spelling.
  const bool plain_ascii = Normalised(codeset) == "ANSIX3.41968" || codeset.empty();
  const std::string target = plain_ascii ? "UTF-8" : codeset;
  const iconv_t descriptor = iconv_open(target.c_str(), "CP932");
  if (descriptor == reinterpret_cast<iconv_t>(-1))
    return nullptr;
  const bool utf8 = Normalised(target) == "UTF8";
  return std::unique_ptr<ShiftJisConverter>(
      new ShiftJisConverter(descriptor, utf8 ? "\xEF\xBF\xBD" : "?"));
}

ShiftJisConverter::ShiftJisConverter(void *descriptor, std::string replacement)
    : m_descriptor(descriptor), m_replacement(std::move(replacement)) {}

// ForCodeset constructs a converter only after iconv_open succeeded, so the descriptor is valid
// here.
ShiftJisConverter::~ShiftJisConverter() { iconv_close(static_cast<iconv_t>(m_descriptor)); }

void ShiftJisConverter::Convert(const unsigned char *bytes, std::size_t count, std::string &out) {
  std::string input;
  // A held 0x82 followed by a block starting with 0xA0 reaches iconv as the one character 82 A0.
  if (m_has_lead)
    input += static_cast<char>(m_lead);
  input.append(reinterpret_cast<const char *>(bytes), count);
  m_has_lead = false;

  const iconv_t descriptor = static_cast<iconv_t>(m_descriptor);
  char *in = input.data();
  std::size_t in_left = input.size();
  while (in_left > 0) {
    char converted[512];
    char *to = converted;
    std::size_t to_left = sizeof converted;
    const std::size_t result = iconv(descriptor, &in, &in_left, &to, &to_left);
    // Saved before the append, whose allocation may change errno.
    const int error = errno;
    out.append(converted, static_cast<std::size_t>(to - converted));
    // E2BIG only means that the 512 bytes are full; iconv has moved `in` past what it converted,
    // so the loop goes on from there.
    if (result != static_cast<std::size_t>(-1) || error == E2BIG)
      continue;
    const auto first = static_cast<unsigned char>(in[0]);
    if (error == EINVAL && in_left == 1 && IsLeadByte(first)) {
      m_has_lead = true; // its second byte comes with the next block
      m_lead = first;
      return;
    }
    // Not convertible: one replacement for the character, and go on after it. A lead byte takes
    // its second byte with it only when that byte could be one, so a following LF stays.
    const bool pair =
        IsLeadByte(first) && in_left >= 2 && IsTrailByte(static_cast<unsigned char>(in[1]));
    const std::size_t skipped = pair ? 2 : 1;
    out += m_replacement;
    in += skipped;
    in_left -= skipped;
    // Puts the descriptor back in its initial state before the text after the skipped bytes.
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  }
}

void ShiftJisConverter::Finish(std::string &out) {
  if (m_has_lead)
    out += m_replacement;
  // A second Finish therefore adds nothing.
  m_has_lead = false;
}

std::string LocaleCodeset() {
  // Until this call the process is in the C locale, whatever the environment says, and nl_langinfo
  // would name that locale's set.
  std::setlocale(LC_CTYPE, "");
  const char *codeset = nl_langinfo(CODESET);
  return codeset == nullptr ? "" : codeset;
}

} // namespace gcd::platform
