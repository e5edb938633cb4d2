// platform.h - the narrow operating-system interface the rest of the program runs on.
//
// The streams and the failure report reach the system only through this class, so unit tests
// drive them with an in-memory fake, and each operating system has an implementation of its own.
#pragma once

#include "platform/shift_jis.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace gcd::platform {

enum class StandardStream { Input, Output };

// A standard handle as the system gives it: a descriptor on POSIX, a HANDLE on Windows.
using Handle = std::intptr_t;

// Whose numbers the system's error numbers are. The messages of I/O errors are keyed by Windows'
// numbers; another system's number that equals a key means something else there.
enum class ErrorNumbers : std::uint8_t { Windows, Posix };

struct HandleResult {
  bool obtained = false;
  Handle handle = 0;
  int error = 0; // the system's error number when the handle cannot be obtained
};

enum class FileType { CharacterDevice, FileOrPipe, Unknown };

enum class ReadOutcome {
  Read,       // `bytes` bytes arrived; 0 is the end of input
  BrokenPipe, // the writing end has gone: also the end of input
  Failed,     // `error` holds the system's error number
};

// Sixteen bytes on a 64-bit target, so that x86-64 and AArch64 return a read's result in two
// registers rather than through memory (on a 32-bit target it is twelve, returned in memory).
struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Read;
  int error = 0;
  std::size_t bytes = 0;
};

// A module path is held in at most 260 bytes; the array keeps room for a NUL.
inline constexpr std::size_t kModulePathSize = 261;

struct ModulePath {
  char bytes[kModulePathSize] = {};
  std::size_t length = 0;
  std::string_view View() const { return {bytes, length}; }
  // Takes the Shift_JIS `path` of any length, or as much of its end as fits in 260 bytes from the
  // start of a character: the end holds the module's name, whole unless the name alone is longer.
  // A lead byte at the very end, half a character, is left out.
  void Assign(std::string_view path) {
    const std::size_t start = ShiftJisSuffixStart(path, kModulePathSize - 1);
    length = ShiftJisPrefixLength(path, path.size()) - start;
    std::memcpy(bytes, path.data() + start, length);
    bytes[length] = '\0';
  }
  // Adds one whole character at the end. Where the path would pass 260 bytes, its first
  // characters make room: built a character at a time, it keeps the end that Assign keeps.
  void Append(std::string_view character) {
    std::size_t dropped = 0;
    while (length - dropped + character.size() > kModulePathSize - 1)
      dropped += ShiftJisCharacterLength(static_cast<unsigned char>(bytes[dropped]));
    if (dropped > 0) {
      length -= dropped;
      std::memmove(bytes, bytes + dropped, length);
    }
    std::memcpy(bytes + length, character.data(), character.size());
    length += character.size();
    bytes[length] = '\0';
  }
};

struct Module {
  std::uintptr_t base = 0; // the address at which the module starts
  ModulePath path;
};

class Platform {
public:
  virtual HandleResult GetStandardHandle(StandardStream stream) = 0;
  virtual FileType GetFileType(Handle handle) = 0;
  // At most `capacity` bytes, in one call of the system.
  virtual ReadResult Read(Handle handle, unsigned char *into, std::size_t capacity) = 0;
  // Returns 0 once all `count` bytes (at least one) are written, else the system's error number.
  virtual int Write(Handle handle, const unsigned char *bytes, std::size_t count) = 0;
  virtual void CloseHandle(Handle handle) = 0;
  // Whose numbers the error numbers above are.
  virtual ErrorNumbers ErrorNumbering() const = 0;

  // Whether the user reads the Shift_JIS `text` in Japanese: the system's setting of the
  // language of messages is Japanese, and the user's character set shows every character of it.
  virtual bool UserReadsJapanese(const unsigned char *text, std::size_t count) = 0;
  // Writes Shift_JIS text for the user to read, such as the help: in the character set the user
  // reads, whatever the output is (the dialogue's bytes, written by Write, never change for a
  // file or a pipe). Returns as Write does.
  virtual int WriteForReader(Handle handle, const unsigned char *bytes, std::size_t count) = 0;

  // The loaded module that holds `address`, its path in Shift_JIS; false when the system knows
  // of none.
  virtual bool FindModule(std::uintptr_t address, Module &module) = 0;
  // The path of the running program itself, in Shift_JIS; empty when the system gives none.
  virtual void GetProgramPath(ModulePath &path) = 0;
  // The byte that separates directories in a module path. Paths come in Shift_JIS, where the
  // second byte of a double-byte character can look like a backslash.
  virtual char PathSeparator() const = 0;

  // Offers a failure raised at `location`, about to be reported, to the system (a debugger may
  // want it). Returns when the report is to be written; when the system keeps the failure, it is
  // left to the system as its own unhandled failure, and this does not return.
  virtual void OfferUnhandledFailure(std::uintptr_t location) = 0;
  [[noreturn]] virtual void ExitProcess(int status) = 0;

protected:
  // Nothing deletes a platform through this class: without a virtual destructor there is no
  // deleting one, and so no call of operator delete, in any platform.
  ~Platform() = default;
};

} // namespace gcd::platform
