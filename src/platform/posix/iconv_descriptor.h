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
  IconvDescriptor(const IconvDescriptor &) = delete;
  IconvDescriptor &operator=(const IconvDescriptor &) = delete;
  IconvDescriptor &operator=(IconvDescriptor &&) = delete;

  // False when the system has no tables for the conversion.
  bool Usable() const { return m_descriptor != Unusable(); }
  // Converts what it can of `in`; the positions and counts move past what it converted. Returns
  // (std::size_t)-1 with errno set where it stopped early.
  std::size_t Step(char *&in, std::size_t &in_left, char *&out, std::size_t &out_left) {
    return iconv(m_descriptor, &in, &in_left, &out, &out_left);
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
