// iconv_descriptor.h - one conversion of the system's iconv, opened and closed with its owner.
#pragma once

#include <cstddef>
#include <iconv.h>
#include <utility>

namespace gcd::platform {

class IconvDescriptor {
public:
  IconvDescriptor(const char *to, const char *from) : m_descriptor(iconv_open(to, from)) {}
  ~IconvDescriptor() {
    if (Usable())
      iconv_close(m_descriptor);
  }
  IconvDescriptor(IconvDescriptor &&other) noexcept
      : m_descriptor(std::exchange(other.m_descriptor, Unusable())) {}
  // Swaps, so that the descriptor this held is closed with `other`.
  IconvDescriptor &operator=(IconvDescriptor &&other) noexcept {
    std::swap(m_descriptor, other.m_descriptor);
    return *this;
  }
  IconvDescriptor(const IconvDescriptor &) = delete;
  IconvDescriptor &operator=(const IconvDescriptor &) = delete;

  // False when the system has no tables for the conversion.
  bool Usable() const { return m_descriptor != Unusable(); }
  // Converts what it can of `in`; the positions and counts move past what it converted. Returns
  // (std::size_t)-1 with errno set where it stopped early.
  std::size_t Step(const char *&in, std::size_t &in_left, char *&out, std::size_t &out_left) {
    // iconv's input is a char ** that it never writes through, so text that is const converts
    // without a copy.
    char *from = const_cast<char *>(in);
    const std::size_t result = iconv(m_descriptor, &from, &in_left, &out, &out_left);
    in = from;
    return result;
  }
  // Back to the initial state, after a byte that could not be converted has been passed over.
  void Reset() { iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr); }

private:
  // iconv_open reports failure as the pointer (iconv_t)-1.
  static iconv_t Unusable() {
    return reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr)
  }

  iconv_t m_descriptor;
};

} // namespace gcd::platform
