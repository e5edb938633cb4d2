// win32_platform.cpp - the standard handles, ReadFile and WriteFile, VirtualQuery for modules.
#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>

namespace gcd::platform {
namespace {

constexpr UINT kShiftJisCodePage = 932;
// An application's own exception code (bit 29 set): "a failure of gcd".
constexpr DWORD kFailureExceptionCode = 0xE0474344;

HANDLE AsHandle(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

// The longest path that Windows has, in UTF-16 units, with its NUL.
constexpr std::size_t kLongestPath = 32768;

// The module's whole path as the system gives it, however long. A path that does not fit comes
// back cut, as long as the buffer, so the buffer grows until it fits.
std::wstring WholeModulePath(HMODULE module) {
  std::wstring wide(kModulePathSize, L'\0');
  for (;;) {
    const DWORD units = GetModuleFileNameW(module, wide.data(), static_cast<DWORD>(wide.size()));
    if (units < wide.size() || wide.size() >= kLongestPath) {
      wide.resize(units < wide.size() ? units : wide.size() - 1);
      return wide;
    }
    wide.resize(2 * wide.size() < kLongestPath ? 2 * wide.size() : kLongestPath);
  }
}

// The module's path in Shift_JIS, whatever the ANSI code page, so that the report is one encoding
// in files and at the console; a character that Shift_JIS cannot hold becomes '?'. The whole
// path is converted, so that its end, which names the module, is kept however long it is.
void ReadModulePath(HMODULE module, ModulePath &path) {
  const std::wstring wide = WholeModulePath(module);
  std::string converted(2 * wide.size(), '\0'); // at most two bytes a unit
  const int length = wide.empty()
                         ? 0
                         : WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                               static_cast<int>(wide.size()), converted.data(),
                                               static_cast<int>(converted.size()), "?", nullptr);
  converted.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  path.Assign(converted);
}

bool IsConsoleNotShowingShiftJis(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0 && GetConsoleOutputCP() != kShiftJisCodePage;
}

} // namespace

HandleResult Win32Platform::GetStandardHandle(StandardStream stream) {
  const bool output = stream == StandardStream::Output;
  const HANDLE handle = GetStdHandle(output ? STD_OUTPUT_HANDLE : STD_INPUT_HANDLE);
  if (handle == INVALID_HANDLE_VALUE)
    return {.obtained = false, .handle = 0, .error = static_cast<int>(GetLastError())};
  if (output)
    ChooseOutputConversion(handle);
  return {.obtained = true, .handle = reinterpret_cast<Handle>(handle), .error = 0};
}

void Win32Platform::ChooseOutputConversion(void *handle) {
  m_console_needs_utf16 = IsConsoleNotShowingShiftJis(handle);
}

FileType Win32Platform::GetFileType(Handle handle) {
  switch (::GetFileType(AsHandle(handle))) {
  case FILE_TYPE_CHAR:
    return FileType::CharacterDevice;
  case FILE_TYPE_UNKNOWN:
    return FileType::Unknown;
  default:
    return FileType::FileOrPipe;
  }
}

ReadResult Win32Platform::Read(Handle handle, unsigned char *into, std::size_t capacity) {
  DWORD count = 0;
  if (ReadFile(AsHandle(handle), into, static_cast<DWORD>(capacity), &count, nullptr))
    return {.outcome = ReadOutcome::Read, .error = 0, .bytes = count};
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE)
    return {.outcome = ReadOutcome::BrokenPipe, .error = 0, .bytes = 0};
  return {.outcome = ReadOutcome::Failed, .error = static_cast<int>(error), .bytes = 0};
}

int Win32Platform::Write(Handle handle, const unsigned char *bytes, std::size_t count) {
  if (m_console_needs_utf16)
    return WriteToConsole(handle, bytes, count);
  // Success means done: the count of bytes written is not examined.
  DWORD written = 0;
  if (WriteFile(AsHandle(handle), bytes, static_cast<DWORD>(count), &written, nullptr))
    return 0;
  return static_cast<int>(GetLastError());
}

// A console is written in UTF-16 and a file or pipe gets the Shift_JIS itself, so every
// character of the text reaches the reader.
bool Win32Platform::UserReadsJapanese(const unsigned char *, std::size_t) {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
}

int Win32Platform::WriteToConsole(Handle handle, const unsigned char *bytes, std::size_t count) {
  const std::string_view whole = m_blocks.Whole(bytes, count);
  if (whole.empty())
    return 0;
  std::wstring wide(whole.size(), L'\0'); // never more UTF-16 units than bytes
  const int wide_length =
      MultiByteToWideChar(kShiftJisCodePage, 0, whole.data(), static_cast<int>(whole.size()),
                          wide.data(), static_cast<int>(wide.size()));
  DWORD written = 0;
  if (WriteConsoleW(AsHandle(handle), wide.data(), static_cast<DWORD>(wide_length), &written,
                    nullptr))
    return 0;
  return static_cast<int>(GetLastError());
}

void Win32Platform::CloseHandle(Handle handle) { ::CloseHandle(AsHandle(handle)); }

bool Win32Platform::FindModule(std::uintptr_t address, Module &module) {
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(reinterpret_cast<LPCVOID>(address), &region, sizeof region) == 0 ||
      region.State != MEM_COMMIT)
    return false;
  // A committed region that belongs to no module (the heap, say) has no file name.
  ReadModulePath(static_cast<HMODULE>(region.AllocationBase), module.path);
  if (module.path.length == 0)
    return false;
  module.base = reinterpret_cast<std::uintptr_t>(region.AllocationBase);
  return true;
}

void Win32Platform::GetProgramPath(ModulePath &path) { ReadModulePath(nullptr, path); }

void Win32Platform::OfferUnhandledFailure(std::uintptr_t location) {
  // An ordinary input error is no crash: the system is not to show its error-report window.
  SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
  EXCEPTION_RECORD record;
  std::memset(&record, 0, sizeof record);
  record.ExceptionCode = kFailureExceptionCode;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = reinterpret_cast<PVOID>(location);
  CONTEXT context;
  std::memset(&context, 0, sizeof context);
  RtlCaptureContext(&context);
  EXCEPTION_POINTERS pointers{&record, &context};
  if (UnhandledExceptionFilter(&pointers) != EXCEPTION_CONTINUE_SEARCH)
    return;
  // The system keeps it (a debugger is attached, say): it gets the failure as an unhandled
  // exception of its own kind, so that the C++ runtime has nothing left to catch or write.
  RaiseException(kFailureExceptionCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
}

void Win32Platform::ExitProcess(int status) {
  if (m_blocks.Waiting()) {
    // A lead byte without its second byte would otherwise vanish from the console unseen; it
    // shows as the replacement character, as at a Linux terminal.
    const wchar_t replacement = 0xFFFD;
    DWORD written = 0;
    WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), &replacement, 1, &written, nullptr);
  }
  ::ExitProcess(static_cast<UINT>(status));
}

} // namespace gcd::platform
