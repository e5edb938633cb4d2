// posix_platform.h - the platform on Linux and other POSIX systems.
//
// Files, pipes and devices get and give the program's bytes unchanged. A terminal is met halfway,
// so that a person there sees what a Japanese Windows console shows: Enter (LF) arrives as
// CR LF, and output is converted from Shift_JIS to the locale's character set.
#pragma once

#include "platform/platform.h"
#include "platform/posix/terminal_text.h"

#include <memory>

namespace gcd::platform {

class PosixPlatform final : public Platform {
public:
  // Ignores SIGPIPE, so that writing to a pipe whose reader has gone is an ordinary write
  // failure (EPIPE) instead of a silent end of the process.
  PosixPlatform();

  HandleResult GetStandardHandle(StandardStream stream) override;
  FileType GetFileType(Handle handle) override;
  ReadResult Read(Handle handle, unsigned char *into, std::size_t capacity) override;
  int Write(Handle handle, const unsigned char *bytes, std::size_t count) override;
  void CloseHandle(Handle handle) override;
  bool FindModule(std::uintptr_t address, Module &module) override;
  void GetProgramPath(ModulePath &path) override;
  char PathSeparator() const override { return '/'; }
  bool OfferUnhandledFailure() override { return true; }
  [[noreturn]] void ExitProcess(int status) override;

private:
  ReadResult ReadPlain(Handle handle, unsigned char *into, std::size_t capacity);
  ReadResult ReadTerminal(Handle handle, unsigned char *into, std::size_t capacity);
  int WriteAll(Handle handle, const unsigned char *bytes, std::size_t count);

  bool m_input_is_terminal = false;
  LineEndExpander m_line_ends;
  std::unique_ptr<ShiftJisConverter> m_output_converter; // only for a terminal that needs one
};

} // namespace gcd::platform
