// pending_io_error_test.cpp - CheckIo and the messages of the codes.
#include "console/pending_io_error.h"

#include "../expected_texts.h"
#include "failure/errors.h"

#include <gtest/gtest.h>

namespace gcd {
namespace {

enum class Check { First, Second };

TEST(CheckIo, NothingPendingDoesNothing) {
  PendingIoError pending;
  EXPECT_NO_THROW(CheckIo<Check::First>(pending));
}

TEST(CheckIo, RaisesThePendingCodeWithItsMessageAndClearsIt) {
  const std::pair<std::int32_t, std::string> cases[] = {
      {106, expected::kNotANumber},
      {5, expected::kAccessDenied}, // a system error number that equals a row gets that row
      {104, expected::OtherIoError(104)},
      {28, expected::OtherIoError(28)},
  };
  for (const auto &[code, message] : cases) {
    PendingIoError pending;
    pending.Set(code);
    try {
      CheckIo<Check::First>(pending);
      ADD_FAILURE() << "code " << code << " raised nothing";
    } catch (const EInOutError &failure) {
      EXPECT_EQ(failure.Code(), code);
      EXPECT_EQ(failure.Message(), message);
      EXPECT_NE(failure.Location(), 0u);
    }
    EXPECT_EQ(pending.Code(), 0);
  }
}

} // namespace
} // namespace gcd
