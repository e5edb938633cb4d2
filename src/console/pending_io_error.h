// pending_io_error.h - the one pending I/O error code, and the check that raises it.
//
// Stream operations never raise: a failing one records its code here (the last failure wins)
// and the caller's CheckIo, once per statement, turns the code into an EInOutError.
#pragma once

#include "errors/check_place.h"

#include <cstdint>
#include <string>

namespace gcd {

// Codes the streams set themselves; every other code is the system's error number.
inline constexpr std::int32_t kOutputNotOpenAtStatementEnd = 103;
inline constexpr std::int32_t kInputNotOpen = 104;
inline constexpr std::int32_t kOutputNotOpen = 105;
inline constexpr std::int32_t kNotANumber = 106;

class PendingIoError {
public:
  void Set(std::int32_t code) { m_code = code; }
  std::int32_t Code() const { return m_code; }
  // Returns the pending code and clears it.
  std::int32_t Take() {
    const std::int32_t code = m_code;
    m_code = 0;
    return code;
  }

private:
  std::int32_t m_code = 0; // 0: none pending
};

// The message of a code, from IoErrorMessages (Shift_JIS bytes).
std::string IoErrorMessage(std::int32_t code);

// Raises the pending code, cleared, as an EInOutError located at `place`.
[[noreturn]] void RaisePendingIoError(std::uintptr_t place, PendingIoError &pending);

// Raises EInOutError when a code is pending, and clears it. `Check` names the check (any
// constant of the caller's own), so that each check has a place of its own in the report.
template <auto Check> void CheckIo(PendingIoError &pending) {
  if (pending.Code() != 0) [[unlikely]]
    RaiseAtPlaceOf<Check, RaisePendingIoError>(pending);
}

} // namespace gcd
