// shift_jis_converter.h - the program's Shift_JIS shown in a terminal's own character set.
//
// A Linux terminal usually shows UTF-8 rather than Shift_JIS. Files, pipes and other devices
// never pass through this: they get the program's bytes unchanged.
#pragma once

#include "platform/posix/iconv_descriptor.h"
#include "platform/shift_jis.h"

#include <cstddef>
#include <memory>
#include <string>

namespace gcd::platform {

// Converts the program's Shift_JIS (code page 932) bytes to a terminal's character set. A
// double-byte character split between two calls is put together again; a byte that cannot be
// converted shows as a replacement character, and the text after it is kept.
class ShiftJisConverter {
public:
  // A converter for a terminal whose locale has `codeset`, or none when the terminal takes
  // Shift_JIS as it is (or the system cannot convert). Plain ASCII (the C locale) means UTF-8.
  static std::unique_ptr<ShiftJisConverter> ForCodeset(const std::string &codeset);
  // Whether a reader whose locale has `codeset` sees every character of the Shift_JIS `text`:
  // the set is Shift_JIS, or the text converts to it whole. Plain ASCII shows no Japanese here,
  // though a terminal of the C locale is written UTF-8: nothing says that the reader's does.
  static bool ShowsAll(const std::string &codeset, const unsigned char *text, std::size_t count);

  // Appends the converted form of `bytes` to `out`; a lead byte at the very end waits.
  void Convert(const unsigned char *bytes, std::size_t count, std::string &out);
  // Appends a replacement for a lead byte still waiting, at the end of the output.
  void Finish(std::string &out);

private:
  ShiftJisConverter(IconvDescriptor descriptor, std::string replacement);

  IconvDescriptor m_descriptor;
  std::string m_replacement; // U+FFFD in UTF-8, else "?"
  ShiftJisBlocks m_blocks;
};

} // namespace gcd::platform
