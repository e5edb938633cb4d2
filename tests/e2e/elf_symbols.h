// elf_symbols.h - where a function of a built Linux program lies within its module, and which
// symbols it imports, read from the program file's own program headers and symbol tables: 32- or
// 64-bit ELF, in either byte order, whatever the machine that reads it.
#pragma once

#include <elf.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace gcd::e2e {
namespace elf {

struct Class32 {
  using Header = Elf32_Ehdr;
  using Segment = Elf32_Phdr;
  using Section = Elf32_Shdr;
  using Symbol = Elf32_Sym;
};

struct Class64 {
  using Header = Elf64_Ehdr;
  using Segment = Elf64_Phdr;
  using Section = Elf64_Shdr;
  using Symbol = Elf64_Sym;
};

// The file's bytes, and whether its byte order is the other one than this machine's.
class Image {
public:
  explicit Image(const std::string &program) : m_program(program) {
    std::ifstream file(program, std::ios::binary);
    m_bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (m_bytes.size() < EI_NIDENT || std::memcmp(m_bytes.data(), ELFMAG, SELFMAG) != 0)
      throw std::runtime_error(program + ": not an ELF file");
    const bool big_endian = m_bytes[EI_DATA] == ELFDATA2MSB;
    if (!big_endian && m_bytes[EI_DATA] != ELFDATA2LSB)
      throw std::runtime_error(program + ": an ELF file of no known byte order");
    m_swapped = big_endian != (std::endian::native == std::endian::big);
  }

  unsigned char ElfClass() const { return static_cast<unsigned char>(m_bytes[EI_CLASS]); }

  // The structure at `offset`, its fields in this machine's byte order.
  template <typename Structure> Structure At(std::uint64_t offset) const {
    Structure structure;
    std::memcpy(&structure, Bytes(offset, sizeof structure), sizeof structure);
    return structure;
  }

  template <typename Field> Field Native(Field value) const {
    if (m_swapped) {
      unsigned char bytes[sizeof value];
      std::memcpy(bytes, &value, sizeof value);
      std::reverse(bytes, bytes + sizeof value);
      std::memcpy(&value, bytes, sizeof value);
    }
    return value;
  }

  const char *Bytes(std::uint64_t offset, std::uint64_t size) const {
    if (offset > m_bytes.size() || size > m_bytes.size() - offset)
      throw std::runtime_error(m_program + ": cut short");
    return m_bytes.data() + offset;
  }

private:
  std::string m_program;
  std::string m_bytes;
  bool m_swapped = false;
};

// The module starts at the first loaded segment, rounded down to that segment's alignment, as
// the loader maps it; this holds for a program linked statically at a fixed address and for a
// position-independent one alike.
template <typename Class>
std::uint64_t ModuleStart(const Image &image, const typename Class::Header &header) {
  std::uint64_t start = UINT64_MAX;
  const std::uint64_t table = image.Native(header.e_phoff);
  for (std::uint16_t index = 0; index < image.Native(header.e_phnum); ++index) {
    const auto segment =
        image.At<typename Class::Segment>(table + index * sizeof(typename Class::Segment));
    if (image.Native(segment.p_type) != PT_LOAD)
      continue;
    const std::uint64_t alignment = std::max<std::uint64_t>(image.Native(segment.p_align), 1);
    start = std::min<std::uint64_t>(start, image.Native(segment.p_vaddr) & ~(alignment - 1));
  }
  return start;
}

// Calls `visit(symbol, name)` for each named entry of the symbol tables of `table_type`
// (SHT_SYMTAB, or SHT_DYNSYM for the dynamic one), its name as the file spells it.
template <typename Class, typename Visit>
void ForEachSymbol(const Image &image, std::uint32_t table_type, Visit visit) {
  using Section = typename Class::Section;
  using Symbol = typename Class::Symbol;
  const auto header = image.At<typename Class::Header>(0);
  const std::uint64_t sections = image.Native(header.e_shoff);
  for (std::uint16_t index = 0; index < image.Native(header.e_shnum); ++index) {
    const auto symbols = image.At<Section>(sections + index * sizeof(Section));
    if (image.Native(symbols.sh_type) != table_type)
      continue;
    const auto names =
        image.At<Section>(sections + image.Native(symbols.sh_link) * sizeof(Section));
    const std::uint64_t names_size = image.Native(names.sh_size);
    const char *const strings = image.Bytes(image.Native(names.sh_offset), names_size);
    const std::uint64_t table = image.Native(symbols.sh_offset);
    for (std::uint64_t entry = 0; entry < image.Native(symbols.sh_size) / sizeof(Symbol); ++entry) {
      const auto symbol = image.At<Symbol>(table + entry * sizeof(Symbol));
      const std::uint64_t name = image.Native(symbol.st_name);
      if (name != 0 && name < names_size)
        visit(symbol, strings + name);
    }
  }
}

// Each function symbol's name, as the file spells it (mangled), and its distance from the start
// of the module.
template <typename Class> std::map<std::string, std::uint64_t> FunctionOffsets(const Image &image) {
  const std::uint64_t module_start = ModuleStart<Class>(image, image.At<typename Class::Header>(0));
  std::map<std::string, std::uint64_t> offsets;
  ForEachSymbol<Class>(image, SHT_SYMTAB, [&](const auto &symbol, const char *name) {
    // The type is the low four bits of st_info, the same in both classes.
    if ((symbol.st_info & 0xF) == STT_FUNC)
      offsets[name] = image.Native(symbol.st_value) - module_start;
  });
  return offsets;
}

// The name of each symbol that the program takes from the libraries it loads, the undefined
// entries of its dynamic symbol table, without the version that the loader binds it to.
template <typename Class> std::set<std::string> ImportedSymbols(const Image &image) {
  std::set<std::string> imports;
  ForEachSymbol<Class>(image, SHT_DYNSYM, [&](const auto &symbol, const char *name) {
    if (image.Native(symbol.st_shndx) == SHN_UNDEF)
      imports.insert(name);
  });
  return imports;
}

// `read(image, class)` of the program file, with the class of its ELF, 32- or 64-bit.
template <typename Read> auto ReadInItsClass(const std::string &program, Read read) {
  const Image image(program);
  switch (image.ElfClass()) {
  case ELFCLASS32:
    return read(image, Class32{});
  case ELFCLASS64:
    return read(image, Class64{});
  default:
    throw std::runtime_error(program + ": an ELF file of neither 32 nor 64 bits");
  }
}

} // namespace elf

// The distance of each function from the start of the program's module, by its symbol as the
// file spells it (mangled): a demangler spells the same name differently from one C++ library to
// another, and compilers of other versions mangle some template arguments otherwise.
inline std::map<std::string, std::uint64_t> FunctionOffsets(const std::string &program) {
  return elf::ReadInItsClass(program, [](const elf::Image &image, auto elf_class) {
    return elf::FunctionOffsets<decltype(elf_class)>(image);
  });
}

// The name of each symbol that the program imports, as the file spells it.
inline std::set<std::string> ImportedSymbols(const std::string &program) {
  return elf::ReadInItsClass(program, [](const elf::Image &image, auto elf_class) {
    return elf::ImportedSymbols<decltype(elf_class)>(image);
  });
}

} // namespace gcd::e2e
