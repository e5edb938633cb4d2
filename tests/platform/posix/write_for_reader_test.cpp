// write_for_reader_test.cpp - text for a reader, such as the help, converted and written whole
// however many pieces of the conversion's buffer it takes.
#include "platform/posix/posix_platform.h"

#include "repeated.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace gcd::platform {
namespace {

using gcd::testing::Repeated;

// LC_ALL=C for the platform to read, whose plain ASCII means UTF-8, and the caller's own again
// afterwards.
class CLocale {
public:
  CLocale() {
    if (const char *value = std::getenv("LC_ALL"))
      m_before = value;
    setenv("LC_ALL", "C", 1);
  }
  ~CLocale() {
    if (m_before)
      setenv("LC_ALL", m_before->c_str(), 1);
    else
      unsetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
  }
  CLocale(const CLocale &) = delete;
  CLocale &operator=(const CLocale &) = delete;

private:
  std::optional<std::string> m_before;
};

// 1500 kanji are 4500 bytes of UTF-8, three pieces of the buffer: a file gets all of them, and a
// lead byte at the very end shows as the replacement.
TEST(WriteForReader, TextLongerThanTheBufferIsWrittenWhole) {
  const CLocale locale;
  const std::string text = Repeated("\x90\x94", 1500) + "\x90";
  const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::tmpfile(), std::fclose);
  ASSERT_NE(file, nullptr);
  PosixPlatform platform;
  EXPECT_EQ(platform.WriteForReader(fileno(file.get()),
                                    reinterpret_cast<const unsigned char *>(text.data()),
                                    text.size()),
            0);
  std::string written;
  char buffer[1024];
  ssize_t count;
  for (off_t at = 0; (count = pread(fileno(file.get()), buffer, sizeof buffer, at)) > 0;
       at += count)
    written.append(buffer, static_cast<std::size_t>(count));
  EXPECT_EQ(written, Repeated("\xE6\x95\xB0", 1500) + "\xEF\xBF\xBD");
}

TEST(WriteForReader, FailedWriteGivesItsErrorNumber) {
  const CLocale locale;
  const std::string text = Repeated("\x90\x94", 1500);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  PosixPlatform platform;
  EXPECT_EQ(platform.WriteForReader(full, reinterpret_cast<const unsigned char *>(text.data()),
                                    text.size()),
            ENOSPC);
  close(full);
}

} // namespace
} // namespace gcd::platform
