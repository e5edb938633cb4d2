// platform_contract_test.cpp - one table of reads and writes run against the fake platform and
// the system's platform alike (POSIX on Linux, Win32 under wine), so that the fake the unit tests
// stand on cannot drift from the real ones, nor the real ones from each other. Each outcome's
// error number is given for each platform, as its Read or Write returns it.
//
// Every call runs on a thread of its own and is watched: a call that should wait in the system
// must sleep there (a call that spins fails once it has used kBusy of processor time), and must
// return once what it waits for has come (one that sleeps on for kStillWaiting waits on something
// else); a call that never returns fails the test after the patience, and the suite goes on.
#include "contract_subject.h"

#include "fake_platform.h"
#include "patience.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gcd::platform::contract {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::nanoseconds kBusy = 2s;
constexpr std::chrono::milliseconds kStillWaiting = 3s;
// Where the system does not say whether a thread waits, the time after which it is taken to.
constexpr std::chrono::milliseconds kTakenToWait = 200ms;

// Windows' numbers, as GetLastError gives them.
constexpr int kInvalidFunction = 1; // ERROR_INVALID_FUNCTION
constexpr int kDiskFull = 112;      // ERROR_DISK_FULL
constexpr int kNoData = 232;        // ERROR_NO_DATA: the pipe's reader has gone

// The number of the system's platform for an outcome: the fake stands in for that platform, and
// gives its numbers.
int SystemNumber(const Errors &errors) {
#ifdef _WIN32
  return errors.windows;
#else
  return errors.posix;
#endif
}

class FakeSubject final : public Subject {
public:
  FakeSubject(const Source &source, const Sink &sink, const Errors &fails) {
    m_platform.input = source.input;
    m_platform.max_chunk = source.chunk;
    if (source.unreadable) {
      for (int call = 1; call <= 8; ++call)
        m_platform.failing_reads.insert(call);
      m_platform.read_error = Number(fails);
    }
    m_platform.write_error = Number(fails);
    if (sink.kind == SinkKind::Limited)
      m_platform.write_room = sink.room;
    m_platform.all_writes_fail = sink.kind == SinkKind::Full || sink.kind == SinkKind::ReaderGone;
  }
  Platform &Under() override { return m_platform; }
  Handle Input() override { return 10; }
  Handle Output() override { return 11; }
  int Number(const Errors &errors) const override { return SystemNumber(errors); }
  void Arrive() override {} // all of the input is there from the start
  std::string Received() override { return m_platform.Output(); }

private:
  testing::FakePlatform m_platform;
};

using MakeSubject =
    std::function<std::unique_ptr<Subject>(const Source &, const Sink &, const Errors &)>;

const struct {
  const char *name;
  MakeSubject make;
} kSubjects[] = {
    {"fake",
     [](const Source &source, const Sink &sink, const Errors &fails) -> std::unique_ptr<Subject> {
       return std::make_unique<FakeSubject>(source, sink, fails);
     }},
    {kSystemName, [](const Source &source, const Sink &sink,
                     const Errors &) { return MakeSystemSubject(source, sink); }},
};

// A call of the platform's on a thread of its own, watched from the test's thread. A call that
// has not returned when the Call goes is left to run, and keeps what it holds.
class Call {
public:
  explicit Call(std::function<void()> body) : m_state(std::make_shared<State>()) {
    m_thread = std::thread([state = m_state, body = std::move(body)] {
      state->watched = WatchThisThread();
      state->started = true;
      body();
      state->returned = true;
    });
    while (!m_state->started)
      std::this_thread::yield();
  }
  ~Call() {
    if (m_state->returned)
      m_thread.join();
    else
      m_thread.detach();
  }
  Call(const Call &) = delete;
  Call &operator=(const Call &) = delete;

