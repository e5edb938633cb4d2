// posix_platform.cpp - descriptors 0 and 1, read(2) and write(2), dl_iterate_phdr for modules.
#include "platform/posix/posix_platform.h"

#include <link.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gcd::platform {
namespace {

void CopyPath(const char *source, std::size_t length, ModulePath &path) {
  path.length = length < kModulePathSize - 1 ? length : kModulePathSize - 1;
  std::memcpy(path.bytes, source, path.length);
  path.bytes[path.length] = '\0';
}

void ReadProgramPath(ModulePath &path) {
  // A longer path is cut at 260 bytes, all that a module path holds.
  char target[kModulePathSize - 1];
  const ssize_t length = readlink("/proc/self/exe", target, sizeof target);
  CopyPath(target, length < 0 ? 0 : static_cast<std::size_t>(length), path);
}

} // namespace

PosixPlatform::PosixPlatform() { std::signal(SIGPIPE, SIG_IGN); }

HandleResult PosixPlatform::GetStandardHandle(StandardStream stream) {
  const int descriptor = stream == StandardStream::Input ? STDIN_FILENO : STDOUT_FILENO;
  if (fcntl(descriptor, F_GETFD) == -1)
    return {.obtained = false, .handle = 0, .error = errno};
  if (stream == StandardStream::Input)
    m_input_is_terminal = isatty(descriptor) == 1;
  else if (isatty(descriptor) == 1)
    m_output_converter = ShiftJisConverter::ForCodeset(LocaleCodeset());
  return {.obtained = true, .handle = descriptor, .error = 0};
}

FileType PosixPlatform::GetFileType(Handle handle) {
  struct stat status;
  if (fstat(static_cast<int>(handle), &status) == -1)
    return FileType::Unknown;
  return S_ISCHR(status.st_mode) ? FileType::CharacterDevice : FileType::FileOrPipe;
}

ReadResult PosixPlatform::Read(Handle handle, unsigned char *into, std::size_t capacity) {
  return m_input_is_terminal ? ReadTerminal(handle, into, capacity)
                             : ReadPlain(handle, into, capacity);
}

ReadResult PosixPlatform::ReadPlain(Handle handle, unsigned char *into, std::size_t capacity) {
  for (;;) {
    const ssize_t count = read(static_cast<int>(handle), into, capacity);
    if (count >= 0)
      return {.outcome = ReadOutcome::Read, .bytes = static_cast<std::size_t>(count), .error = 0};
    if (errno != EINTR)
      return {.outcome = ReadOutcome::Failed, .bytes = 0, .error = errno};
  }
}

ReadResult PosixPlatform::ReadTerminal(Handle handle, unsigned char *into, std::size_t capacity) {
  if (!m_line_ends.HasWaiting()) {
    unsigned char raw[LineEndExpander::kMaxChunk];
    const ReadResult result = ReadPlain(handle, raw, std::min(capacity, sizeof raw));
    if (result.outcome != ReadOutcome::Read || result.bytes == 0)
      return result; // Ctrl-D at the start of a line is the end of input
    m_line_ends.Take(raw, result.bytes);
  }
  return {.outcome = ReadOutcome::Read, .bytes = m_line_ends.Deliver(into, capacity), .error = 0};
}

int PosixPlatform::Write(Handle handle, const unsigned char *bytes, std::size_t count) {
  if (!m_output_converter)
    return WriteAll(handle, bytes, count);
  std::string converted;
  m_output_converter->Convert(bytes, count, converted);
  return WriteAll(handle, reinterpret_cast<const unsigned char *>(converted.data()),
                  converted.size());
}

int PosixPlatform::WriteAll(Handle handle, const unsigned char *bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(static_cast<int>(handle), bytes, count);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

void PosixPlatform::CloseHandle(Handle handle) { close(static_cast<int>(handle)); }

namespace {

struct ModuleSearch {
  std::uintptr_t address;
  Module *module;
  bool found = false;
};

// Called for each loaded object; stops at the one with a loaded segment that holds the address.
int FindAddressInObject(dl_phdr_info *object, std::size_t, void *data) {
  auto &search = *static_cast<ModuleSearch *>(data);
  std::uintptr_t start = UINTPTR_MAX;
  bool holds = false;
  for (std::size_t index = 0; index < object->dlpi_phnum; ++index) {
    const auto &segment = object->dlpi_phdr[index];
    if (segment.p_type != PT_LOAD)
      continue;
    const std::uintptr_t first = object->dlpi_addr + segment.p_vaddr;
    start = std::min(start, first & ~std::uintptr_t{segment.p_align > 0 ? segment.p_align - 1 : 0});
    holds = holds || (search.address >= first && search.address - first < segment.p_memsz);
  }
  if (!holds)
    return 0;
  search.module->base = start;
  // The program itself has an empty name in the loader's list; its path is the executable's.
  if (object->dlpi_name == nullptr || object->dlpi_name[0] == '\0')
    ReadProgramPath(search.module->path);
  else
    CopyPath(object->dlpi_name, std::strlen(object->dlpi_name), search.module->path);
  search.found = true;
  return 1;
}

} // namespace

bool PosixPlatform::FindModule(std::uintptr_t address, Module &module) {
  // dl_iterate_phdr, unlike dladdr, also knows the program when it is linked statically.
  ModuleSearch search{address, &module};
  dl_iterate_phdr(FindAddressInObject, &search);
  return search.found;
}

void PosixPlatform::GetProgramPath(ModulePath &path) { ReadProgramPath(path); }

void PosixPlatform::ExitProcess(int status) {
  if (m_output_converter) {
    // A lead byte without its second byte would otherwise vanish from the screen unseen.
    std::string rest;
    m_output_converter->Finish(rest);
    WriteAll(STDOUT_FILENO, reinterpret_cast<const unsigned char *>(rest.data()), rest.size());
  }
  _exit(status);
}

} // namespace gcd::platform
