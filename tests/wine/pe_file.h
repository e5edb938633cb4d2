// pe_file.h - reads what a 32-bit Windows program file declares: the libraries it imports and
// its resources, from the file's own headers and sections. A file that is cut or not a PE32 file
// gives empty lists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gcd::testing {

class PeFile {
public:
  static constexpr std::uint32_t kNamed = 0xFFFFFFFF; // a resource named by a string

  struct Resource {
    std::uint32_t type, id, language;
    std::string bytes;
  };

  explicit PeFile(const std::string &path)
      : m_bytes(std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf()),
                std::istreambuf_iterator<char>()) {
    ReadHeaders();
  }

  bool IsPe32() const { return m_directories != 0; }

  // The names of the imported libraries, as the import table spells them.
  std::vector<std::string> ImportedLibraries() const {
    std::vector<std::string> names;
    std::optional<std::uint32_t> at = FileOffset(Directory(kImportDirectory));
    for (; at && Word32(*at + 12).value_or(0) != 0; *at += 20) // up to the all-zero descriptor
      if (const auto name = FileOffset(*Word32(*at + 12)))
        names.push_back(CString(*name));
    return names;
  }

  // Every resource, three levels deep: type, id, language.
  std::vector<Resource> Resources() const {
    std::vector<Resource> found;
    const auto root = FileOffset(Directory(kResourceDirectory));
    if (!root)
      return found;
    for (const auto &[type, types] : Entries(*root, *root))
      for (const auto &[id, ids] : Entries(*root, types))
        for (const auto &[language, data] : Entries(*root, ids)) {
          const auto rva = Word32(data), size = Word32(data + 4);
          const auto at = rva ? FileOffset(*rva) : std::nullopt;
          if (at && size && *at + *size <= m_bytes.size())
            found.push_back({type, id, language, m_bytes.substr(*at, *size)});
        }
    return found;
  }

  // The time stamp of each resource directory table, the root's first.
  std::vector<std::uint32_t> ResourceTimeStamps() const {
    std::vector<std::uint32_t> stamps;
    const auto root = FileOffset(Directory(kResourceDirectory));
    if (!root)
      return stamps;
    std::vector<std::uint32_t> tables = {*root};
    for (std::size_t i = 0; i < tables.size() && i < 1000; ++i) {
      stamps.push_back(Word32(tables[i] + 4).value_or(0xFFFFFFFF));
      for (const auto &[name, next] : Entries(*root, tables[i], true))
        tables.push_back(next);
    }
    return stamps;
  }

private:
  static constexpr int kImportDirectory = 1;
  static constexpr int kResourceDirectory = 2;

  std::optional<std::uint32_t> Word16(std::size_t at) const {
    if (at + 2 > m_bytes.size())
      return std::nullopt;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[at]) |
                                      static_cast<unsigned char>(m_bytes[at + 1]) << 8);
  }
  std::optional<std::uint32_t> Word32(std::size_t at) const {
    const auto low = Word16(at), high = Word16(at + 2);
    if (!low || !high)
      return std::nullopt;
    return *low | *high << 16;
  }
  std::string CString(std::size_t at) const {
    const std::size_t end = m_bytes.find('\0', at);
    return end == std::string::npos ? "" : m_bytes.substr(at, end - at);
  }

  void ReadHeaders() {
    const auto pe = Word32(0x3C);
    if (m_bytes.compare(0, 2, "MZ") != 0 || !pe ||
        m_bytes.compare(*pe, 4, std::string_view("PE\0\0", 4)) != 0)
      return;
    const std::size_t optional_header = *pe + 24;
    const auto sections = Word16(*pe + 6), optional_size = Word16(*pe + 20);
    if (!sections || !optional_size || Word16(optional_header) != 0x10B) // PE32
      return;
    m_sections = optional_header + *optional_size;
    m_section_count = *sections;
    m_directories = optional_header + 96;
  }

  std::uint32_t Directory(int which) const {
    return IsPe32() ? Word32(m_directories + 8 * static_cast<std::size_t>(which)).value_or(0) : 0;
  }

  // Where the address relative to the image lies in the file, if a section holds it.
  std::optional<std::uint32_t> FileOffset(std::uint32_t rva) const {
    if (rva == 0)
      return std::nullopt;
    for (std::size_t i = 0; i < m_section_count; ++i) {
      const std::size_t header = m_sections + 40 * i;
      const auto virtual_size = Word32(header + 8), address = Word32(header + 12),
                 raw_size = Word32(header + 16), raw_at = Word32(header + 20);
      if (!virtual_size || !address || !raw_size || !raw_at)
        return std::nullopt;
      if (rva >= *address && rva - *address < std::min(*virtual_size, *raw_size))
        return *raw_at + (rva - *address);
    }
    return std::nullopt;
  }

  // The entries of the resource directory table at `table`: each one's name or id and the file
  // offset it points to, a table of the next level or (at the last level) a data entry.
  std::vector<std::pair<std::uint32_t, std::uint32_t>>
  Entries(std::uint32_t root, std::uint32_t table, bool tables_only = false) const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
    const auto named = Word16(table + 12), numbered = Word16(table + 14);
    if (!named || !numbered)
      return entries;
    for (std::uint32_t i = 0; i < *named + *numbered; ++i) {
      const auto name = Word32(table + 16 + 8 * i), target = Word32(table + 20 + 8 * i);
      if (!name || !target)
        break;
      const bool to_table = (*target & 0x80000000) != 0;
      if (tables_only && !to_table)
        continue;
      entries.emplace_back((*name & 0x80000000) != 0 ? kNamed : *name,
                           root + (*target & 0x7FFFFFFF));
    }
    return entries;
  }

  std::string m_bytes;
  std::size_t m_sections = 0, m_section_count = 0, m_directories = 0;
};

} // namespace gcd::testing
