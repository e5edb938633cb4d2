// fake_platform.h - an in-memory platform that misbehaves on request, like real pipes do.
#pragma once

#include "platform/platform.h"
#include "run_end.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace gcd::testing {

class FakePlatform : public platform::Platform {
public:
  // Standard input.
  std::string input;
  std::size_t max_chunk = 128; // 1 behaves like a slow pipe
  bool input_available = true; // false: the handle cannot be obtained
  int input_handle_error = 9;  // the error number then
  std::set<int> failing_reads; // 1-based numbers of the read calls that fail
  int read_error = 5;
  bool ends_with_broken_pipe = false;

  // Standard output.
  bool output_available = true;
  int output_handle_error = 9;
  platform::FileType output_type = platform::FileType::FileOrPipe;
  std::set<int> failing_writes; // 1-based numbers of the write calls that fail, writing nothing
  bool all_writes_fail = false;
  // The bytes the output takes in all, as a file under a size limit: a write past it puts out
  // what fits and fails, as the real platform's writes do.
  std::size_t write_room = SIZE_MAX;
  // The user's language and the writes of text for the reader among all the writes.
  bool user_reads_japanese = false;
  int writes_for_reader = 0;
  int write_error = 28;
  // Whose numbers the error numbers above are: by default Windows', for which the messages were
  // written.
  platform::ErrorNumbers error_numbers = platform::ErrorNumbers::Windows;

  // Modules. The paths are given as a platform gives them: as much of their end as fits in 260
  // bytes from the start of a Shift_JIS character.
  bool module_found = true;
  std::uintptr_t module_base = 0x400000;
  std::string module_path = "/usr/bin/gcd";
  std::string program_path = "/usr/bin/gcd";
  char separator = '/';

  // Failures: whether the system keeps them (a debugger is attached).
  bool system_keeps_failures = false;

  // What happened.
  // One entry per write call that put out bytes: the whole block, or what fitted of a failed one.
  std::vector<std::string> writes;
  int read_calls = 0;
  std::vector<std::size_t> read_capacities; // the size each read call asked for
  int write_calls = 0;
  int input_handle_requests = 0;
  int output_handle_requests = 0;
  std::vector<platform::Handle> closed_handles;
  std::string japanese_text_asked; // the text last asked whether the user reads it in Japanese

  std::string Output() const {
    std::string all;
    for (const std::string &block : writes)
      all += block;
    return all;
  }

  platform::HandleResult GetStandardHandle(platform::StandardStream stream) override {
    const bool is_input = stream == platform::StandardStream::Input;
    ++(is_input ? input_handle_requests : output_handle_requests);
    const bool available = is_input ? input_available : output_available;
    if (!available)
      return {.obtained = false,
              .handle = 0,
              .error = is_input ? input_handle_error : output_handle_error};
    return {.obtained = true, .handle = is_input ? 10 : 11, .error = 0};
  }

  platform::FileType GetFileType(platform::Handle) override { return output_type; }

  platform::ReadResult Read(platform::Handle, unsigned char *into, std::size_t capacity) override {
    ++read_calls;
    read_capacities.push_back(capacity);
    if (failing_reads.count(read_calls) != 0)
      return {.outcome = platform::ReadOutcome::Failed, .error = read_error, .bytes = 0};
    const std::size_t count = std::min({capacity, max_chunk, input.size() - m_read_offset});
    if (count == 0 && ends_with_broken_pipe)
      return {.outcome = platform::ReadOutcome::BrokenPipe, .error = 0, .bytes = 0};
    std::memcpy(into, input.data() + m_read_offset, count);
    m_read_offset += count;
    return {.outcome = platform::ReadOutcome::Read, .error = 0, .bytes = count};
  }

  int Write(platform::Handle, const unsigned char *bytes, std::size_t count) override {
    ++write_calls;
    if (all_writes_fail || failing_writes.count(write_calls) != 0)
      return write_error;
    const std::size_t fits = std::min(count, write_room);
    if (fits > 0)
      writes.emplace_back(reinterpret_cast<const char *>(bytes), fits);
    write_room -= fits;
    return fits == count ? 0 : write_error;
  }

  bool UserReadsJapanese(const unsigned char *text, std::size_t count) override {
    japanese_text_asked.assign(reinterpret_cast<const char *>(text), count);
    return user_reads_japanese;
  }
  int WriteForReader(platform::Handle handle, const unsigned char *bytes,
                     std::size_t count) override {
    ++writes_for_reader;
    return Write(handle, bytes, count);
  }

  void CloseHandle(platform::Handle handle) override { closed_handles.push_back(handle); }
  platform::ErrorNumbers ErrorNumbering() const override { return error_numbers; }

  bool FindModule(std::uintptr_t, platform::Module &module) override {
    if (!module_found)
      return false;
    module.base = module_base;
    module.path.Assign(module_path);
    return true;
  }

  void GetProgramPath(platform::ModulePath &path) override { path.Assign(program_path); }
  char PathSeparator() const override { return separator; }
  // Both end the run in RunUntilItEnds (run_end.h), which says how it ended.
  void OfferUnhandledFailure(std::uintptr_t location) override {
    if (system_keeps_failures)
      LeaveToSystemInstead(location);
  }
  [[noreturn]] void ExitProcess(int status) override { ExitInstead(status); }

private:
  std::size_t m_read_offset = 0;
};

} // namespace gcd::testing
