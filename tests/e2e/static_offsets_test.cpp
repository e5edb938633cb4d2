// static_offsets_test.cpp - the report's offsets of a program linked statically at a fixed
// address (-static -no-pie), where the module starts at the link address, not at 0.
#include "check_offsets.h"
#include "output_match.h"
#include "run_gcd.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace gcd::e2e {
namespace {

// The ELF file type of `program`: ET_EXEC for a program at a fixed address.
int ElfType(const std::string &program) {
  std::ifstream file(program, std::ios::binary);
  Elf64_Ehdr header{};
  file.read(reinterpret_cast<char *>(&header), sizeof header);
  return header.e_type;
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
    const RunResult result = RunGcd(run.input, Input::File, Output::File);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(OffsetOf(result.output), run.offset) << result.output;
  }
}

} // namespace
} // namespace gcd::e2e
