// posix_platform.cpp - descriptors 0 and 1, read(2) and write(2), dl_iterate_phdr for modules.
#include "platform/posix/posix_platform.h"

#include "platform/posix/locale_codeset.h"
#include "platform/posix/shift_jis_path.h"

#include <link.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef GCD_COVERAGE
extern "C" void __gcov_dump();
#endif

namespace gcd::platform {
namespace {

void ReadProgramPath(ModulePath &path) {
  char target[PATH_MAX]; // Linux gives at most PATH_MAX - 1 bytes here
  const ssize_t length = readlink("/proc/self/exe", target, sizeof target);
  if (length < 0 && errno == ENAMETOOLONG) {
    // A longer path Linux does not give at all: the program is named by the path that it was
    // started by, as the system was given it, whose end names the same file unless that path
    // was a link's. getauxval gives its address as an integer.
    const auto *started = reinterpret_cast<const char *>( // NOLINT(performance-no-int-to-ptr)
        getauxval(AT_EXECFN));
    ShiftJisPath(started == nullptr ? "" : started, path);
    return;
  }
  ShiftJisPath(std::string_view(target, length < 0 ? 0 : static_cast<std::size_t>(length)), path);
}

// Waits until a descriptor that would have blocked is ready; false, with errno set, if it cannot.
// A standard stream may have been made non-blocking by whoever shares it with the program.
bool AwaitReady(int descriptor, short events) {
  pollfd watched{descriptor, events, 0};
  while (poll(&watched, 1, -1) < 0)
    if (errno != EINTR)
      return false;
  return true;
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// After a call that failed with errno: whether to make it again. Out of line and cold, so that
// the calls that succeed, nearly all of them, keep few registers and a short path.
[[gnu::noinline, gnu::cold]] bool ShouldRetry(int descriptor, short events) {
  return errno == EINTR || (WouldBlock(errno) && AwaitReady(descriptor, events));
}

// Returns 0 once all bytes are written, else the error number.
int WriteAll(int descriptor, const unsigned char *bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0) [[unlikely]] {
      if (ShouldRetry(descriptor, POLLOUT))
        continue;
      return errno;
    }
    if (written == 0) [[unlikely]]
      return EIO; // no progress: asking again would loop for ever
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

// What is left after a first write that did not take all `count` bytes (`written`, or -1 for a
// failure): out of line and cold, so that a block's write keeps no loop and no frame.
[[gnu::noinline, gnu::cold]] int WriteRest(int descriptor, const unsigned char *bytes,
                                           std::size_t count, ssize_t written) {
  if (written < 0 && !ShouldRetry(descriptor, POLLOUT))
    return errno;
  if (written == 0)
    return EIO; // no progress: asking again would loop for ever
  const std::size_t taken = written < 0 ? 0 : static_cast<std::size_t>(written);
  return WriteAll(descriptor, bytes + taken, count - taken);
}

// A read that failed with errno, made again while ShouldRetry says so; cold, as WriteRest is.
[[gnu::noinline, gnu::cold]] ReadResult ReadAgain(int descriptor, unsigned char *into,
                                                  std::size_t capacity) {
  while (ShouldRetry(descriptor, POLLIN)) {
    const ssize_t count = read(descriptor, into, capacity);
    if (count >= 0)
      return {.outcome = ReadOutcome::Read, .error = 0, .bytes = static_cast<std::size_t>(count)};
  }
  return {.outcome = ReadOutcome::Failed, .error = errno, .bytes = 0};
}

// Converted text written to a descriptor each time its buffer fills. After a failed write it
// writes nothing more, and keeps that failure's error number.
class DescriptorText final : public ConvertedText {
public:
  explicit DescriptorText(int descriptor) : m_descriptor(descriptor) {}
  // 0 once all that was handed on is written, else the error number.
  int Error() const { return m_error; }

private:
  void HandOn(std::string_view text) override {
    if (m_error == 0)
      m_error =
          WriteAll(m_descriptor, reinterpret_cast<const unsigned char *>(text.data()), text.size());
  }

  int m_descriptor;
  int m_error = 0;
};

// A terminal's conversion out of line: the buffer it fills would otherwise give every write to a
// file or pipe, once a block, a stack canary to set and test.
[[gnu::noinline]] int WriteConverted(ShiftJisConverter &converter, int descriptor,
                                     const unsigned char *bytes, std::size_t count) {
  DescriptorText converted(descriptor);
  converter.Convert(bytes, count, converted);
  converted.Flush();
  return converted.Error();
}

} // namespace

PosixPlatform::PosixPlatform() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

HandleResult PosixPlatform::GetStandardHandle(StandardStream stream) {
  const int descriptor = stream == StandardStream::Input ? STDIN_FILENO : STDOUT_FILENO;
  if (fcntl(descriptor, F_GETFD) == -1)
    return {.obtained = false, .handle = 0, .error = errno};
  if (stream == StandardStream::Output)
    ChooseOutputConversion(descriptor);
  return {.obtained = true, .handle = descriptor, .error = 0};
}

void PosixPlatform::ChooseOutputConversion(int descriptor) {
  if (isatty(descriptor) == 1)
    m_output_converter = ShiftJisConverter::ForCodeset(LocaleCodeset());
}

FileType PosixPlatform::GetFileType(Handle handle) {
  struct stat status;
  if (fstat(static_cast<int>(handle), &status) == -1)
    return FileType::Unknown;
  return S_ISCHR(status.st_mode) ? FileType::CharacterDevice : FileType::FileOrPipe;
}

ReadResult PosixPlatform::Read(Handle handle, unsigned char *into, std::size_t capacity) {
  const int descriptor = static_cast<int>(handle);
  const ssize_t count = read(descriptor, into, capacity);
  if (count < 0) [[unlikely]]
    return ReadAgain(descriptor, into, capacity);
  return {.outcome = ReadOutcome::Read, .error = 0, .bytes = static_cast<std::size_t>(count)};
}

int PosixPlatform::Write(Handle handle, const unsigned char *bytes, std::size_t count) {
  const int descriptor = static_cast<int>(handle);
  if (m_output_converter) [[unlikely]]
    return WriteConverted(*m_output_converter, descriptor, bytes, count);
  // Nearly always one call takes the whole block.
  const ssize_t written = write(descriptor, bytes, count);
  if (static_cast<std::size_t>(written) != count) [[unlikely]]
    return WriteRest(descriptor, bytes, count, written);
  return 0;
}

void PosixPlatform::CloseHandle(Handle handle) { close(static_cast<int>(handle)); }

bool PosixPlatform::UserReadsJapanese(const unsigned char *text, std::size_t count) {
  return IsJapaneseLocaleName(MessagesLocale()) &&
         ShiftJisConverter::ShowsAll(LocaleCodeset(), text, count);
}

int PosixPlatform::WriteForReader(Handle handle, const unsigned char *bytes, std::size_t count) {
  std::optional<ShiftJisConverter> converter = ShiftJisConverter::ForCodeset(LocaleCodeset());
  if (!converter)
    return WriteAll(static_cast<int>(handle), bytes, count);
  DescriptorText converted(static_cast<int>(handle));
  converter->Convert(bytes, count, converted);
  converter->Finish(converted);
  converted.Flush();
  return converted.Error();
}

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
    ShiftJisPath(object->dlpi_name, search.module->path);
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
    DescriptorText rest(STDOUT_FILENO);
    m_output_converter->Finish(rest);
    rest.Flush();
  }
#ifdef GCD_COVERAGE
  __gcov_dump(); // _exit skips the exit handlers that would write the coverage data
#endif
  _exit(status);
}

} // namespace gcd::platform
