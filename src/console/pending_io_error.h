// pending_io_error.h - the one pending I/O error code, and the check that raises it.
//
// Stream operations never raise: a failing one records its code here (the last failure wins),
// with whose it is, and the caller's CheckIo, once per statement, turns the code into an
// EInOutError.
#pragma once

#include "errors/check_place.h"
#include "errors/errors.h"
#include "platform/platform.h"

#include <cstdint>

namespace gcd {

// Codes the streams set themselves, the program's own on every system. They are of a type of
// their own, so that each Set says whose its code is: one of these is the program's, a plain
// number the platform's error number.
enum class OwnIoCode : std::int32_t {
  OutputNotOpenAtStatementEnd = 103,
  InputNotOpen = 104,
  OutputNotOpen = 105,
  NotANumber = 106,
};
inline constexpr OwnIoCode kOutputNotOpenAtStatementEnd = OwnIoCode::OutputNotOpenAtStatementEnd;
inline constexpr OwnIoCode kInputNotOpen = OwnIoCode::InputNotOpen;
inline constexpr OwnIoCode kOutputNotOpen = OwnIoCode::OutputNotOpen;
inline constexpr OwnIoCode kNotANumber = OwnIoCode::NotANumber;

// Whose a pending code is.
enum class IoCodeOwner : std::uint8_t { Program, System };

class PendingIoError {
public:
  // `system`: whose numbers the platform's error numbers are (Platform::ErrorNumbering); by
  // default Windows', those that the table was written for.
  explicit PendingIoError(platform::ErrorNumbers system = platform::ErrorNumbers::Windows)
      : m_system(system) {}

  // A failure of the platform, with the system's error number.
  void Set(std::int32_t error) {
    m_code = error;
    m_owner = IoCodeOwner::System;
  }
  // A failure that the streams found themselves.
  void Set(OwnIoCode code) {
    m_code = static_cast<std::int32_t>(code);
    m_owner = IoCodeOwner::Program;
  }
  std::int32_t Code() const { return m_code; }
  // Whose the pending code is; meaningless while none is pending.
  IoCodeOwner Owner() const { return m_owner; }
  platform::ErrorNumbers SystemNumbers() const { return m_system; }
  // Returns the pending code and clears it.
  std::int32_t Take() {
    const std::int32_t code = m_code;
    m_code = 0;
    return code;
  }

private:
  std::int32_t m_code = 0; // 0: none pending
  IoCodeOwner m_owner = IoCodeOwner::Program;
  platform::ErrorNumbers m_system;
};

// The message of `code` as a key of IoErrorMessages (Shift_JIS bytes): its row's message, or
// "I/O エラー (%d)" with the code when it has no row. The keys are the program's own codes and
// Windows' error numbers.
FailureMessage IoErrorMessage(std::int32_t code);
// "I/O エラー (%d)" with `code` (Shift_JIS bytes), whatever its number: the message of another
// system's error number, which names no row however it compares.
FailureMessage OtherIoErrorMessage(std::int32_t code);

// Raises the pending code, cleared, as an EInOutError located at `place`, with the message of
// its row only when the code is a key of IoErrorMessages: the program's own, or Windows' number.
[[noreturn]] void RaisePendingIoError(std::uintptr_t place, PendingIoError &pending);

// Raises EInOutError when a code is pending, and clears it. `Check` names the check (any
// constant of the caller's own), so that each check has a place of its own in the report.
template <auto Check> void CheckIo(PendingIoError &pending) {
  if (pending.Code() != 0) [[unlikely]]
    RaiseAtPlaceOf<Check, RaisePendingIoError>(pending);
}

} // namespace gcd
