// posix_subject.cpp - the POSIX platform as the contract table drives it: input through a pipe fed
// one chunk at a time, output to a scratch file under a size limit, /dev/full or a pipe; and a
// thread watched through /proc.
#include "contract_subject.h"

#include "platform/posix/posix_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace gcd::platform::contract {
namespace {

class PosixSubject final : public Subject {
public:
  PosixSubject(const Source &source, const Sink &sink) : m_source(source), m_sink(sink) {
    if (source.unreadable) {
      m_input = open("/", O_RDONLY | O_DIRECTORY);
    } else {
      int ends[2];
      EXPECT_EQ(pipe(ends), 0);
      m_input = ends[0];
      m_feed = ends[1];
      if (source.late)
        fcntl(m_input, F_SETFL, fcntl(m_input, F_GETFL) | O_NONBLOCK);
    }
    switch (sink.kind) {
    case SinkKind::TakesAll:
    case SinkKind::Limited:
      m_file.reset(std::tmpfile());
      m_output = fileno(m_file.get());
      break;
    case SinkKind::Full:
      m_output = open("/dev/full", O_WRONLY);
      break;
    case SinkKind::ReaderGone:
    case SinkKind::FullAtFirst: {
      int ends[2];
      EXPECT_EQ(pipe(ends), 0);
      m_output = ends[1];
      m_reader = ends[0];
      if (sink.kind == SinkKind::ReaderGone) {
        close(m_reader);
        m_reader = -1;
      } else {
        Fill();
      }
      break;
    }
    }
  }

  ~PosixSubject() override {
    if (m_file == nullptr && m_output >= 0)
      close(m_output); // which ends a drainer's reading
    if (m_drainer.joinable())
      m_drainer.join();
    for (const int descriptor : {m_input, m_feed, m_reader})
      if (descriptor >= 0)
        close(descriptor);
  }

  Platform &Under() override { return m_platform; }
  Handle Input() override { return m_input; }
  Handle Output() override { return m_output; }
  int Number(const Errors &errors) const override { return errors.posix; }

  void Arrive() override {
    int unread = 0;
    if (m_feed < 0 || ioctl(m_input, FIONREAD, &unread) != 0 || unread > 0)
      return;
    if (m_fed == m_source.input.size()) {
      close(m_feed); // the writer has gone: the end of input
      m_feed = -1;
      return;
    }
    const std::string_view chunk = m_source.input.substr(m_fed, m_source.chunk);
    ASSERT_EQ(write(m_feed, chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
    m_fed += chunk.size();
  }

  // The reader takes the filling at once, so that a write has room when this returns, then
  // everything else, on a thread of its own, until the writing end closes.
  void Drain() override {
    if (m_reader < 0 || m_drainer.joinable())
      return;
    char filling[4096];
    while (m_drained.size() < m_filled) {
      const ssize_t count =
          read(m_reader, filling, std::min(sizeof filling, m_filled - m_drained.size()));
      ASSERT_GT(count, 0);
      m_drained.append(filling, static_cast<std::size_t>(count));
    }
    m_drainer = std::thread([this] {
      char buffer[4096];
      for (ssize_t count; (count = read(m_reader, buffer, sizeof buffer)) > 0;)
        m_drained.append(buffer, static_cast<std::size_t>(count));
    });
  }

  void Limited(const std::function<void()> &writes) override {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    if (m_sink.kind == SinkKind::Limited)
      limited.rlim_cur = static_cast<rlim_t>(m_sink.room);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    writes();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  }

  std::string Received() override {
    std::string received;
    if (m_drainer.joinable()) {
      close(m_output);
      m_drainer.join();
      m_drainer = {};
      m_output = -1;
      return m_drained.substr(std::min(m_filled, m_drained.size()));
    }
    if (m_file == nullptr)
      return received;
    char buffer[256];
    ssize_t count;
    for (off_t at = 0; (count = pread(m_output, buffer, sizeof buffer, at)) > 0; at += count)
      received.append(buffer, static_cast<std::size_t>(count));
    return received;
  }

private:
  // Fills the pipe until a write would wait, through a non-blocking writing end.
  void Fill() {
    fcntl(m_output, F_SETFL, fcntl(m_output, F_GETFL) | O_NONBLOCK);
    const std::string filler(4096, '.');
    for (ssize_t count; (count = write(m_output, filler.data(), filler.size())) > 0;)
      m_filled += static_cast<std::size_t>(count);
    // The last pages may take a little less than a whole write.
    for (ssize_t count; (count = write(m_output, filler.data(), 1)) > 0;)
      m_filled += static_cast<std::size_t>(count);
    EXPECT_EQ(errno, EAGAIN);
  }

  PosixPlatform m_platform; // ignores SIGXFSZ and SIGPIPE, so that such writes fail instead
  Source m_source;
  Sink m_sink;
  std::size_t m_fed = 0;
  int m_input = -1;
  int m_feed = -1;
  std::unique_ptr<std::FILE, int (*)(std::FILE *)> m_file{nullptr, std::fclose};
  int m_output = -1;
  int m_reader = -1; // a pipe sink's reading end
  std::size_t m_filled = 0;
  std::thread m_drainer;
  std::string m_drained;
};

// The thread's state from /proc: 'S' while it sleeps in a call that waits.
class PosixThread final : public WatchedThread {
public:
  PosixThread()
      : m_stat("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/stat"),
        m_clock_known(pthread_getcpuclockid(pthread_self(), &m_clock) == 0) {}

  std::chrono::nanoseconds ProcessorTime() const override {
    timespec used{};
    if (!m_clock_known || clock_gettime(m_clock, &used) != 0)
      return std::chrono::nanoseconds(0);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
  }

  State Now() const override {
    std::ifstream file(m_stat);
    std::string line;
    if (!std::getline(file, line))
      return State::Unknown;
    // The name in parentheses may hold blanks and parentheses of its own; the state follows it.
    const std::size_t name_end = line.rfind(") ");
    if (name_end == std::string::npos || name_end + 2 >= line.size())
      return State::Unknown;
    return line[name_end + 2] == 'S' ? State::Waiting : State::Running;
  }

private:
  std::string m_stat;
  clockid_t m_clock{};
  bool m_clock_known;
};

} // namespace

const char *const kSystemName = "POSIX";

std::unique_ptr<Subject> MakeSystemSubject(const Source &source, const Sink &sink) {
  return std::make_unique<PosixSubject>(source, sink);
}

std::unique_ptr<WatchedThread> WatchThisThread() { return std::make_unique<PosixThread>(); }

} // namespace gcd::platform::contract
