// posix_platform.h - the platform on Linux with glibc.
//
// This half, all of posix/, is written for Linux with glibc and built and tested on nothing
// else: the program's own path comes from /proc/self/exe, the module that holds an address from
// dl_iterate_phdr, and the conversions from glibc's iconv, whose tables name code page 932
// "CP932". Other POSIX systems differ in each of these.
//
// Files, pipes and devices get and give the program's bytes unchanged. A terminal shows the
// program's Shift_JIS in the locale's character set. Module paths are given in Shift_JIS, like the
// rest of a report.
#pragma once

#include "platform/platform.h"
#include "platform/posix/shift_jis_converter.h"

#include <optional>

namespace gcd::platform {

class PosixPlatform final : public Platform {
public:
  // Ignores the signals that a standard stream can raise (SIGPIPE for a pipe whose reader has
  // gone, SIGXFSZ past the file-size limit), so that they are ordinary write failures instead of
  // a silent end of the process.
  PosixPlatform();

  HandleResult GetStandardHandle(StandardStream stream) override;
  FileType GetFileType(Handle handle) override;
  ReadResult Read(Handle handle, unsigned char *into, std::size_t capacity) override;
  int Write(Handle handle, const unsigned char *bytes, std::size_t count) override;
  void CloseHandle(Handle handle) override;
  // errno's: Linux's own numbers, which no message of the table names.
  ErrorNumbers ErrorNumbering() const override { return ErrorNumbers::Posix; }
  bool UserReadsJapanese(const unsigned char *text, std::size_t count) override;
  int WriteForReader(Handle handle, const unsigned char *bytes, std::size_t count) override;
  bool FindModule(std::uintptr_t address, Module &module) override;
  void GetProgramPath(ModulePath &path) override;
  char PathSeparator() const override { return '/'; }
  void OfferUnhandledFailure(std::uintptr_t) override {} // no system wants failures here
  [[noreturn]] void ExitProcess(int status) override;

private:
  // Only a terminal gets the output converted, into its locale's character set. Chosen when the
  // output stream opens, the one time the program asks what its output is.
  void ChooseOutputConversion(int descriptor);

  std::optional<ShiftJisConverter> m_output_converter; // only for a terminal that needs one
};

} // namespace gcd::platform
