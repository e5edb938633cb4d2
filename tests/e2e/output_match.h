// output_match.h - comparing a run's output with a table's, where a report's offset may vary.
#pragma once

#include "../expected_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace gcd::e2e {

inline constexpr std::string_view kOffsetMark = "########";

inline bool IsOffsetDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// `actual` equals `expected` where each "########" matches eight upper-case hex digits.
inline ::testing::AssertionResult MatchesOutput(const std::string &expected,
                                                const std::string &actual) {
  std::size_t at = 0;
  bool matches = true;
  for (std::size_t index = 0; index < expected.size() && matches;) {
    if (expected.compare(index, kOffsetMark.size(), kOffsetMark) == 0) {
      for (std::size_t digit = 0; digit < kOffsetMark.size(); ++digit)
        matches = matches && at + digit < actual.size() && IsOffsetDigit(actual[at + digit]);
      index += kOffsetMark.size();
      at += kOffsetMark.size();
    } else {
      matches = at < actual.size() && actual[at] == expected[index];
      ++index;
      ++at;
    }
  }
  if (matches && at == actual.size())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << ::testing::PrintToString(expected)
                                       << "\n  actual " << ::testing::PrintToString(actual);
}

// The eight digits that follow the module name in the report at the end of `output`.
inline std::string OffsetOf(const std::string &output) {
  const std::size_t at = output.find(expected::kReportBeforeOffset);
  return at == std::string::npos ? "" : output.substr(at + expected::kReportBeforeOffset.size(), 8);
}

} // namespace gcd::e2e