  // Until the call sleeps in the system, or has returned.
  ::testing::AssertionResult AwaitsOrReturns() {
    const Clock::time_point begun = Clock::now();
    const std::chrono::nanoseconds used = m_state->watched->ProcessorTime();
    const Clock::time_point deadline = begun + testing::Patience();
    while (!m_state->returned) {
      const WatchedThread::State now = m_state->watched->Now();
      if (now == WatchedThread::State::Waiting ||
          (now == WatchedThread::State::Unknown && Clock::now() - begun >= kTakenToWait))
        return ::testing::AssertionSuccess();
      if (const auto failure = Checked(used, deadline))
        return ::testing::AssertionFailure() << *failure << " where it should wait";
      std::this_thread::sleep_for(1ms);
    }
    return ::testing::AssertionSuccess();
  }

  // Until the call has returned.
  ::testing::AssertionResult Returns() {
    const std::chrono::nanoseconds used = m_state->watched->ProcessorTime();
    const Clock::time_point deadline = Clock::now() + testing::Patience();
    std::optional<Clock::time_point> waiting_since;
    while (!m_state->returned) {
      if (m_state->watched->Now() != WatchedThread::State::Waiting)
        waiting_since.reset();
      else if (!waiting_since)
        waiting_since = Clock::now();
      else if (Clock::now() - *waiting_since >= kStillWaiting)
        return ::testing::AssertionFailure()
               << "the call still sleeps in the system after what it waits for has come";
      if (const auto failure = Checked(used, deadline))
        return ::testing::AssertionFailure() << *failure << " where it should return";
      std::this_thread::sleep_for(1ms);
    }
    return ::testing::AssertionSuccess();
  }

private:
  struct State {
    std::unique_ptr<WatchedThread> watched;
    std::atomic<bool> started{false};
    std::atomic<bool> returned{false};
  };

  // Why a call that has run since `used` of processor time, until now, has to be given up.
  std::optional<std::string> Checked(std::chrono::nanoseconds used, Clock::time_point deadline) {
    const auto spent = m_state->watched->ProcessorTime() - used;
    if (spent >= kBusy)
      return "the call spins: " +
             std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()) +
             " ms of processor time";
    if (Clock::now() >= deadline) {
      testing::PatienceRanOut();
      return std::string("the call has not returned within the patience");
    }
    return std::nullopt;
  }

  std::shared_ptr<State> m_state;
  std::thread m_thread;
};

// A read as "bytes", "end" for the end of input (a read of nothing, or the writer gone), or
// "fails <error>".
std::string Shown(const ReadResult &result, const unsigned char *bytes) {
  switch (result.outcome) {
  case ReadOutcome::Read:
    return result.bytes == 0 ? "end"
                             : std::string(reinterpret_cast<const char *>(bytes), result.bytes);
  case ReadOutcome::BrokenPipe:
    return result.bytes == 0 && result.error == 0 ? "end" : "broken pipe, and more";
  case ReadOutcome::Failed:
    return "fails " + std::to_string(result.error);
  }
  return "?";
}

// The table's outcomes with "fails" given the subject's number for the row.
std::vector<std::string> Expected(std::vector<std::string> outcomes, const Subject &subject,
                                  const Errors &fails) {
  for (std::string &outcome : outcomes)
    if (outcome == "fails")
      outcome.append(" ").append(std::to_string(subject.Number(fails)));
  return outcomes;
}

