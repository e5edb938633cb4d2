// win32_platform.cpp - the standard handles, ReadFile and WriteFile, VirtualQuery for modules.
#include "platform/win32/win32_platform.h"

#include <windows.h>

#include <cstring>
#include <string_view>

namespace gcd::platform {
namespace {

constexpr UINT kShiftJisCodePage = 932;
// The UTF-16 units of one write to a console: more than a block of 128 bytes has, with a lead
// byte that waited for it. A longer text, such as the help, goes in pieces.
constexpr std::size_t kConsoleUnits = 256;
// An application's own exception code (bit 29 set): "a failure of gcd".
constexpr DWORD kFailureExceptionCode = 0xE0474344;

HANDLE AsHandle(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

// The longest path that Windows has, in UTF-16 units, with its NUL.
constexpr std::size_t kLongestPath = 32768;

// The module's path in Shift_JIS, whatever the ANSI code page, so that the report is one encoding
// in files and at the console; a character that Shift_JIS cannot hold becomes '?'. The whole
// path is converted, so that its end, which names the module, is kept however long it is. The
// buffers of the longest path are static, with one thread to use them: the pages that a path
// does not reach are never touched, and the stack keeps its size.
void ReadModulePath(HMODULE module, ModulePath &path) {
  static wchar_t wide[kLongestPath];
  static char converted[2 * kLongestPath]; // at most two bytes a unit
  // A path that does not fit would come back cut, as long as the buffer without its NUL.
  const DWORD units = GetModuleFileNameW(module, wide, kLongestPath);
  const DWORD whole = units < kLongestPath ? units : kLongestPath - 1;
  const int length = whole == 0
                         ? 0
                         : WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, wide,
                                               static_cast<int>(whole), converted,
                                               static_cast<int>(sizeof converted), "?", nullptr);
  path.Assign(std::string_view(converted, static_cast<std::size_t>(length > 0 ? length : 0)));
}

// Converts Shift_JIS `text` of whole characters into `wide`, which has room for a unit a byte;
// returns the units written.
std::size_t Widen(std::string_view text, wchar_t *wide) {
  if (text.empty())
    return 0;
  const int units =
      MultiByteToWideChar(kShiftJisCodePage, 0, text.data(), static_cast<int>(text.size()), wide,
                          static_cast<int>(text.size()));
  return static_cast<std::size_t>(units > 0 ? units : 0);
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
  const ShiftJisBlocks::Whole whole = m_blocks.Take(bytes, count);
  wchar_t wide[kConsoleUnits]; // never more UTF-16 units than bytes
  std::size_t units = Widen(whole.joined, wide);
  std::string_view rest = whole.rest;
  // A block is one piece; a longer text goes in pieces of whole characters.
  do {
    const std::size_t piece = ShiftJisPrefixLength(rest, kConsoleUnits - units);
    units += Widen(rest.substr(0, piece), wide + units);
    rest.remove_prefix(piece);
    DWORD written = 0;
    if (units > 0 &&
        !WriteConsoleW(AsHandle(handle), wide, static_cast<DWORD>(units), &written, nullptr))
      return static_cast<int>(GetLastError());
    units = 0;
  } while (!rest.empty());
  return 0;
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
  // exception with the program's own code, the one that the filter was offered.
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
