// program_file_test.cpp - what the Windows program files carry, read back from the built files:
// the libraries they import, gcd.exe's version resource and its manifest.
#include "pe_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace gcd::testing {
namespace {

constexpr std::uint32_t kVersionType = 16;  // RT_VERSION
constexpr std::uint32_t kManifestType = 24; // RT_MANIFEST
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The program needs nothing beside it that Windows does not have: only KERNEL32 and the C
// runtime every Windows holds. The typist too, which must not load user32 (it stalls wine).
TEST(ProgramFile, ImportsOnlyKernel32AndMsvcrt) {
  for (const char *program : {GCD_WINDOWS_PROGRAM, GCD_WINDOWS_TYPIST}) {
    SCOPED_TRACE(program);
    const PeFile file(program);
    ASSERT_TRUE(file.IsPe32());
    std::vector<std::string> libraries;
    for (const std::string &name : file.ImportedLibraries())
      libraries.push_back(Lower(name));
    std::sort(libraries.begin(), libraries.end());
    EXPECT_EQ(libraries, (std::vector<std::string>{"kernel32.dll", "msvcrt.dll"}));
  }
}

const PeFile::Resource *Find(const std::vector<PeFile::Resource> &resources, std::uint32_t type) {
  const auto found = std::find_if(resources.begin(), resources.end(),
                                  [type](const PeFile::Resource &r) { return r.type == type; });
  return found == resources.end() ? nullptr : &*found;
}

// A version resource, a tree of blocks: length, value length, type (1: text), a UTF-16 key,
// the value, then the children, each part aligned to 4 bytes.
class VersionInfo {
public:
  explicit VersionInfo(const std::string &bytes) : m_bytes(bytes) { ReadRoot(); }

  std::string fixed_info;                      // the root's value, a VS_FIXEDFILEINFO
  std::map<std::string, std::string> strings;  // "040904B0/FileVersion" -> its text
  std::map<std::string, std::string> binaries; // "VarFileInfo/Translation" -> its bytes

  std::uint32_t FixedWord(std::size_t index) const {
    const std::size_t at = 4 * index;
    if (at + 4 > fixed_info.size())
      return 0;
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i)
      word = word << 8 | static_cast<unsigned char>(fixed_info[at + static_cast<std::size_t>(i)]);
    return word;
  }

private:
  std::size_t Unit(std::size_t at) const {
    return at + 2 > m_bytes.size()
               ? 0
               : static_cast<unsigned char>(m_bytes[at]) |
                     static_cast<std::size_t>(static_cast<unsigned char>(m_bytes[at + 1])) << 8;
  }
  static std::size_t Aligned(std::size_t at) { return (at + 3) & ~std::size_t{3}; }
  // UTF-16 up to its NUL, as UTF-8 (the texts here stay in the basic plane); `at` moves past it.
  std::string Text(std::size_t &at, std::size_t end) const {
    std::string text;
    for (std::size_t unit = Unit(at); at + 2 <= end && unit != 0; unit = Unit(at += 2)) {
      if (unit < 0x80) {
        text += static_cast<char>(unit);
      } else if (unit < 0x800) {
        text += static_cast<char>(0xC0 | unit >> 6);
        text += static_cast<char>(0x80 | (unit & 0x3F));
      } else {
        text += static_cast<char>(0xE0 | unit >> 12);
        text += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (unit & 0x3F));
      }
    }
    at += 2;
    return text;
  }

  // The root, whose value is the fixed part, and its children.
  void ReadRoot() {
    const std::size_t length = Unit(0), value_length = Unit(2);
    std::size_t cursor = 6;
    Text(cursor, length); // VS_VERSION_INFO
    cursor = Aligned(cursor);
    fixed_info = m_bytes.substr(cursor, value_length);
    ReadChildren(Aligned(cursor + value_length), std::min(length, m_bytes.size()), "");
  }

  // The blocks from `at` to `end`; a text value is kept under the keys of its path.
  void ReadChildren(std::size_t at, std::size_t end, const std::string &path) {
    while (at + 6 <= end) {
      const std::size_t length = Unit(at), value_length = Unit(at + 2), type = Unit(at + 4);
      if (length < 6 || at + length > end)
        return;
      std::size_t cursor = at + 6;
      const std::string name = (path.empty() ? "" : path + "/") + Text(cursor, at + length);
      cursor = Aligned(cursor);
      if (type == 1 && value_length > 0) {
        strings[name] = Text(cursor, at + length);
        cursor = Aligned(cursor);
      } else {
        if (value_length > 0)
          binaries[name] = m_bytes.substr(cursor, value_length);
        cursor = Aligned(cursor + value_length);
      }
      ReadChildren(cursor, at + length, name);
      at = Aligned(at + length);
    }
  }

  const std::string &m_bytes;
};