TEST(PlatformContract, ReadsTheSameOnTheFakeAndTheSystem) {
  const struct {
    const char *name;
    Source source;
    std::size_t capacity;
    std::vector<std::string> reads;
    Errors fails = kNoError;
  } cases[] = {
      {"all at once", {.input = "12 18\r\n"}, 128, {"12 18\r\n", "end"}},
      {"short reads", {.input = "1234567890", .chunk = 3}, 128, {"123", "456", "789", "0", "end"}},
      {"less room than input", {.input = "abcdefg"}, 3, {"abc", "def", "g", "end"}},
      {"nothing, then the end for good", {.input = ""}, 128, {"end", "end", "end"}},
      {"a handle that cannot be read",
       {.input = "", .unreadable = true},
       128,
       {"fails", "fails"},
       {EISDIR, kInvalidFunction}},
      // The read finds nothing and waits; what comes then is what it gives.
      {"a pair that comes while the read waits, then the end",
       {.input = "12 18\r\n", .late = true},
       128,
       {"12 18\r\n", "end"}},
      {"the end that comes while the read waits", {.input = "", .late = true}, 128, {"end"}},
  };
  for (const auto &[subject_name, make] : kSubjects)
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(subject_name) + ": " + c.name);
      const std::shared_ptr<Subject> subject = make(c.source, Sink{}, c.fails);
      ASSERT_NE(subject, nullptr);
      std::vector<std::string> reads;
      for (std::size_t read = 0; read < c.reads.size(); ++read) {
        auto into = std::make_shared<std::array<unsigned char, 128>>();
        auto result = std::make_shared<ReadResult>();
        if (!c.source.late)
          subject->Arrive();
        Call call([subject, into, result, capacity = c.capacity] {
          *result = subject->Under().Read(subject->Input(), into->data(), capacity);
        });
        if (c.source.late) {
          ASSERT_TRUE(call.AwaitsOrReturns()) << "read " << read + 1;
          subject->Arrive();
        }
        ASSERT_TRUE(call.Returns()) << "read " << read + 1;
        reads.push_back(Shown(*result, into->data()));
      }
      EXPECT_EQ(reads, Expected(c.reads, *subject, c.fails));
    }
}

TEST(PlatformContract, WritesTheSameOnTheFakeAndTheSystem) {
  const Errors too_big{EFBIG, kNotMade};
  const struct {
    const char *name;
    Sink sink;
    std::vector<std::string> blocks;
    std::vector<std::string> results;
    std::string received;
    Errors fails = kNoError;
  } cases[] = {
      {"blocks in order", {}, {"ab", "cd", "ef"}, {"done", "done", "done"}, "abcdef"},
      {"a block cut by the limit",
       {.kind = SinkKind::Limited, .room = 3},
       {"ab", "cd", "ef"},
       {"done", "fails", "fails"},
       "abc",
       too_big},
      {"the limit at a block's end",
       {.kind = SinkKind::Limited, .room = 2},
       {"ab", "cd"},
       {"done", "fails"},
       "ab",
       too_big},
      {"a device that takes nothing",
       {.kind = SinkKind::Full},
       {"ab", "cd"},
       {"fails", "fails"},
       "",
       {ENOSPC, kDiskFull}},
      {"a pipe whose reader has gone",
       {.kind = SinkKind::ReaderGone},
       {"ab", "cd"},
       {"fails", "fails"},
       "",
       {EPIPE, kNoData}},
      // The first write finds no room and waits; once the reader comes, every block goes.
      {"room that comes while the write waits",
       {.kind = SinkKind::FullAtFirst},
       {"ab", "cd"},
       {"done", "done"},
       "abcd"},
  };
  for (const auto &[subject_name, make] : kSubjects)
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(subject_name) + ": " + c.name);
      if (SystemNumber(c.fails) == kNotMade)
        continue; // the system has no such sink
      const std::shared_ptr<Subject> subject = make(Source{}, c.sink, c.fails);
      ASSERT_NE(subject, nullptr);
      std::vector<std::string> results;
      ::testing::AssertionResult went_through = ::testing::AssertionSuccess();
      subject->Limited([&] {
        for (const std::string &block : c.blocks) {
          auto written = std::make_shared<int>(-1);
          Call call([subject, written, block] {
            *written = subject->Under().Write(subject->Output(),
                                              reinterpret_cast<const unsigned char *>(block.data()),
                                              block.size());
          });
          if (c.sink.kind == SinkKind::FullAtFirst) {
            if (!(went_through = call.AwaitsOrReturns()))
              return;
            subject->Drain();
          }
          if (!(went_through = call.Returns()))
            return;
          results.push_back(*written == 0 ? "done" : "fails " + std::to_string(*written));
        }
      });
      ASSERT_TRUE(went_through) << "block " << results.size() + 1;
      EXPECT_EQ(results, Expected(c.results, *subject, c.fails));
      EXPECT_EQ(subject->Received(), c.received);
    }
}

} // namespace
} // namespace gcd::platform::contract
