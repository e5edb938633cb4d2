// shift_jis_converter.h - the program's Shift_JIS shown in a terminal's own character set.
//
// A Linux terminal usually shows UTF-8 rather than Shift_JIS. Files, pipes and other devices
// never pass through this: they get the program's bytes unchanged.
#pragma once

#include "platform/posix/iconv_descriptor.h"
#include "platform/shift_jis.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace gcd::platform {

// Converted text on its way out: gathered in a buffer of its own, so that a block of output or
// the whole help leaves in one piece, and handed on whenever the buffer fills and at Flush.
class ConvertedText {
public:
  // More than a block of 128 bytes can become, or the help.
  static constexpr std::size_t kCapacity = 2048;

  // Adds `text` (at most kCapacity bytes), handing on what is held first where it does not fit.
  void Append(std::string_view text);
  // The buffer's free space, for a conversion to write into; Wrote counts what it wrote.
  char *Space() { return m_buffer + m_length; }
  std::size_t Room() const { return kCapacity - m_length; }
  void Wrote(std::size_t count) { m_length += count; }
  // Hands on what the buffer holds, if anything.
  void Flush();

protected:
  ConvertedText() = default;
  ~ConvertedText() = default;
  ConvertedText(const ConvertedText &) = delete;
  ConvertedText &operator=(const ConvertedText &) = delete;

private:
  // Takes `text`, which is not empty, where it is going.
  virtual void HandOn(std::string_view text) = 0;

  std::size_t m_length = 0;
  char m_buffer[kCapacity];
};

// Converts the program's Shift_JIS (code page 932) bytes to a terminal's character set. A
// double-byte character split between two calls is put together again; a byte that cannot be
// converted shows as a replacement character, and the text after it is kept.
class ShiftJisConverter {
public:
  // A converter for a terminal whose locale has `codeset`, or none when the terminal takes
  // Shift_JIS as it is (or the system cannot convert). Plain ASCII (the C locale) means UTF-8.
  static std::optional<ShiftJisConverter> ForCodeset(const char *codeset);
  // Whether a reader whose locale has `codeset` sees every character of the Shift_JIS `text`:
  // the set is Shift_JIS, or the text converts to it whole. Plain ASCII shows no Japanese here,
  // though a terminal of the C locale is written UTF-8: nothing says that the reader's does.
  static bool ShowsAll(const char *codeset, const unsigned char *text, std::size_t count);

  // Adds the converted form of `bytes` to `out`; a lead byte at the very end waits.
  void Convert(const unsigned char *bytes, std::size_t count, ConvertedText &out);
  // Adds a replacement for a lead byte still waiting, at the end of the output.
  void Finish(ConvertedText &out);

private:
  ShiftJisConverter(IconvDescriptor descriptor, std::string_view replacement);
  // Converts `text`, whole characters only.
  void ConvertWhole(std::string_view text, ConvertedText &out);

  IconvDescriptor m_descriptor;
  std::string_view m_replacement; // U+FFFD in UTF-8, else "?"
  ShiftJisBlocks m_blocks;
};

} // namespace gcd::platform
