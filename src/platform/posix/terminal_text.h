// terminal_text.h - what a Linux terminal needs to behave like a Japanese Windows console.
//
// A terminal delivers Enter as LF alone, where a console delivers CR LF, and it usually shows
// UTF-8 rather than Shift_JIS. Files, pipes and other devices never pass through these.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace gcd::platform {

// Turns each LF of what the terminal gives into CR LF. A chunk can grow to twice its size, so
// what does not fit into one read waits for the next.
class LineEndExpander {
public:
  static constexpr std::size_t kMaxChunk = 128;

  bool HasWaiting() const { return m_start < m_count; }
  // Takes a chunk of at most kMaxChunk bytes as the terminal gave it.
  void Take(const unsigned char *raw, std::size_t count);
  // Moves up to `capacity` waiting bytes into `into`; returns how many.
  std::size_t Deliver(unsigned char *into, std::size_t capacity);

private:
  unsigned char m_waiting[2 * kMaxChunk] = {};
  std::size_t m_start = 0, m_count = 0;
};

// Converts the program's Shift_JIS (code page 932) bytes to a terminal's character set. A
// double-byte character split between two calls is put together again; a byte that cannot be
// converted shows as a replacement character, and the text after it is kept.
class ShiftJisConverter {
public:
  // A converter for a terminal whose locale has `codeset`, or none when the terminal takes
  // Shift_JIS as it is (or the system cannot convert). Plain ASCII (the C locale) means UTF-8.
  static std::unique_ptr<ShiftJisConverter> ForCodeset(const std::string &codeset);
  ~ShiftJisConverter();
  ShiftJisConverter(const ShiftJisConverter &) = delete;
  ShiftJisConverter &operator=(const ShiftJisConverter &) = delete;

  // Appends the converted form of `bytes` to `out`; a lead byte at the very end waits.
  void Convert(const unsigned char *bytes, std::size_t count, std::string &out);
  // Appends a replacement for a lead byte still waiting, at the end of the output.
  void Finish(std::string &out);

private:
  ShiftJisConverter(void *descriptor, std::string replacement);

  void *m_descriptor;        // the iconv_t
  std::string m_replacement; // U+FFFD in UTF-8, else "?"
  bool m_has_lead = false;
  unsigned char m_lead = 0;
};

// The character set of the user's locale, as nl_langinfo(CODESET) names it.
std::string LocaleCodeset();

} // namespace gcd::platform
