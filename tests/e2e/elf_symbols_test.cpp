// elf_symbols_test.cpp - the ELF reader of the offset test, on small files of each class and byte
// order made here, whatever the machine: a target's own program is of one kind only.
#include "elf_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace gcd::e2e {
namespace {

// Fields written in the file's byte order, which may be the other one than this machine's.
class Writer {
public:
  explicit Writer(bool big_endian)
      : m_swapped(big_endian != (std::endian::native == std::endian::big)) {}

  template <typename Field> void Set(Field &field, std::uint64_t value) const {
    field = static_cast<Field>(value);
    if (m_swapped) {
      unsigned char bytes[sizeof field];
      std::memcpy(bytes, &field, sizeof field);
      std::reverse(bytes, bytes + sizeof field);
      std::memcpy(&field, bytes, sizeof field);
    }
  }

private:
  bool m_swapped;
};

template <typename Structure> void Append(std::string &image, const Structure &structure) {
  image.append(reinterpret_cast<const char *>(&structure), sizeof structure);
}

// A program of three segments (a note below the two loaded ones, which starts the module at
// 0x10000), and a symbol table of the functions f at 0x10400 and g at 0x20010 and the object o.
template <typename Class> std::string SmallProgram(bool big_endian) {
  using Header = typename Class::Header;
  using Segment = typename Class::Segment;
  using Section = typename Class::Section;
  using Symbol = typename Class::Symbol;
  const Writer writer(big_endian);
  const std::string names("\0f\0o\0g\0", 7);
  const std::uint64_t segments = sizeof(Header);
  const std::uint64_t sections = segments + 3 * sizeof(Segment);
  const std::uint64_t symbols = sections + 3 * sizeof(Section);
  const std::uint64_t strings = symbols + 4 * sizeof(Symbol);

  Header header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = sizeof(header.e_entry) == 8 ? ELFCLASS64 : ELFCLASS32;
  header.e_ident[EI_DATA] = big_endian ? ELFDATA2MSB : ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  writer.Set(header.e_phoff, segments);
  writer.Set(header.e_phnum, 3);
  writer.Set(header.e_shoff, sections);
  writer.Set(header.e_shnum, 3);
  std::string image;
  Append(image, header);

  const std::uint64_t segment_table[][3] = {
      {PT_NOTE, 0x100, 4}, {PT_LOAD, 0x10234, 0x1000}, {PT_LOAD, 0x20000, 0x1000}};
  for (const auto &[type, address, alignment] : segment_table) {
    Segment segment{};
    writer.Set(segment.p_type, type);
    writer.Set(segment.p_vaddr, address);
    writer.Set(segment.p_align, alignment);
    Append(image, segment);
  }

  Section none{}, symbol_table{}, string_table{};
  writer.Set(symbol_table.sh_type, SHT_SYMTAB);
  writer.Set(symbol_table.sh_link, 2);
  writer.Set(symbol_table.sh_offset, symbols);
  writer.Set(symbol_table.sh_size, 4 * sizeof(Symbol));
  writer.Set(string_table.sh_type, SHT_STRTAB);
  writer.Set(string_table.sh_offset, strings);
  writer.Set(string_table.sh_size, names.size());
  for (const Section &section : {none, symbol_table, string_table})
    Append(image, section);

  const std::uint64_t symbol_table_rows[][3] = {
      {0, 0, 0}, {1, STT_FUNC, 0x10400}, {3, STT_OBJECT, 0x10800}, {5, STT_FUNC, 0x20010}};
  for (const auto &[name, type, value] : symbol_table_rows) {
    Symbol symbol{};
    writer.Set(symbol.st_name, name);
    writer.Set(symbol.st_info, (STB_GLOBAL << 4) | type);
    writer.Set(symbol.st_value, value);
    Append(image, symbol);
  }
  return image + names;
}

TEST(ElfSymbols, FunctionOffsetsInEachClassAndByteOrder) {
  const struct {
    const char *name;
    std::string image;
  } programs[] = {
      {"32-bit little-endian", SmallProgram<elf::Class32>(false)},
      {"32-bit big-endian", SmallProgram<elf::Class32>(true)},
      {"64-bit little-endian", SmallProgram<elf::Class64>(false)},
      {"64-bit big-endian", SmallProgram<elf::Class64>(true)},
  };
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("gcd-elf-" + std::to_string(getpid()));
  for (const auto &program : programs) {
    SCOPED_TRACE(program.name);
    std::ofstream(file, std::ios::binary) << program.image;
    const std::map<std::string, std::uint64_t> expected = {{"f", 0x400}, {"g", 0x10010}};
    EXPECT_EQ(FunctionOffsets(file.string()), expected);
  }
  std::filesystem::remove(file);
}

} // namespace
} // namespace gcd::e2e
