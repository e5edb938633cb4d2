// fuzz_input.h - splits a fuzzer's bytes into the choices of a run and the bytes it reads.
//
// The first four bytes seed a small generator that picks chunk sizes, failing reads and the
// like; the rest is the payload. Seeds made from plain input only need four zero bytes in front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gcd::fuzz {

class FuzzInput {
public:
  FuzzInput(const std::uint8_t *data, std::size_t size) {
    const std::size_t seed_size = size < 4 ? size : 4;
    for (std::size_t index = 0; index < seed_size; ++index)
      m_state = m_state << 8 | data[index];
    m_state = m_state * 2654435761u + 0x9E3779B9u;
    if (m_state == 0)
      m_state = 1;
    m_payload.assign(reinterpret_cast<const char *>(data) + seed_size, size - seed_size);
  }

  const std::string &Payload() const { return m_payload; }

  // A number from 0 to bound - 1 (xorshift32).
  std::uint32_t Below(std::uint32_t bound) {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state % bound;
  }

private:
  std::uint32_t m_state = 0;
  std::string m_payload;
};

} // namespace gcd::fuzz
