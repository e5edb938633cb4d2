// parse_integer_fuzz.cpp - ParseInteger against a 64-bit reference, for tokens of 1 to 32 bytes.
#include "console/parse_integer.h"
#include "reference.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0 || size > 32)
    return -1;
  const std::string_view token(reinterpret_cast<const char *>(data), size);
  if (gcd::ParseInteger(token) != gcd::fuzz::ReferenceParse(token))
    std::abort();
  return 0;
}
