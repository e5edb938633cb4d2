// shift_jis.h - the one fact about the program's own encoding that more than one layer needs.
#pragma once

namespace gcd::platform {

// A byte that begins a Shift_JIS (code page 932) double-byte character.
constexpr bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace gcd::platform