// What Explorer shows under Properties, Details: the version twice, as numbers and as text.
TEST(ProgramFile, VersionResourceCarriesTheProjectsVersionAndNoDate) {
  const std::vector<PeFile::Resource> resources = PeFile(GCD_WINDOWS_PROGRAM).Resources();
  const PeFile::Resource *version = Find(resources, kVersionType);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->id, 1u);
  const VersionInfo info(version->bytes);

  std::ifstream license(GCD_LICENSE);
  std::string copyright;
  while (std::getline(license, copyright) && copyright.rfind("Copyright ", 0) != 0) {
  }
  ASSERT_FALSE(copyright.empty());
  const std::map<std::string, std::string> expected = {
      {"StringFileInfo/040904B0/CompanyName", "The gcd developers"},
      {"StringFileInfo/040904B0/FileDescription",
       "Greatest common divisor of pairs of whole numbers"},
      {"StringFileInfo/040904B0/FileVersion", GCD_VERSION},
      {"StringFileInfo/040904B0/InternalName", "gcd"},
      {"StringFileInfo/040904B0/LegalCopyright", copyright},
      {"StringFileInfo/040904B0/OriginalFilename", "gcd.exe"},
      {"StringFileInfo/040904B0/ProductName", "gcd"},
      {"StringFileInfo/040904B0/ProductVersion", GCD_VERSION},
  };
  EXPECT_EQ(info.strings, expected);
  // The language and code page by which Windows picks the string table above: U.S. English
  // (0x0409) and UTF-16 (1200), each a 16-bit word, low byte first.
  EXPECT_EQ(info.binaries, (std::map<std::string, std::string>{
                               {"VarFileInfo/Translation", std::string("\x09\x04\xB0\x04", 4)}}));

  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::sscanf(GCD_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
  EXPECT_EQ(info.FixedWord(0), kFixedInfoSignature);
  EXPECT_EQ(info.FixedWord(2), major << 16 | minor); // the file's version
  EXPECT_EQ(info.FixedWord(3), patch << 16);
  EXPECT_EQ(info.FixedWord(4), major << 16 | minor); // the product's
  EXPECT_EQ(info.FixedWord(5), patch << 16);
  EXPECT_EQ(info.FixedWord(9), 1u);                   // VFT_APP
  EXPECT_EQ(info.FixedWord(11), 0u) << "a file date"; // the date, both halves
  EXPECT_EQ(info.FixedWord(12), 0u) << "a file date";
  const std::vector<std::uint32_t> stamps = PeFile(GCD_WINDOWS_PROGRAM).ResourceTimeStamps();
  EXPECT_EQ(stamps.size(), 5u); // the root, then for each of the two resources its ids, languages
  for (const std::uint32_t stamp : stamps)
    EXPECT_EQ(stamp, 0u) << "a resource directory's time stamp";
}

// The manifest that Windows reads at the start: the starter's own rights, the versions the
// program knows, and nothing that would change the code pages the program sees.
TEST(ProgramFile, ManifestAsksForTheStartersRightsAndNamesWindows7To11) {
  const std::vector<PeFile::Resource> resources = PeFile(GCD_WINDOWS_PROGRAM).Resources();
  const PeFile::Resource *manifest = Find(resources, kManifestType);
  ASSERT_NE(manifest, nullptr);
  EXPECT_EQ(manifest->id, 1u); // the one that a program's start reads
  const std::string &text = manifest->bytes;
  EXPECT_TRUE(std::regex_search(
      text, std::regex("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>")))
      << text;
  // The release's numbers alone: a build between releases adds +<commits>.g<commit> to its name.
  const std::string release =
      std::string(GCD_VERSION).substr(0, std::string(GCD_VERSION).find('+'));
  EXPECT_NE(text.find("version=\"" + release + ".0\""), std::string::npos) << text;
  for (const char *windows : {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
                              "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
                              "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
                              "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) // 10 and 11
    EXPECT_NE(text.find(std::string("<supportedOS Id=\"") + windows + "\"/>"), std::string::npos)
        << windows;
  for (const char *code_pages : {"activeCodePage", "codePage"})
    EXPECT_EQ(text.find(code_pages), std::string::npos) << text;
}

} // namespace
} // namespace gcd::testing
