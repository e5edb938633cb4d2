// write_seeds.cpp - writes seed corpora for the fuzz targets from the end-to-end table.
//
// Usage: write_seeds <folder>; makes <folder>/<target>/ with one file per seed, and fails when
// a seed cannot be written whole.
#include "cases.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using gcd::e2e::Case;
using gcd::e2e::kCases;

// False when the seed could not be written whole.
bool Write(const std::filesystem::path &folder, std::size_t number, const std::string &bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream seed(folder / ("seed-" + std::to_string(number)), std::ios::binary);
  seed << bytes;
  seed.close();
  return !seed.fail();
}

// The tokens of an input: runs of bytes above 0x20, at most 32 long.
std::vector<std::string> Tokens(const std::string &input) {
  std::vector<std::string> tokens;
  std::string token;
  for (const char c : input + ' ') {
    if (static_cast<unsigned char>(c) > 0x20 && token.size() < 32) {
      token += c;
      continue;
    }
    if (!token.empty())
      tokens.push_back(token);
    token.clear();
    if (static_cast<unsigned char>(c) > 0x20)
      token += c;
  }
  return tokens;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2)
    return 2;
  const std::filesystem::path root = argv[1];
  std::size_t number = 0;
  bool written = true;
  for (const Case &c : kCases) {
    ++number;
    const std::string framed = std::string(4, '\0') + c.input; // four bytes seed the choices
    written &= Write(root / "read_statement", number, framed);
    written &= Write(root / "dialogue", number, framed);
    written &= Write(root / "failure_report", number, framed + c.output);
    std::size_t token_number = 0;
    for (const std::string &token : Tokens(c.input))
      written &= Write(root / "parse_integer", number * 100 + ++token_number, token);
  }
  if (!written)
    std::fprintf(stderr, "write_seeds: a seed could not be written under %s\n", argv[1]);
  return written ? 0 : 1;
}
