// pending_io_error_test.cpp - CheckIo and the messages of the codes.
#include "console/pending_io_error.h"

#include "errors/errors.h"
#include "expected_texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace gcd {
namespace {

enum class Check { First };

// The place that CheckIo<Check::First> gives its failures: its own raising function.
std::uintptr_t PlaceOfFirstCheck() {
  return reinterpret_cast<std::uintptr_t>(
      &RaiseAtPlaceOf<Check::First, RaisePendingIoError, PendingIoError>);
}

TEST(CheckIo, NothingPendingDoesNothing) {
  PendingIoError pending;
  EXPECT_NO_THROW(CheckIo<Check::First>(pending));
}

// Every row of IoErrorMessages under its own code, and the codes around the rows, which have
// none and get the pattern: each is raised with its message at the check's place, and cleared.
TEST(CheckIo, RaisesThePendingCodeWithItsMessageAtItsPlaceAndClearsIt) {
  namespace e = expected;
  const std::pair<std::int32_t, std::string> cases[] = {
      {2, e::kFileNotFound},       {3, e::kInvalidFileName},
      {4, e::kTooManyOpenFiles},   {5, e::kAccessDenied}, // also a system error number
      {100, e::kReadPastEnd},      {101, e::kDiskFull},
      {106, e::kNotANumber},       {1, e::OtherIoError(1)},
      {6, e::OtherIoError(6)},     {28, e::OtherIoError(28)},
      {99, e::OtherIoError(99)},   {102, e::OtherIoError(102)},
      {103, e::OtherIoError(103)}, {104, e::OtherIoError(104)},
      {105, e::OtherIoError(105)}, {107, e::OtherIoError(107)},
      {-1, e::OtherIoError(-1)},   {INT_MAX, e::OtherIoError(INT_MAX)},
  };
  for (const auto &[code, message] : cases) {
    SCOPED_TRACE("code " + std::to_string(code));
    PendingIoError pending;
    pending.Set(code);
    try {
      CheckIo<Check::First>(pending);
      ADD_FAILURE() << "nothing raised";
    } catch (const EInOutError &failure) {
      EXPECT_EQ(failure.Code(), code);
      EXPECT_EQ(failure.Message(), message);
      EXPECT_EQ(failure.Location(), PlaceOfFirstCheck());
    }
    EXPECT_EQ(pending.Code(), 0);
  }
}

} // namespace
} // namespace gcd
