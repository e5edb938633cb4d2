// elf_symbols.h - where a function of a built Linux program lies within its module, read from
// the program file's own program headers and symbol table.
#pragma once

#include <cxxabi.h>
#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace gcd::e2e {

// The distance of each function from the start of the program's module, by its demangled name.
// The module starts at the first loaded segment, rounded down to that segment's alignment, as
// the loader maps it; this holds for a program linked statically at a fixed address and for a
// position-independent one alike.
inline std::map<std::string, std::uint64_t> FunctionOffsets(const std::string &program) {
  std::ifstream file(program, std::ios::binary);
  const std::string image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const auto at = [&](std::uint64_t offset, std::uint64_t size) {
    if (offset > image.size() || size > image.size() - offset)
      throw std::runtime_error(program + ": cut short");
    return image.data() + offset;
  };
  Elf64_Ehdr header;
  std::memcpy(&header, at(0, sizeof header), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    throw std::runtime_error(program + ": not a 64-bit ELF file");

  std::uint64_t module_start = UINT64_MAX;
  for (std::uint16_t index = 0; index < header.e_phnum; ++index) {
    Elf64_Phdr segment;
    std::memcpy(&segment, at(header.e_phoff + index * sizeof segment, sizeof segment),
                sizeof segment);
    if (segment.p_type == PT_LOAD) {
      const std::uint64_t alignment = segment.p_align > 0 ? segment.p_align : 1;
      module_start = std::min(module_start, segment.p_vaddr & ~(alignment - 1));
    }
  }

  std::map<std::string, std::uint64_t> offsets;
  for (std::uint16_t index = 0; index < header.e_shnum; ++index) {
    Elf64_Shdr symbols;
    std::memcpy(&symbols, at(header.e_shoff + index * sizeof symbols, sizeof symbols),
                sizeof symbols);
    if (symbols.sh_type != SHT_SYMTAB)
      continue;
    Elf64_Shdr names;
    std::memcpy(&names, at(header.e_shoff + symbols.sh_link * sizeof names, sizeof names),
                sizeof names);
    const char *const strings = at(names.sh_offset, names.sh_size);
    for (std::uint64_t entry = 0; entry < symbols.sh_size / sizeof(Elf64_Sym); ++entry) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, at(symbols.sh_offset + entry * sizeof symbol, sizeof symbol),
                  sizeof symbol);
      if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_name >= names.sh_size)
        continue;
      const char *const name = strings + symbol.st_name;
      int status = 0;
      char *const demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
      offsets[status == 0 ? demangled : name] = symbol.st_value - module_start;
      std::free(demangled);
    }
  }
  return offsets;
}

} // namespace gcd::e2e
