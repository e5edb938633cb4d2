// static_offsets_test.cpp - the report's offsets of a program linked statically at a fixed
// address (-static), where the module starts at the link address, not at 0.
#include "check_offsets.h"
#include "output_match.h"
#include "run_gcd.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace gcd::e2e {
namespace {

// The ELF file type of `program`: ET_EXEC for a program at a fixed address.
int ElfType(const std::string &program) {
  std::ifstream file(program, std::ios::binary);
  Elf64_Ehdr header{};
  file.read(reinterpret_cast<char *>(&header), sizeof header);
  return header.e_type;
}

// A program linked statically loads character-set modules only from a C library of its own
// build. Under qemu, the modules that the emulator's GCONV_PATH names come from the target's own
// Debian C library, another build than the cross compiler's libc.a, and the program crashes in
// iconv_open (aarch64, armhf); so it runs without them (qemu's -U takes the variable away). The
// offsets need no conversion, and the module's name stays ASCII.
std::vector<std::string> StaticProgramCommand() {
  std::vector<std::string> command = ProgramCommand();
  if (!RunsNatively())
    command.insert(command.end() - 1, {"-U", "GCONV_PATH"});
  return command;
}

TEST(StaticOffsets, EachCheckIsItsDistanceFromTheStartOfTheModule) {
  ASSERT_EQ(ElfType(GCD_BINARY), ET_EXEC) << "the program is not linked at a fixed address";
  const CheckOffsets checks = CheckOffsetsIn(GCD_BINARY);
  const struct {
    const char *input;
    const std::string &offset;
  } runs[] = {
      {"abc 5\r\n", checks.read},
      {"5 -2147483648\r\n", checks.n},
      {"-2147483648 5\r\n", checks.m},
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(run.input);
    const RunResult result =
        RunGcd(run.input, Input::File, Output::File, {.command = StaticProgramCommand()});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(OffsetOf(result.output), run.offset) << result.output;
  }
}

} // namespace
} // namespace gcd::e2e
