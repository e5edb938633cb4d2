// static_offsets_test.cpp - the report's offsets of a program linked statically at a fixed
// address (-static -no-pie), where the module starts at the link address, not at 0.
#include "dialogue/dialogue_checks.h"
#include "elf_symbols.h"
#include "output_match.h"
#include "run_gcd.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstdio>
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

// The offset that the check whose raising function's mangled name begins with `check` must show.
std::string ExpectedOffset(const std::map<std::string, std::uint64_t> &offsets,
                           const std::string &check) {
  std::string digits;
  for (const auto &[name, offset] : offsets)
    if (name.starts_with(check)) {
      EXPECT_EQ(digits, "") << "more than one function is " << check;
      char formatted[9];
      std::snprintf(formatted, sizeof formatted, "%08llX", static_cast<unsigned long long>(offset));
      digits = formatted;
    }
  EXPECT_NE(digits, "") << check << " is not in the symbol table";
  return digits;
}

TEST(StaticOffsets, EachCheckIsItsDistanceFromTheStartOfTheModule) {
  ASSERT_EQ(ElfType(GCD_BINARY), ET_EXEC) << "the program is not linked at a fixed address";
  const std::map<std::string, std::uint64_t> offsets = FunctionOffsets(GCD_BINARY);
  const auto raising_function = [](DialogueCheck check, const std::string &raise) {
    return MangledCheckPrefix(static_cast<int>(check), raise);
  };
  const std::string read_check = raising_function(DialogueCheck::Read, "RaisePendingIoError");
  const std::string n_check = raising_function(DialogueCheck::AbsoluteValueOfN, "RaiseIntOverflow");
  const std::string m_check = raising_function(DialogueCheck::AbsoluteValueOfM, "RaiseIntOverflow");
  const struct {
    const char *input;
    const std::string &check;
  } runs[] = {
      {"abc 5\r\n", read_check},
      {"5 -2147483648\r\n", n_check},
      {"-2147483648 5\r\n", m_check},
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(run.input);
    const RunResult result = RunGcd(run.input, Input::File, Output::File);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(OffsetOf(result.output), ExpectedOffset(offsets, run.check)) << result.output;
  }
}

} // namespace
} // namespace gcd::e2e
