// failure_report.h - the two-line report that ends a failed run.
//
//   <class>がモジュール <module> の <offset> で発生しました。LF
//   <message><"." unless the message already ends with one or is empty>CR LF
#pragma once

#include "console/console_streams.h"
#include "errors/errors.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gcd {

// %sがモジュール %s の %p で発生しました。\n%s%s, in Shift_JIS: class name, module name,
// offset, message, ending.
inline constexpr std::string_view FailureReportPattern =
    "%s\x82\xAA\x83\x82\x83\x57\x83\x85\x81\x5B\x83\x8B %s \x82\xCC %p \x82\xC5\x94\xAD\x90\xB6"
    "\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42\n%s%s";

inline constexpr std::size_t kFailureReportSize = 1024;

// The bytes of the Shift_JIS `path` after its last separator, or all of it when it has none. A
// separator byte that is the second byte of a double-byte character does not count; the platform
// says which byte separates.
std::string_view ModuleName(std::string_view path, const platform::Platform &platform);

// Fills `buffer` with the report, NUL-terminated and cut at `size` - 1 bytes, and returns its
// length. The module is the one that holds `location` and the offset is the distance from its
// start; when the platform knows no such module, the program's own path is named and the
// offset is `location` - 0x1000.
std::size_t ComposeFailureReport(const Exception &failure, std::uintptr_t location,
                                 platform::Platform &platform, char *buffer, std::size_t size);

// Writes the report of `failure`, at the location it was raised, to standard output and ends
// the run with exit status 1.
[[noreturn]] void ReportFailure(const Exception &failure, ConsoleStreams &console,
                                platform::Platform &platform);

} // namespace gcd
