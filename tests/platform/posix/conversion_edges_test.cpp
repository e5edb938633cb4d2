// conversion_edges_test.cpp - the POSIX platform's conversions where a fault would hide: names
// that are Shift_JIS by another name, a conversion that cannot be opened, Japanese punctuation
// in paths, and the edges of ASCII without the system's tables.
#include "platform/posix/iconv_descriptor.h"
#include "platform/posix/shift_jis_converter.h"
#include "platform/posix/shift_jis_path.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace gcd::platform {
namespace {

// A terminal whose character set is Shift_JIS under any of its names gets the bytes unchanged.
TEST(ConversionEdges, Ms932AndIbm932AreShiftJis) {
  for (const char *codeset : {"MS932", "IBM932", "ms-932", "ibm_932"})
    EXPECT_EQ(ShiftJisConverter::ForCodeset(codeset), nullptr) << codeset;
  EXPECT_NE(ShiftJisConverter::ForCodeset("IBM943"), nullptr); // a neighbour that is not
}

// iconv_open's failure is told from a descriptor: a character set the system does not know
// gives no converter, where one it knows does.
TEST(ConversionEdges, ConversionThatCannotBeOpenedIsUnusable) {
  EXPECT_FALSE(IconvDescriptor("NO-SUCH-CHARACTER-SET", "CP932").Usable());
  EXPECT_TRUE(IconvDescriptor("UTF-8", "CP932").Usable());
  EXPECT_EQ(ShiftJisConverter::ForCodeset("NO-SUCH-CHARACTER-SET"), nullptr);
}

// Punctuation of three UTF-8 bytes whose second byte is 0x80 (the bottom of its range) or 0xBF
// (the top), each one character of Shift_JIS.
TEST(ConversionEdges, JapanesePunctuationAndFullWidthSignsInAPath) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xE3\x80\x8C", "\x81\x75"}, // 「
      {"\xE3\x80\x8D", "\x81\x76"}, // 」
      {"\xE3\x80\x81", "\x81\x41"}, // 、
      {"\xE3\x80\x80", "\x81\x40"}, // the ideographic space
      {"\xEF\xBF\xA5", "\x81\x8F"}, // ￥
      {"\xEF\xBF\xA3", "\x81\x50"}, // ￣
      {"/\xE3\x80\x8C"
       "a\xE3\x80\x8D/\xEF\xBF\xA5\xE3\x80\x80\xEF\xBF\xA3",
       "/\x81\x75"
       "a\x81\x76/\x81\x8F\x81\x40\x81\x50"},
      {"\xCD\xB8", "?"},     // U+0378, assigned to no character
      {"\xEF\xBF\xBF", "?"}, // U+FFFF, no character
  };
  for (const auto &[path, shift_jis] : cases)
    EXPECT_EQ(ShiftJisPath(path), shift_jis) << ::testing::PrintToString(path);
}

// The leads between the edge leads (E1 to EC, F1 to F3), whose second byte takes the whole
// range 0x80 to 0xBF: its edges are characters, the bytes just outside them begin none, and a
// third byte that is no continuation does not make half a character of what came before it.
TEST(ConversionEdges, MalformedUtf8AroundTheMiddleLeads) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xE1\x80\x80", "?"},      // U+1000, no Shift_JIS form
      {"\xE1\x7F\x80", "?\x7F?"}, // a second byte below the range
      {"\xE1\xC0\x80", "???"},    // and above it
      {"\xF1\x80\x80\x80", "?"},  // U+40000
      {"\xF3\xBF\xBF\xBF", "?"},  // U+FFFFF
      {"\xF1\x7F\x80\x80", "?\x7F??"},
      {"\xF1\xC0\x80\x80", "????"},
      {"\xEE\xB1"
       "A",
       "??A"}, // EE B1 alone would be the bits of U+03B1, which is α in Shift_JIS
  };
  for (const auto &[path, shift_jis] : cases)
    EXPECT_EQ(ShiftJisPath(path), shift_jis) << ::testing::PrintToString(path);
}

// Without the tables, ASCII ends at DEL: U+0080 is the first character that becomes '?'.
TEST(ConversionEdges, WithoutTablesAsciiEndsAtDel) {
  const std::pair<std::string, std::string> cases[] = {
      {"~\x7F", "~\x7F"},
      {"\xC2\x80", "?"},
      {"\xC2\x81\x7F", "?\x7F"},
  };
  for (const auto &[path, expected] : cases)
    EXPECT_EQ(AsciiPath(path), expected) << ::testing::PrintToString(path);
}

} // namespace
} // namespace gcd::platform
