// contract_subject.h - what the read and write contract table (platform_contract_test.cpp) drives:
// a platform with a source and a sink of its own. The fake platform has a subject in the table's
// own file; the system's platform has one beside it, posix/posix_subject.cpp on Linux and
// win32/win32_subject.cpp on Windows, of which the build takes the system's.
#pragma once

#include "platform/platform.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace gcd::platform::contract {

// One outcome's error number on each platform, as its Read or Write returns it: POSIX gives
// Linux's errno, Windows gives GetLastError. kNotMade where the platform's system has no such
// source or sink.
inline constexpr int kNotMade = -1;
struct Errors {
  int posix = 0;
  int windows = 0;
};
inline constexpr Errors kNoError{0, 0};

// What a source holds: bytes that arrive `chunk` at a time, or a handle that cannot be read.
struct Source {
  std::string_view input;
  std::size_t chunk = 128;
  bool unreadable = false;
  // Each chunk, and the end, arrives only once a read waits for it in the system: on POSIX the
  // pipe is non-blocking, as a parent that shares it may make it, so that the wait is the
  // platform's own.
  bool late = false;
};

enum class SinkKind {
  TakesAll,    // a file
  Limited,     // a file that takes `room` bytes in all, under the system's size limit
  Full,        // a device that takes nothing (the Unix /dev/full; wine's drive Z: has it too)
  ReaderGone,  // a pipe whose reading end is closed
  FullAtFirst, // a pipe full to the brim, whose reader comes only once a write waits for room
};

struct Sink {
  SinkKind kind = SinkKind::TakesAll;
  std::size_t room = SIZE_MAX;
};

// One platform with a source and a sink of its own, as the table drives it.
class Subject {
public:
  virtual ~Subject() = default;
  virtual Platform &Under() = 0;
  virtual Handle Input() = 0;
  virtual Handle Output() = 0;
  // The number that this platform gives for an outcome.
  virtual int Number(const Errors &errors) const = 0;
  // Lets the next chunk of input arrive once the last one has been read, or the end after the
  // last chunk.
  virtual void Arrive() = 0;
  // The reader of a FullAtFirst sink comes, and from now on takes all that is written.
  virtual void Drain() {}
  // Runs `writes` as the sink's limit allows.
  virtual void Limited(const std::function<void()> &writes) { writes(); }
  // The bytes that reached the sink (after a FullAtFirst sink's filling).
  virtual std::string Received() = 0;
};

// The system's platform with the source and the sink; null where the system has no such kind.
std::unique_ptr<Subject> MakeSystemSubject(const Source &source, const Sink &sink);
// The system platform's name in the table's traces: "POSIX" or "Win32".
extern const char *const kSystemName;

// The calling thread as another thread watches it: the processor time it has used, and whether
// it sleeps in the system now, waiting.
class WatchedThread {
public:
  enum class State { Running, Waiting, Unknown };
  virtual ~WatchedThread() = default;
  virtual std::chrono::nanoseconds ProcessorTime() const = 0;
  virtual State Now() const = 0;
};
std::unique_ptr<WatchedThread> WatchThisThread();

} // namespace gcd::platform::contract
