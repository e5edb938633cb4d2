// shift_jis.h - facts about the program's own encoding, Shift_JIS (code page 932), that more than
// one layer needs.
#pragma once

#include <cstddef>
#include <string_view>

namespace gcd::platform {

// A byte that begins a Shift_JIS double-byte character.
constexpr bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The length of the longest start of `text` of at most `limit` bytes that ends between two
// characters: a path cut to its limit keeps whole characters.
constexpr std::size_t ShiftJisPrefixLength(std::string_view text, std::size_t limit) {
  std::size_t length = 0;
  while (length < text.size()) {
    const bool lead = IsShiftJisLeadByte(static_cast<unsigned char>(text[length]));
    const std::size_t next = length + (lead ? 2 : 1);
    if (next > limit || next > text.size())
      break;
    length = next;
  }
  return length;
}

} // namespace gcd::platform
