// token_length.h - the count of a token's bytes, which cannot wrap however long the run.
#pragma once

#include <cstddef>

namespace gcd {

// The longest token that can be a number; a longer run of token bytes is none.
inline constexpr std::size_t kMaxTokenLength = 32;

// The length of a run of token bytes. It stops one past the longest token, so a run of any
// size stays too long: counting on, it would wrap past 2^32 bytes on a 32-bit system and a
// run of 2^32 + 5 bytes would pass as a token of five.
struct TokenLength {
  std::size_t bytes;
  void Add() {
    if (!TooLong())
      ++bytes;
  }
  bool Full() const { return bytes >= kMaxTokenLength; }
  bool TooLong() const { return bytes > kMaxTokenLength; }
};

} // namespace gcd
