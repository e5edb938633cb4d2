// long_input_test.cpp - hundreds of megabytes through the program, with its memory kept flat.
//
// The input is made on the fly and never stored: each line holds a pair and a long run of bytes
// that the rest of the line is discarded with.
#include "child_process.h"
#include "expected_texts.h"
#include "run_gcd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace gcd::e2e {
namespace {

struct LongRun {
  std::uint64_t output_bytes = 0;
  std::string output_end; // the last bytes written
  int exit_status = -1;
  long peak_kilobytes = 0;
};

// The program's own peak resident memory. (The rusage of a child also counts what the forked
// test process held before exec, so it cannot tell a program smaller than the test.)
long PeakKilobytes(pid_t program) {
  std::ifstream status("/proc/" + std::to_string(program) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stol(line.substr(6));
  return -1;
}

// Output that has reached the pipe once the program has answered every line and waits for
// more: all full blocks of 128 bytes.
std::uint64_t WrittenBeforeTheEnd(std::uint64_t lines) {
  using namespace expected;
  const std::uint64_t text = kBanner.size() +
                             lines * (kPrompt.size() + ResultLines("84", "36", "12").size()) +
                             kPrompt.size();
  return text / 128 * 128;
}

LongRun RunOverLines(std::uint64_t lines, std::size_t filler) {
  std::signal(SIGPIPE, SIG_IGN);
  int input[2], output[2];
  EXPECT_EQ(pipe(input), 0);
  EXPECT_EQ(pipe(output), 0);
  const pid_t child = testing::StartProgram(ProgramCommand(),
                                            {.input = input[0], .output = output[1], .errors = 2});
  close(input[0]);
  close(output[1]);

  LongRun run;
  std::atomic<std::uint64_t> output_bytes{0};
  std::thread generator([&] {
    const std::string line = "84 36 " + std::string(filler, 'z') + "\r\n";
    std::string block;
    for (int copy = 0; copy < 64; ++copy)
      block += line;
    for (std::uint64_t written = 0; written < lines; written += 64) {
      const std::size_t copies =
          static_cast<std::size_t>(std::min<std::uint64_t>(64, lines - written));
      const std::string_view part(block.data(), copies * line.size());
      for (std::size_t sent = 0; sent < part.size();) {
        const ssize_t count = write(input[1], part.data() + sent, part.size() - sent);
        if (count <= 0)
          return;
        sent += static_cast<std::size_t>(count);
      }
    }
    // The whole input is in; once the program has caught up, its peak is known.
    while (output_bytes.load() < WrittenBeforeTheEnd(lines))
      usleep(1000);
    run.peak_kilobytes = PeakKilobytes(child);
    close(input[1]);
  });

  char chunk[65536];
  for (ssize_t count; (count = read(output[0], chunk, sizeof chunk)) > 0;) {
    output_bytes += static_cast<std::uint64_t>(count);
    run.output_end = (run.output_end + std::string(chunk, static_cast<std::size_t>(count)));
    if (run.output_end.size() > 256)
      run.output_end.erase(0, run.output_end.size() - 256);
  }
  generator.join();
  close(output[0]);
  // The output has ended, so the program has, or is about to.
  const testing::Ending ending = testing::RunToTheEnd(
      child, testing::Clock::now() + std::chrono::minutes(1), [] { usleep(1000); });
  run.output_bytes = output_bytes.load();
  run.exit_status = ending.exit_status;
  return run;
}

TEST(LongInput, HundredsOfMegabytesEndNormallyInFlatMemory) {
  using namespace expected;
  const std::size_t filler = 300;
  const std::uint64_t line_bytes = 6 + filler + 2; // "84 36 ", the filler, CR LF
  const std::uint64_t bytes_per_pair = kPrompt.size() + ResultLines("84", "36", "12").size();
  const std::uint64_t small_lines = 10'000;  // about 3 MB of input
  const std::uint64_t big_lines = 1'000'000; // about 300 MB
  const LongRun small = RunOverLines(small_lines, filler);
  const LongRun big = RunOverLines(big_lines, filler);
  for (const LongRun *run : {&small, &big}) {
    EXPECT_EQ(run->exit_status, 0);
    EXPECT_EQ(run->output_end.substr(run->output_end.size() - kPrompt.size()), kPrompt);
  }
  EXPECT_EQ(big.output_bytes, kBanner.size() + big_lines * bytes_per_pair + kPrompt.size());
  ASSERT_GT(small.peak_kilobytes, 0);
  // The buffers are fixed, so the peak may not grow with the input: a program that kept one byte
  // in 64 of the 300 MB more that the big run reads, or a few bytes a line, would grow by
  // megabytes, far beyond what an allocator, a cold cache or a loaded machine moves a peak.
  const long allowed_growth =
      static_cast<long>((big_lines - small_lines) * line_bytes / 64 / 1024); // in KB
  EXPECT_LE(big.peak_kilobytes, small.peak_kilobytes + allowed_growth)
      << "peak resident memory " << small.peak_kilobytes << " KB for " << small_lines << " lines, "
      << big.peak_kilobytes << " KB for " << big_lines;
  RecordProperty("peak_kilobytes_small", std::to_string(small.peak_kilobytes));
  RecordProperty("peak_kilobytes_big", std::to_string(big.peak_kilobytes));
}

} // namespace
} // namespace gcd::e2e
