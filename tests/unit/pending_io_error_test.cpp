// pending_io_error_test.cpp - CheckIo and the messages of the codes.
#include "console/pending_io_error.h"

#include "errors/errors.h"
#include "expected_texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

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

// Every row of IoErrorMessages under its own code, and the codes around the rows, which have
// none and get the pattern.
TEST(CheckIo, EveryRowOfTheMessageTableAndCodesWithout) {
  namespace e = expected;
  const std::pair<std::int32_t, std::string> cases[] = {
      {2, e::kFileNotFound},       {3, e::kInvalidFileName},
      {4, e::kTooManyOpenFiles},   {5, e::kAccessDenied},
      {100, e::kReadPastEnd},      {101, e::kDiskFull},
      {106, e::kNotANumber},       {1, e::OtherIoError(1)},
      {6, e::OtherIoError(6)},     {99, e::OtherIoError(99)},
      {102, e::OtherIoError(102)}, {103, e::OtherIoError(103)},
      {105, e::OtherIoError(105)}, {107, e::OtherIoError(107)},
      {-1, e::OtherIoError(-1)},   {INT_MAX, e::OtherIoError(INT_MAX)},
  };
  std::vector<std::string> mismatches;
  for (const auto &[code, message] : cases) {
    PendingIoError pending;
    pending.Set(code);
    try {
      CheckIo<Check::Second>(pending);
      mismatches.push_back(std::to_string(code) + " raised nothing");
    } catch (const EInOutError &failure) {
      if (failure.Message() != message || failure.Code() != code)
        mismatches.push_back(std::to_string(code) + " gave " +
                             ::testing::PrintToString(failure.Message()));
    }
  }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

} // namespace
} // namespace gcd
