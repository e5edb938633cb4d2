// dialogue.h - the prompt, read, compute and write cycle of the program.
#pragma once

#include "console/console_streams.h"
#include "errors/check_place.h"
#include "errors/errors.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace gcd {

// The dialogue's texts, Shift_JIS bytes with no line end of their own.
// 最大公約数
inline constexpr std::string_view TitleText = "\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94";
// ２つの数として 0 0 を入れるまで繰り返し実行します
inline constexpr std::string_view GuideText =
    "\x82\x51\x82\xC2\x82\xCC\x90\x94\x82\xC6\x82\xB5\x82\xC4 0 0 \x82\xF0\x93\xFC\x82\xEA"
    "\x82\xE9\x82\xDC\x82\xC5\x8C\x4A\x82\xE8\x95\xD4\x82\xB5\x8E\xC0\x8D\x73\x82\xB5\x82\xDC"
    "\x82\xB7";
// ２つの整数 [m n] ? (with one blank after the question mark, where the user types)
inline constexpr std::string_view PromptText = "\x82\x51\x82\xC2\x82\xCC\x90\xAE\x90\x94 [m n] ? ";
// " と"
inline constexpr std::string_view AndText = " \x82\xC6";
// " の最大公約数は"
inline constexpr std::string_view GcdIsText =
    " \x82\xCC\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94\x82\xCD";
// " です"
inline constexpr std::string_view EndText = " \x82\xC5\x82\xB7";
// 整数のオーバーフロー
inline constexpr std::string_view IntOverflowMessage =
    "\x90\xAE\x90\x94\x82\xCC\x83\x49\x81\x5B\x83\x6F\x81\x5B\x83\x74\x83\x8D\x81\x5B";
static_assert(IntOverflowMessage.size() <= FailureMessage::kCapacity, "a failure holds it whole");

// Greets, then reads pairs and writes their divisor until the pair 0 0 (or the end of input,
// where missing numbers are 0). Any other way out is a failure: EInOutError from a statement's
// check, EIntOverflow for -2147483648.
void RunDialogue(ConsoleStreams &console);

// Raises EIntOverflow located at `place`.
[[noreturn]] void RaiseIntOverflow(std::uintptr_t place);

// |x|; raises EIntOverflow for -2147483648. `Check` names the check, as for CheckIo, so that
// the absolute values of n and of m have places of their own.
template <auto Check> std::int32_t CheckedAbs(std::int32_t x) {
  if (x == std::numeric_limits<std::int32_t>::min()) [[unlikely]]
    RaiseAtPlaceOf<Check, RaiseIntOverflow>();
  return x < 0 ? -x : x;
}

} // namespace gcd
