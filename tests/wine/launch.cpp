// launch.cpp - starts a Windows program with standard handles that no Unix shell can give it:
// NULL handles, and Windows pipes whose other end has gone. Exits with the program's status.
//
//   launch <input> <output> <program>
//     input:  inherit | null | pipe:<text>   (the text and CR LF written, then the writer closed)
//     output: inherit | null | pipe-reader-gone
#include <windows.h>

#include <cstring>
#include <string>

namespace {

HANDLE Inheritable(HANDLE handle) {
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                  DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE);
  return copy;
}

// The handle the program gets for `mode`.
HANDLE InputFor(const char *mode) {
  if (std::strcmp(mode, "null") == 0)
    return nullptr;
  if (std::strncmp(mode, "pipe:", 5) != 0)
    return GetStdHandle(STD_INPUT_HANDLE);
  HANDLE reader = nullptr, writer = nullptr;
  CreatePipe(&reader, &writer, nullptr, 0);
  const std::string text = std::string(mode + 5) + "\r\n";
  DWORD written = 0;
  WriteFile(writer, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(writer);
  return Inheritable(reader);
}

HANDLE OutputFor(const char *mode) {
  if (std::strcmp(mode, "null") == 0)
    return nullptr;
  if (std::strcmp(mode, "pipe-reader-gone") != 0)
    return GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE reader = nullptr, writer = nullptr;
  CreatePipe(&reader, &writer, nullptr, 0);
  CloseHandle(reader);
  return Inheritable(writer);
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 4)
    return 120;
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = InputFor(argv[1]);
  startup.hStdOutput = OutputFor(argv[2]);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string command = std::string("\"") + argv[3] + "\"";
  PROCESS_INFORMATION process;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return 121;
  // This side's copies of the pipe ends go, so that only the program holds them.
  if (std::strncmp(argv[1], "pipe:", 5) == 0)
    CloseHandle(startup.hStdInput);
  if (std::strcmp(argv[2], "pipe-reader-gone") == 0)
    CloseHandle(startup.hStdOutput);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
