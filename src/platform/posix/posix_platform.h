// posix_platform.h - the platform on Linux and other POSIX systems.
#pragma once

#include "platform/platform.h"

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
};

} // namespace gcd::platform
