// win32_subject.cpp - the Win32 platform as the contract table drives it, under wine: input
// through a Windows pipe fed one chunk at a time, or a folder; output to a scratch file, the
// Unix /dev/full on wine's drive Z:, or a Windows pipe. Windows has no limit on a file's size,
// so the Limited sink is not made.
#include "contract_subject.h"

#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

namespace gcd::platform::contract {
namespace {

Handle FromHandle(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

// The bytes a pipe holds, unread.
DWORD Unread(HANDLE pipe) {
  DWORD available = 0;
  return PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) ? available : 0;
}

class Win32Subject final : public Subject {
public:
  Win32Subject(const Source &source, const Sink &sink) : m_source(source) {
    if (source.unreadable) {
      m_input = CreateFileW(L".", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      EXPECT_NE(m_input, INVALID_HANDLE_VALUE);
    } else {
      EXPECT_TRUE(CreatePipe(&m_input, &m_feed, nullptr, 0));
    }
    switch (sink.kind) {
    case SinkKind::TakesAll: {
      wchar_t folder[MAX_PATH];
      wchar_t name[MAX_PATH];
      EXPECT_NE(GetTempPathW(MAX_PATH, folder), 0u);
      EXPECT_NE(GetTempFileNameW(folder, L"gcd", 0, name), 0u);
      m_output = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      EXPECT_NE(m_output, INVALID_HANDLE_VALUE);
      m_output_is_file = true;
      break;
    }
    case SinkKind::Limited:
      break; // not made
    case SinkKind::Full:
      m_output = CreateFileW(L"Z:\\dev\\full", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
      EXPECT_NE(m_output, INVALID_HANDLE_VALUE) << "no /dev/full on drive Z: (not under wine?)";
      break;
    case SinkKind::ReaderGone:
      EXPECT_TRUE(CreatePipe(&m_reader, &m_output, nullptr, 0));
      CloseHandle(m_reader);
      m_reader = nullptr;
      break;
    case SinkKind::FullAtFirst:
      // A pipe of the least room: a write waits until the reader has taken its bytes.
      EXPECT_TRUE(CreatePipe(&m_reader, &m_output, nullptr, 1));
      break;
    }
  }

  ~Win32Subject() override {
    if (m_output != nullptr && m_output != INVALID_HANDLE_VALUE)
      CloseHandle(m_output); // which ends a drainer's reading
    if (m_drainer.joinable())
      m_drainer.join();
    for (const HANDLE handle : {m_input, m_feed, m_reader})
      if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
  }

  Platform &Under() override { return m_platform; }
  Handle Input() override { return FromHandle(m_input); }
  Handle Output() override { return FromHandle(m_output); }
  int Number(const Errors &errors) const override { return errors.windows; }

  void Arrive() override {
    if (m_feed == nullptr || Unread(m_input) > 0)
      return;
    if (m_fed == m_source.input.size()) {
      CloseHandle(m_feed); // the writer has gone: the end of input
      m_feed = nullptr;
      return;
    }
    const std::string_view chunk = m_source.input.substr(m_fed, m_source.chunk);
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(m_feed, chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr));
    ASSERT_EQ(written, chunk.size());
    m_fed += chunk.size();
  }

  void Drain() override {
    if (m_reader == nullptr || m_drainer.joinable())
      return;
    m_drainer = std::thread([this] {
      char buffer[4096];
      DWORD count = 0;
      while (ReadFile(m_reader, buffer, sizeof buffer, &count, nullptr) && count > 0)
        m_drained.append(buffer, count);
    });
  }

  std::string Received() override {
    if (m_drainer.joinable()) {
      CloseHandle(m_output);
      m_output = nullptr;
      m_drainer.join();
      m_drainer = {};
      return m_drained;
    }
    std::string received;
    if (!m_output_is_file)
      return received;
    SetFilePointer(m_output, 0, nullptr, FILE_BEGIN);
    char buffer[256];
    DWORD count = 0;
    while (ReadFile(m_output, buffer, sizeof buffer, &count, nullptr) && count > 0)
      received.append(buffer, count);
    return received;
  }

private:
  Win32Platform m_platform;
  Source m_source;
  std::size_t m_fed = 0;
  HANDLE m_input = nullptr;
  HANDLE m_feed = nullptr;
  HANDLE m_output = nullptr;
  bool m_output_is_file = false;
  HANDLE m_reader = nullptr; // a pipe sink's reading end
  std::thread m_drainer;
  std::string m_drained;
};

// Windows tells a thread's processor time but not whether it waits now.
class Win32Thread final : public WatchedThread {
public:
  Win32Thread() {
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &m_thread,
                    THREAD_QUERY_INFORMATION, FALSE, 0);
  }
  ~Win32Thread() override {
    if (m_thread != nullptr)
      CloseHandle(m_thread);
  }

  std::chrono::nanoseconds ProcessorTime() const override {
    FILETIME created, ended, kernel, user;
    if (m_thread == nullptr || !GetThreadTimes(m_thread, &created, &ended, &kernel, &user))
      return std::chrono::nanoseconds(0);
    const auto units = [](const FILETIME &time) { // of 100 ns
      return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return std::chrono::nanoseconds(100 * (units(kernel) + units(user)));
  }

  State Now() const override { return State::Unknown; }

private:
  HANDLE m_thread = nullptr;
};

} // namespace

const char *const kSystemName = "Win32";

std::unique_ptr<Subject> MakeSystemSubject(const Source &source, const Sink &sink) {
  if (sink.kind == SinkKind::Limited)
    return nullptr;
  return std::make_unique<Win32Subject>(source, sink);
}

std::unique_ptr<WatchedThread> WatchThisThread() { return std::make_unique<Win32Thread>(); }

} // namespace gcd::platform::contract
