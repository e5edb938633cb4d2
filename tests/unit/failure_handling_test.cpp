// failure_handling_test.cpp - a raise goes to the handler in place, and nowhere else.
#include "errors/failure_handling.h"

#include "errors/errors.h"
#include "run_end.h"

#include <gtest/gtest.h>

#include <string>

namespace gcd {
namespace {

using testing::RunEnd;
using testing::RunUntilItEnds;

// Ends the run with a status of its own, keeping the message of the failure it was given.
class EndsWithStatus final : public FailureHandler {
public:
  explicit EndsWithStatus(int status) : m_status(status) {}
  void Handle(const Exception &failure) override {
    message = failure.Message();
    testing::ExitInstead(m_status);
  }
  std::string message;

private:
  int m_status;
};

// Comes back to the raise, as no handler may.
class Returns final : public FailureHandler {
public:
  void Handle(const Exception &) override {}
};

TEST(FailureHandling, RaiseGoesToTheHandlerInstalledLast) {
  EndsWithStatus first(3), last(4);
  const RunEnd end = RunUntilItEnds([&] {
    InstallFailureHandling(first);
    InstallFailureHandling(last);
    RaiseFailure(EIntOverflow("overflow", 0x1234));
  });
  ASSERT_EQ(end.way, RunEnd::Way::Exited);
  EXPECT_EQ(end.status, 4);
  EXPECT_EQ(last.message, "overflow");
  EXPECT_EQ(first.message, "");
}

TEST(FailureHandling, TakenDownLeavesNoHandler) {
  EndsWithStatus handler(3);
  InstallFailureHandling(handler);
  EXPECT_EQ(InstalledFailureHandler(), &handler);
  TakeDownFailureHandling();
  EXPECT_EQ(InstalledFailureHandler(), nullptr);
}

// The code after a failed check must never run: without a handler, or when the handler comes
// back, the process aborts.
TEST(FailureHandlingDeathTest, RaiseWithNoHandlerAborts) {
  TakeDownFailureHandling();
  EXPECT_DEATH(RaiseFailure(EIntOverflow("overflow", 0x1234)), "");
}

TEST(FailureHandlingDeathTest, RaiseWhoseHandlerReturnsAborts) {
  Returns handler;
  EXPECT_DEATH(
      {
        InstallFailureHandling(handler);
        RaiseFailure(EIntOverflow("overflow", 0x1234));
      },
      "");
}

// What a failure holds: its message whole, up to 36 bytes; it copies as a value.
TEST(FailureMessage, HoldsUpTo36Bytes) {
  const std::string longest(36, 'x');
  EXPECT_EQ(EIntOverflow(longest, 0).Message(), longest);
  EXPECT_EQ(EIntOverflow(longest + "y", 0).Message(), longest);
  EXPECT_EQ(EIntOverflow("", 0).Message(), "");
  FailureMessage appended("I/O ");
  appended.Append("(104)");
  EXPECT_EQ(appended.View(), "I/O (104)");

  const EInOutError failure("message", 104, 0x1234);
  EInOutError copy("other", 5, 0);
  copy = failure;
  EXPECT_EQ(copy.Message(), "message");
  EXPECT_EQ(copy.Code(), 104);
  EXPECT_EQ(copy.Location(), 0x1234u);
}

} // namespace
} // namespace gcd
