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

// The length of the character that begins with `first`: 2 for a lead byte, else 1.
constexpr std::size_t ShiftJisCharacterLength(unsigned char first) {
  return IsShiftJisLeadByte(first) ? 2 : 1;
}

// The length of the longest start of `text` of at most `limit` bytes that ends between two
// characters: a path cut to its limit keeps whole characters.
constexpr std::size_t ShiftJisPrefixLength(std::string_view text, std::size_t limit) {
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t next =
        length + ShiftJisCharacterLength(static_cast<unsigned char>(text[length]));
    if (next > limit || next > text.size())
      break;
    length = next;
  }
  return length;
}

// Where the longest end of `text` that has at most `limit` bytes and begins a character starts: a
// path cut to its limit from the front keeps its end, which holds the file's name, in whole
// characters. A lead byte at the very end, half a character, is no part of that end.
constexpr std::size_t ShiftJisSuffixStart(std::string_view text, std::size_t limit) {
  const std::size_t whole = ShiftJisPrefixLength(text, text.size());
  std::size_t start = 0;
  while (whole - start > limit)
    start += ShiftJisCharacterLength(static_cast<unsigned char>(text[start]));
  return start;
}

// Text that arrives in blocks, put back into whole characters for a conversion: a block can end
// inside a double-byte character, whose lead byte then waits for the start of the next block.
class ShiftJisBlocks {
public:
  // A block's whole characters, in two pieces that follow each other.
  struct Whole {
    std::string_view joined; // the lead byte that waited and the block's first byte, or empty
    std::string_view rest;   // the block's whole characters after those, in the block itself
  };

  // The waiting lead byte and `bytes`, up to their last whole character; a lead byte at the end
  // waits in its turn. `joined` is valid until the next call, `rest` as long as `bytes`.
  Whole Take(const unsigned char *bytes, std::size_t count) {
    Whole whole;
    std::string_view block(reinterpret_cast<const char *>(bytes), count);
    if (m_waiting && !block.empty()) {
      m_joined[0] = m_lead;
      m_joined[1] = block[0];
      whole.joined = std::string_view(m_joined, sizeof m_joined);
      block.remove_prefix(1);
      m_waiting = false;
    }
    if (block.empty())
      return whole;
    whole.rest = block.substr(0, ShiftJisPrefixLength(block, block.size()));
    m_waiting = whole.rest.size() < block.size();
    if (m_waiting)
      m_lead = block.back();
    return whole;
  }
  // Whether a lead byte waits for a second byte that has not come.
  bool Waiting() const { return m_waiting; }

private:
  char m_joined[2] = {}; // the character that a waiting lead byte began, once it is whole
  char m_lead = 0;       // the lead byte that waits
  bool m_waiting = false;
};

} // namespace gcd::platform
