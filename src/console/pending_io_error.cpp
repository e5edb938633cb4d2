// pending_io_error.cpp - IoErrorMessages, and raising a pending code with its message.
#include "console/pending_io_error.h"

#include "errors/errors.h"
#include "errors/failure_handling.h"

#include <charconv>
#include <string_view>

namespace gcd {
namespace {

// Turns a pending I/O code into an exception with a Shift_JIS message. The raising function takes
// the code, looks its text up in a small table, and falls back to a pattern that shows the number.
// The code travels in the exception next to the text.
struct IoErrorMessageRow {
  std::int32_t code;
  std::string_view message;
};

// Searched from the top by code, so the order of the rows is free as long as no code appears
// twice. Codes 103, 104 and 105 have no row and get the general pattern.
constexpr IoErrorMessageRow IoErrorMessages[] = {
    // ファイルが見つかりません
    {2, "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8"
        "\x82\xDC\x82\xB9\x82\xF1"},
    // 不正なファイル名です
    {3, "\x95\x73\x90\xB3\x82\xC8\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC\x82\xC5"
        "\x82\xB7"},
    // オープンしたファイルが多すぎます
    {4, "\x83\x49\x81\x5B\x83\x76\x83\x93\x82\xB5\x82\xBD\x83\x74\x83\x40\x83\x43"
        "\x83\x8B\x82\xAA\x91\xBD\x82\xB7\x82\xAC\x82\xDC\x82\xB7"},
    // ファイルへのアクセスが拒否されました
    {5, "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xD6\x82\xCC\x83\x41\x83\x4E\x83\x5A"
        "\x83\x58\x82\xAA\x8B\x91\x94\xDB\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD"},
    // ファイルの末尾以降を読み込みました
    {100, "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x96\x96\x94\xF6\x88\xC8\x8D\x7E"
          "\x82\xF0\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x82\xDC\x82\xB5\x82\xBD"},
    // ディスクがいっぱいです
    {101, "\x83\x66\x83\x42\x83\x58\x83\x4E\x82\xAA\x82\xA2\x82\xC1\x82\xCF\x82\xA2"
          "\x82\xC5\x82\xB7"},
    // 入力値が数値ではありません
    {106, "\x93\xFC\x97\xCD\x92\x6C\x82\xAA\x90\x94\x92\x6C\x82\xC5\x82\xCD\x82\xA0"
          "\x82\xE8\x82\xDC\x82\xB9\x82\xF1"},
};

// I/O エラー (%d), for every code without a row of its own.
constexpr std::string_view kOtherIoErrorPattern = "I/O \x83\x47\x83\x89\x81\x5B (%d)";

// The longest number that the pattern takes.
constexpr std::string_view kLongestCode = "-2147483648";

constexpr bool EveryMessageFits() {
  for (const IoErrorMessageRow &row : IoErrorMessages)
    if (row.message.size() > FailureMessage::kCapacity)
      return false;
  return kOtherIoErrorPattern.size() - 2 + kLongestCode.size() <= FailureMessage::kCapacity;
}
static_assert(EveryMessageFits(), "a failure holds every message of an I/O error whole");

} // namespace

FailureMessage IoErrorMessage(std::int32_t code) {
  for (const IoErrorMessageRow &row : IoErrorMessages)
    if (row.code == code)
      return FailureMessage(row.message);
  return OtherIoErrorMessage(code);
}

FailureMessage OtherIoErrorMessage(std::int32_t code) {
  const std::size_t number_at = kOtherIoErrorPattern.find("%d");
  char digits[kLongestCode.size()];
  const char *const digits_end = std::to_chars(digits, digits + sizeof digits, code).ptr;
  FailureMessage message(kOtherIoErrorPattern.substr(0, number_at));
  message.Append(std::string_view(digits, static_cast<std::size_t>(digits_end - digits)));
  message.Append(kOtherIoErrorPattern.substr(number_at + 2));
  return message;
}

void RaisePendingIoError(std::uintptr_t place, PendingIoError &pending) {
  // The table was written for Windows' numbers: another system's number that equals a key (EIO is
  // 5 on Linux, EISCONN 106) means something else, and is shown as the number it is.
  const bool key = pending.Owner() == IoCodeOwner::Program ||
                   pending.SystemNumbers() == platform::ErrorNumbers::Windows;
  const std::int32_t code = pending.Take();
  const FailureMessage message = key ? IoErrorMessage(code) : OtherIoErrorMessage(code);
  RaiseFailure(EInOutError(message.View(), code, place));
}

} // namespace gcd
