// pending_io_error_test.cpp - CheckIo and the messages of the codes.
#include "console/pending_io_error.h"

#include "errors/errors.h"
#include "expected_texts.h"
#include "run_end.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

namespace gcd {
namespace {

using testing::RunEnd;
using testing::RunUntilItEnds;

enum class Check { First };

// The place that CheckIo<Check::First> gives its failures: its own raising function.
std::uintptr_t PlaceOfFirstCheck() {
  return reinterpret_cast<std::uintptr_t>(
      &RaiseAtPlaceOf<Check::First, RaisePendingIoError, PendingIoError>);
}

// What CheckIo<Check::First> raised for the pending code: an EInOutError, or nothing at all.
RunEnd Checked(PendingIoError &pending) {
  RunEnd end = RunUntilItEnds([&] { CheckIo<Check::First>(pending); });
  if (end.way == RunEnd::Way::Raised) {
    EXPECT_EQ(end.failure.class_name, "EInOutError");
  }
  return end;
}

// The code and the message that CheckIo raises for the pending code, which it clears.
std::pair<std::int32_t, std::string> Raised(PendingIoError &pending) {
  const RunEnd end = Checked(pending);
  if (end.way == RunEnd::Way::Raised && end.failure.code.has_value()) {
    EXPECT_EQ(pending.Code(), 0);
    return {*end.failure.code, end.failure.message};
  }
  ADD_FAILURE() << "nothing raised";
  return {0, ""};
}

TEST(CheckIo, NothingPendingDoesNothing) {
  PendingIoError pending;
  EXPECT_EQ(Checked(pending).way, RunEnd::Way::Returned);
}

// Every row of IoErrorMessages under its own code, as Windows' error numbers, and the codes around
// the rows, which have none and get the pattern: each is raised with its message at the check's
// place, and cleared.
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
    PendingIoError pending(platform::ErrorNumbers::Windows);
    pending.Set(code);
    const RunEnd end = Checked(pending);
    if (end.way != RunEnd::Way::Raised) {
      ADD_FAILURE() << "nothing raised";
    } else {
      EXPECT_EQ(end.failure.code, code);
      EXPECT_EQ(end.failure.message, message);
      EXPECT_EQ(end.failure.location, PlaceOfFirstCheck());
    }
    EXPECT_EQ(pending.Code(), 0);
  }
}

// Linux's error numbers name no row: each is shown as its own number, those that equal a row's
// code or one of the program's own codes too (EIO is 5, ENETUNREACH 101, ECONNRESET 104, EISCONN
// 106). The program's own codes keep their messages there.
TEST(CheckIo, PosixErrorNumbersAreShownAsNumbers) {
  namespace e = expected;
  const std::pair<std::int32_t, std::string> system_errors[] = {
      {2, e::OtherIoError(2)},     {3, e::OtherIoError(3)},     {4, e::OtherIoError(4)},
      {5, e::OtherIoError(5)},     {13, e::OtherIoError(13)},   {24, e::OtherIoError(24)},
      {28, e::OtherIoError(28)},   {100, e::OtherIoError(100)}, {101, e::OtherIoError(101)},
      {103, e::OtherIoError(103)}, {104, e::OtherIoError(104)}, {105, e::OtherIoError(105)},
      {106, e::OtherIoError(106)}, {122, e::OtherIoError(122)},
  };
  for (const auto &[code, message] : system_errors) {
    SCOPED_TRACE("error number " + std::to_string(code));
    PendingIoError pending(platform::ErrorNumbers::Posix);
    pending.Set(code);
    EXPECT_EQ(Raised(pending), std::pair(code, message));
  }
  const std::pair<OwnIoCode, std::string> own_codes[] = {
      {kOutputNotOpenAtStatementEnd, e::OtherIoError(103)},
      {kInputNotOpen, e::OtherIoError(104)},
      {kOutputNotOpen, e::OtherIoError(105)},
      {kNotANumber, e::kNotANumber},
  };
  for (const auto &[code, message] : own_codes)
    for (const platform::ErrorNumbers numbers :
         {platform::ErrorNumbers::Posix, platform::ErrorNumbers::Windows}) {
      const auto number = static_cast<std::int32_t>(code);
      SCOPED_TRACE("own code " + std::to_string(number));
      PendingIoError pending(numbers);
      pending.Set(code);
      EXPECT_EQ(Raised(pending), std::pair(number, message));
    }
}

// The last failure wins with its owner: an error number after the program's own code, and the
// program's code after an error number.
TEST(CheckIo, TheLastFailureSaysWhoseItsCodeIs) {
  PendingIoError pending(platform::ErrorNumbers::Posix);
  pending.Set(kNotANumber);
  pending.Set(106);
  EXPECT_EQ(Raised(pending), std::pair(106, expected::OtherIoError(106)));
  pending.Set(106);
  pending.Set(kNotANumber);
  EXPECT_EQ(Raised(pending), std::pair(106, expected::kNotANumber));
}

} // namespace
} // namespace gcd
