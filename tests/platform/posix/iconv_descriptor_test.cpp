// iconv_descriptor_test.cpp - a conversion of the system's iconv that cannot be opened, told from
// one that can.
#include "platform/posix/iconv_descriptor.h"
#include "platform/posix/shift_jis_converter.h"

#include <gtest/gtest.h>

namespace gcd::platform {
namespace {

// iconv_open's failure is told from a descriptor: a character set the system does not know
// gives no converter, where one it knows does.
TEST(IconvDescriptor, ConversionThatCannotBeOpenedIsUnusable) {
  EXPECT_FALSE(IconvDescriptor("NO-SUCH-CHARACTER-SET", "CP932").Usable());
  EXPECT_TRUE(IconvDescriptor("UTF-8", "CP932").Usable());
  EXPECT_FALSE(ShiftJisConverter::ForCodeset("NO-SUCH-CHARACTER-SET").has_value());
}

} // namespace
} // namespace gcd::platform
