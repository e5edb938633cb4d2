// elf_symbols_test.cpp - the ELF reader of the offset test, on small files of each class and byte
// order made here, whatever the machine: a target's own program is of one kind only; and the
// built program's imports, held to what it uses.
#include "elf_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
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
// 0x10000), a symbol table of the functions f at 0x10400 and g at 0x20010 and the object o, and
// a dynamic symbol table in which o is imported and g is not.
template <typename Class> std::string SmallProgram(bool big_endian) {
  using Header = typename Class::Header;
  using Segment = typename Class::Segment;
  using Section = typename Class::Section;
  using Symbol = typename Class::Symbol;
  const Writer writer(big_endian);
  const std::string names("\0f\0o\0g\0", 7);
  const std::uint64_t segments = sizeof(Header);
  const std::uint64_t sections = segments + 3 * sizeof(Segment);
  const std::uint64_t symbols = sections + 4 * sizeof(Section);
  const std::uint64_t dynamic_symbols = symbols + 4 * sizeof(Symbol);
  const std::uint64_t strings = dynamic_symbols + 3 * sizeof(Symbol);

  Header header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = sizeof(header.e_entry) == 8 ? ELFCLASS64 : ELFCLASS32;
  header.e_ident[EI_DATA] = big_endian ? ELFDATA2MSB : ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  writer.Set(header.e_phoff, segments);
  writer.Set(header.e_phnum, 3);
  writer.Set(header.e_shoff, sections);
  writer.Set(header.e_shnum, 4);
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

  Section none{}, symbol_table{}, string_table{}, dynamic_symbol_table{};
  writer.Set(symbol_table.sh_type, SHT_SYMTAB);
  writer.Set(symbol_table.sh_link, 2);
  writer.Set(symbol_table.sh_offset, symbols);
  writer.Set(symbol_table.sh_size, 4 * sizeof(Symbol));
  writer.Set(string_table.sh_type, SHT_STRTAB);
  writer.Set(string_table.sh_offset, strings);
  writer.Set(string_table.sh_size, names.size());
  writer.Set(dynamic_symbol_table.sh_type, SHT_DYNSYM);
  writer.Set(dynamic_symbol_table.sh_link, 2);
  writer.Set(dynamic_symbol_table.sh_offset, dynamic_symbols);
  writer.Set(dynamic_symbol_table.sh_size, 3 * sizeof(Symbol));
  for (const Section &section : {none, symbol_table, string_table, dynamic_symbol_table})
    Append(image, section);

  // Name, type, value and section; the dynamic table's o is in no section (SHN_UNDEF).
  const std::uint64_t symbol_table_rows[][4] = {{0, 0, 0, 0},
                                                {1, STT_FUNC, 0x10400, 1},
                                                {3, STT_OBJECT, 0x10800, 1},
                                                {5, STT_FUNC, 0x20010, 1},
                                                {0, 0, 0, 0},
                                                {3, STT_OBJECT, 0, SHN_UNDEF},
                                                {5, STT_FUNC, 0x20010, 1}};
  for (const auto &[name, type, value, section] : symbol_table_rows) {
    Symbol symbol{};
    writer.Set(symbol.st_name, name);
    writer.Set(symbol.st_info, (STB_GLOBAL << 4) | type);
    writer.Set(symbol.st_value, value);
    writer.Set(symbol.st_shndx, section);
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
    EXPECT_EQ(ImportedSymbols(file.string()), std::set<std::string>{"o"});
  }
  std::filesystem::remove(file);
}

// What the built program may import, each with what needs it. The loader binds every import at
// start-up (the hardening's immediate binding), some hundreds of instructions each: an import
// that nothing here needs, such as the unwinder's and the allocator's that a single std::string
// or C++ exception would bring, is start-up lost on every run. Each processor's and C library's
// spelling is listed; a build imports fewer where it needs fewer (no hardening, an older C
// library).
const std::set<std::string> &PermittedImports() {
  static const std::set<std::string> permitted = {
      // The C library's start and end of a program (the C start files).
      "__libc_start_main", "__cxa_finalize", "__gmon_start__", "_ITM_registerTMCloneTable",
      "_ITM_deregisterTMCloneTable",
      // The POSIX platform's system calls, with their 64-bit-time names on 32-bit Linux and the
      // __fxstat of a C library older than 2.33, and the path that the program was started by.
      "read", "write", "close", "poll", "fcntl", "fcntl64", "__fcntl_time64", "fstat", "fstat64",
      "__fstat64_time64", "__fxstat", "__fxstat64", "isatty", "readlink", "getauxval", "signal",
      "_exit", "abort", "__errno_location", "dl_iterate_phdr",
      // The character sets: the locale's, and the conversion of Shift_JIS text and paths.
      "setlocale", "nl_langinfo", "iconv_open", "iconv", "iconv_close",
      // Memory and bytes, as the compiler calls them (clang tests bytes for equality with bcmp).
      "memcpy", "memmove", "memset", "memchr", "memcmp", "bcmp", "strlen",
      // The hardening: the stack protector, whose guard is the C library's variable on 32-bit ARM,
      // and the fortified copies.
      "__stack_chk_fail", "__stack_chk_guard", "__memcpy_chk", "__memmove_chk", "__memset_chk",
      // 32-bit ARM's division helpers, which raise SIGFPE for a division by zero, and its
      // unwinder, which the unwind tables of the C++ runtime's type-information classes ask for:
      // the C library's search of those tables, and weak references to the C++ runtime's
      // exception support, which the program leaves out.
      "raise", "__gnu_Unwind_Find_exidx", "__cxa_begin_cleanup", "__cxa_call_unexpected",
      "__cxa_type_match",
      // The C++ runtime's type information of the program's classes with virtual functions: its
      // type comparison, and the deleting destructor of its own classes. The program raises no
      // C++ exception, so no unwinder, exception state or allocation comes with it.
      "strcmp", "free"};
  return permitted;
}

// The program's imports are held where it links its C++ library statically, as the packages'
// program does: the sanitizer and coverage builds bring their runtimes' imports.
#if !defined(GCD_SANITIZERS) && !defined(GCD_COVERAGE)
constexpr bool kImportsHeld = true;
#else
constexpr bool kImportsHeld = false;
#endif

TEST(ElfSymbols, TheProgramImportsOnlyWhatItUses) {
  if (!kImportsHeld)
    GTEST_SKIP() << "the imports are held in the builds that link the C++ library statically";
  std::string unneeded;
  for (const std::string &import : ImportedSymbols(GCD_BINARY))
    if (PermittedImports().count(import) == 0)
      unneeded += " " + import;
  EXPECT_EQ(unneeded, "") << GCD_BINARY " imports what nothing in the list above needs";
}

} // namespace
} // namespace gcd::e2e
