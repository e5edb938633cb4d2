// parse_integer_test.cpp - the number grammar, token by token.
#include "console/parse_integer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gcd {
namespace {

struct Case {
  std::string token;
  // An optional keeps a valid zero apart from a rejection: "-0" must give 0, while "-" must give
  // nullopt.
  std::optional<std::int32_t> value; // nullopt: invalid
};

// Decimal tokens are bounded by the signed range, so 2147483648 is out though -2147483648 is in.
// Hexadecimal tokens fill all 32 bits and are then taken as signed: $80000000 is INT32_MIN and
// $FFFFFFFF is -1. Only digits after the leading zeros count towards the limit: $0FFFFFFFF still
// fits, $FFFFFFFF0 does not. A sign is accepted before decimal digits only.
const Case kCases[] = {
    {"0", 0},
    {"+0", 0},
    {"-0", 0},
    {"000", 0},
    {"12", 12},
    {"+12", 12},
    {"0012", 12},
    {"-12", -12},
    {"2147483647", 2147483647},
    {"2147483648", std::nullopt},
    {"+2147483648", std::nullopt},
    {"-2147483648", INT32_MIN},
    {"-2147483649", std::nullopt},
    {"21474836470", std::nullopt},
    {"99999999999", std::nullopt},
    {"4294967296", std::nullopt}, // wraps to 0 in 32 bits
    {"00000000000000000000002147483647", 2147483647},
    {"$1F", 31},
    {"x1F", 31},
    {"X1f", 31},
    {"0x1F", 31},
    {"0X1f", 31},
    {"$7FFFFFFF", 2147483647},
    {"$80000000", INT32_MIN},
    {"$FFFFFFFF", -1},
    {"0xffffffff", -1},
    {"$000000001", 1},
    {"$0FFFFFFFF", -1},
    {"$100000000", std::nullopt},
    {"$FFFFFFFF0", std::nullopt},
    {"-$1F", std::nullopt},
    {"-0x1F", std::nullopt},
    {"+$1F", std::nullopt},
    {"00x1F", std::nullopt},
    {"0x", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"$", std::nullopt},
    {"x", std::nullopt},
    {"$1G", std::nullopt},
    {"1.5", std::nullopt},
    {"1e3", std::nullopt},
    {"12a", std::nullopt},
    {"++1", std::nullopt},
    {"+-1", std::nullopt},
    {"1-", std::nullopt},
    {"\x82\x50", std::nullopt}, // full-width digit one
    {"1\x7F", std::nullopt},
};

TEST(ParseInteger, Table) {
  for (const Case &c : kCases) {
    SCOPED_TRACE("token \"" + c.token + "\"");
    // A rejected token that came back as 0 would fail here, since an optional holding 0 is not
    // equal to nullopt.
    EXPECT_EQ(ParseInteger(c.token), c.value);
  }
}

} // namespace
} // namespace gcd
