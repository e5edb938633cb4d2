// program_copies.h - copies of the built program under names and folders a test chooses.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace gcd::testing {

// A scratch folder named after `purpose` and this process, removed with the object.
class ProgramCopies {
public:
  explicit ProgramCopies(const std::string &purpose)
      : m_root(std::filesystem::temp_directory_path() /
               ("gcd-" + purpose + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(m_root);
    m_root = std::filesystem::canonical(m_root);
  }
  ~ProgramCopies() { std::filesystem::remove_all(m_root); }
  ProgramCopies(const ProgramCopies &) = delete;
  ProgramCopies &operator=(const ProgramCopies &) = delete;

  const std::filesystem::path &Root() const { return m_root; }
  // The built program copied to `relative_path` under the folder, its folders made.
  std::filesystem::path Copy(const std::string &relative_path) const {
    std::filesystem::path program = m_root / relative_path;
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(GCD_BINARY, program,
                               std::filesystem::copy_options::overwrite_existing);
    return program;
  }

private:
  std::filesystem::path m_root;
};

} // namespace gcd::testing
