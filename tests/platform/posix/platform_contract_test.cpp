// platform_contract_test.cpp - one table of reads and writes run against the fake platform and the
// POSIX platform alike, so that the fake the unit tests stand on cannot drift from the real one.
#include "platform/posix/posix_platform.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace gcd::platform {
namespace {

// What a source holds: bytes that arrive `chunk` at a time, or a descriptor that cannot be read.
struct Source {
  std::string_view input;
  std::size_t chunk = 128;
  bool unreadable = false;
};

// What a sink takes: everything, `room` bytes in all (a file under a size limit), or nothing.
struct Sink {
  std::size_t room = SIZE_MAX;
  bool full = false;
};

// One platform with a source and a sink of its own, as the table drives it.
class Subject {
public:
  virtual ~Subject() = default;
  virtual Platform &Under() = 0;
  virtual Handle Input() = 0;
  virtual Handle Output() = 0;
  // Lets the next chunk of input arrive once the last one has been read.
  virtual void Arrive() {}
  // Runs `writes` as the sink's limit allows.
  virtual void Limited(const std::function<void()> &writes) { writes(); }
  // The bytes that reached the sink.
  virtual std::string Received() = 0;
};

class FakeSubject final : public Subject {
public:
  FakeSubject(const Source &source, const Sink &sink) {
    m_platform.input = source.input;
    m_platform.max_chunk = source.chunk;
    if (source.unreadable) {
      for (int call = 1; call <= 8; ++call)
        m_platform.failing_reads.insert(call);
      m_platform.read_error = EISDIR;
    }
    m_platform.write_room = sink.room;
    m_platform.write_error = EFBIG;
    if (sink.full) {
      m_platform.all_writes_fail = true;
      m_platform.write_error = ENOSPC;
    }
  }
  Platform &Under() override { return m_platform; }
  Handle Input() override { return 10; }
  Handle Output() override { return 11; }
  std::string Received() override { return m_platform.Output(); }

private:
  testing::FakePlatform m_platform;
};

// Input through a pipe fed one chunk at a time; output to a scratch file under a size limit, or
// to /dev/full.
class PosixSubject final : public Subject {
public:
  PosixSubject(const Source &source, const Sink &sink) : m_source(source), m_room(sink.room) {
    if (source.unreadable) {
      m_input = open("/", O_RDONLY | O_DIRECTORY);
    } else {
      int ends[2];
      EXPECT_EQ(pipe(ends), 0);
      m_input = ends[0];
      m_feed = ends[1];
    }
    m_output = sink.full ? open("/dev/full", O_WRONLY) : fileno(m_file.get());
  }
  ~PosixSubject() override {
    close(m_input);
    if (m_feed >= 0)
      close(m_feed);
    if (m_output != fileno(m_file.get()))
      close(m_output);
  }
  Platform &Under() override { return m_platform; }
  Handle Input() override { return m_input; }
  Handle Output() override { return m_output; }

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

  void Limited(const std::function<void()> &writes) override {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    if (m_room != SIZE_MAX)
      limited.rlim_cur = static_cast<rlim_t>(m_room);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    writes();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  }

  std::string Received() override {
    std::string received;
    char buffer[256];
    ssize_t count;
    for (off_t at = 0; (count = pread(m_output, buffer, sizeof buffer, at)) > 0; at += count)
      received.append(buffer, static_cast<std::size_t>(count));
    return received;
  }

private:
  PosixPlatform m_platform; // ignores SIGXFSZ, so that a write past the limit fails instead
  Source m_source;
  std::size_t m_room;
  std::size_t m_fed = 0;
  int m_input = -1;
  int m_feed = -1;
  std::unique_ptr<std::FILE, int (*)(std::FILE *)> m_file{std::tmpfile(), std::fclose};
  int m_output = -1;
};

using MakeSubject = std::function<std::unique_ptr<Subject>(const Source &, const Sink &)>;

const struct {
  const char *name;
  MakeSubject make;
} kSubjects[] = {
    {"fake",
     [](const Source &source, const Sink &sink) -> std::unique_ptr<Subject> {
       return std::make_unique<FakeSubject>(source, sink);
     }},
    {"POSIX",
     [](const Source &source, const Sink &sink) -> std::unique_ptr<Subject> {
       return std::make_unique<PosixSubject>(source, sink);
     }},
};

// A read as "bytes", "end" for the end of input, or "fails <error>".
std::string Shown(const ReadResult &result, const unsigned char *bytes) {
  switch (result.outcome) {
  case ReadOutcome::Read:
    return result.bytes == 0 ? "end"
                             : std::string(reinterpret_cast<const char *>(bytes), result.bytes);
  case ReadOutcome::BrokenPipe:
    return "broken pipe";
  case ReadOutcome::Failed:
    return "fails " + std::to_string(result.error);
  }
  return "?";
}

TEST(Platform, ReadsTheSameOnTheFakeAndOnPosix) {
  const struct {
    const char *name;
    Source source;
    std::size_t capacity;
    std::vector<std::string> reads;
  } cases[] = {
      {"all at once", {.input = "12 18\r\n"}, 128, {"12 18\r\n", "end"}},
      {"short reads", {.input = "1234567890", .chunk = 3}, 128, {"123", "456", "789", "0", "end"}},
      {"less room than input", {.input = "abcdefg"}, 3, {"abc", "def", "g", "end"}},
      {"nothing, then the end for good", {.input = ""}, 128, {"end", "end", "end"}},
      {"a descriptor that cannot be read",
       {.input = "", .unreadable = true},
       128,
       {"fails 21", "fails 21"}},
  };
  for (const auto &[subject_name, make] : kSubjects)
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(subject_name) + ": " + c.name);
      const std::unique_ptr<Subject> subject = make(c.source, Sink{});
      std::vector<std::string> reads;
      for (std::size_t read = 0; read < c.reads.size(); ++read) {
        subject->Arrive();
        unsigned char into[128];
        reads.push_back(Shown(subject->Under().Read(subject->Input(), into, c.capacity), into));
      }
      EXPECT_EQ(reads, c.reads);
    }
}

TEST(Platform, WritesTheSameOnTheFakeAndOnPosix) {
  const struct {
    const char *name;
    Sink sink;
    std::vector<std::string> blocks;
    std::vector<int> results;
    std::string received;
  } cases[] = {
      {"blocks in order", {.room = SIZE_MAX}, {"ab", "cd", "ef"}, {0, 0, 0}, "abcdef"},
      {"a block cut by the limit", {.room = 3}, {"ab", "cd", "ef"}, {0, EFBIG, EFBIG}, "abc"},
      {"the limit at a block's end", {.room = 2}, {"ab", "cd"}, {0, EFBIG}, "ab"},
      {"a sink that takes nothing", {.full = true}, {"ab", "cd"}, {ENOSPC, ENOSPC}, ""},
  };
  for (const auto &[subject_name, make] : kSubjects)
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(subject_name) + ": " + c.name);
      const std::unique_ptr<Subject> subject = make(Source{}, c.sink);
      std::vector<int> results;
      subject->Limited([&] {
        for (const std::string &block : c.blocks)
          results.push_back(subject->Under().Write(
              subject->Output(), reinterpret_cast<const unsigned char *>(block.data()),
              block.size()));
      });
      EXPECT_EQ(results, c.results);
      EXPECT_EQ(subject->Received(), c.received);
    }
}

} // namespace
} // namespace gcd::platform
