// win32_platform.h - the platform as a 32-bit Windows console program.
//
// Standard handles, ReadFile and WriteFile move the program's bytes unchanged. A real console whose
// output code page is not 932 would show the Shift_JIS bytes garbled, so there the text is
// converted and written as UTF-16 instead.
#pragma once

#include "platform/platform.h"
#include "platform/shift_jis.h"

namespace gcd::platform {

class Win32Platform final : public Platform {
public:
  HandleResult GetStandardHandle(StandardStream stream) override;
  FileType GetFileType(Handle handle) override;
  ReadResult Read(Handle handle, unsigned char *into, std::size_t capacity) override;
  int Write(Handle handle, const unsigned char *bytes, std::size_t count) override;
  void CloseHandle(Handle handle) override;
  // GetLastError's, the numbers that the table of messages was written for.
  ErrorNumbers ErrorNumbering() const override { return ErrorNumbers::Windows; }
  // Japanese when the user's interface language is.
  bool UserReadsJapanese(const unsigned char *text, std::size_t count) override;
  // As Write: Shift_JIS, converted at a console of another code page.
  int WriteForReader(Handle handle, const unsigned char *bytes, std::size_t count) override {
    return Write(handle, bytes, count);
  }
  bool FindModule(std::uintptr_t address, Module &module) override;
  void GetProgramPath(ModulePath &path) override;
  char PathSeparator() const override { return '\\'; }
  // Offers the failure to UnhandledExceptionFilter, with the system's error-report window off.
  void OfferUnhandledFailure(std::uintptr_t location) override;
  // Shows a lead byte still waiting at a converting console, then ends the process.
  [[noreturn]] void ExitProcess(int status) override;

private:
  // Only a console whose code page is not 932 gets the output converted, to UTF-16. Chosen when
  // the output stream opens, the one time the program asks what its output is.
  void ChooseOutputConversion(void *handle);
  int WriteToConsole(Handle handle, const unsigned char *bytes, std::size_t count);

  bool m_console_needs_utf16 = false; // standard output is a console not showing code page 932
  ShiftJisBlocks m_blocks;            // a block can end inside a double-byte character
};

} // namespace gcd::platform
