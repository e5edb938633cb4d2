// typist.cpp - types at a console as a person would: starts a Windows program on a console of
// its own with chosen code pages, writes key events into the console's input, and once the
// program has ended writes what the screen shows to standard output, in Shift_JIS (a character
// that Shift_JIS cannot hold becomes '?'), each row that the cursor has left ended by CR LF and
// the cursor's row up to the cursor. Exits with the program's status.
//
//   typist <input code page> <output code page> <program> <step>...
//     patience:<ms>      waits at most <ms> milliseconds at each later step and for the end
//     start              starts the program (keys typed before it wait in the console's input)
//     keys:<text>        types <text>; "\r" is Enter and "^" and a letter is Ctrl and that letter
//     await:<n>:<text>   waits until the screen shows <text> n times
//
// A step that does not come about ends the run at once: the program is ended, the screen shown,
// a line "typist: step <n> (<step>) did not come about: <why>" written to standard error, and the
// typist exits with kGaveUp. An await does not come about when its patience runs out, when the
// program has ended, or when the program waits for keys (it has read all that was typed) and the
// screen does not show the text: a prompt shows before the program waits, so that wait is no
// slowness. A program that runs on for the patience after the last step is ended in the same way.
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

namespace {

// Milliseconds, where no patience step says otherwise: only a hung program or step takes so long.
constexpr DWORD kDefaultPatience = 300000;
constexpr int kGaveUp = 3;
constexpr int kUsage = 120;
constexpr UINT kShiftJisCodePage = 932;
// Wider than any row the program writes, and tall enough that the banner never scrolls away.
constexpr SHORT kScreenWidth = 120;
constexpr SHORT kScreenHeight = 1000;
constexpr const wchar_t *kOnConsole = L"GCD_TYPIST_ON_CONSOLE";

struct Console {
  HANDLE input;
  HANDLE output;
};

void Say(const std::string &text) {
  DWORD written = 0;
  const std::string line = "typist: " + text + "\n";
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
}

// The console's input and output as handles that the program inherits.
Console OpenConsole() {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  auto open = [&inherited](const wchar_t *name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherited, OPEN_EXISTING, 0, nullptr);
  };
  return {open(L"CONIN$"), open(L"CONOUT$")};
}

// The typist stays when it sends Ctrl+C to everything on its console; a handler of its own, not
// the inherited "ignore Ctrl+C" flag, so that the program keeps the system's default.
BOOL WINAPI StayOnCtrlC(DWORD event) { return event == CTRL_C_EVENT ? TRUE : FALSE; }

// The virtual key of the character, where a person's keyboard has one for it.
WORD VirtualKeyOf(wchar_t character) {
  if ((character >= L'0' && character <= L'9') || (character >= L'A' && character <= L'Z'))
    return character;
  if (character >= L'a' && character <= L'z')
    return static_cast<WORD>(character - L'a' + L'A');
  switch (character) {
  case L' ':
    return VK_SPACE;
  case L'\r':
    return VK_RETURN;
  case L'-':
    return VK_OEM_MINUS;
  case L'+':
    return VK_OEM_PLUS;
  default:
    return 0;
  }
}

void Press(const Console &console, wchar_t character, WORD key, DWORD control_keys) {
  INPUT_RECORD records[2];
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    KEY_EVENT_RECORD &event = records[i].Event.KeyEvent;
    event.bKeyDown = i == 0 ? TRUE : FALSE;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = key;
    event.wVirtualScanCode = 0;
    event.uChar.UnicodeChar = character;
    event.dwControlKeyState = control_keys;
  }
  DWORD written = 0;
  WriteConsoleInputW(console.input, records, 2, &written);
}

void Type(const Console &console, std::wstring_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'r') {
      Press(console, L'\r', VK_RETURN, 0);
      ++i;
    } else if (text[i] == L'^' && i + 1 < text.size() && text[i + 1] >= L'A' &&
               text[i + 1] <= L'Z') {
      Press(console, static_cast<wchar_t>(text[i + 1] - L'@'), text[i + 1], LEFT_CTRL_PRESSED);
      ++i;
    } else {
      Press(console, text[i], VirtualKeyOf(text[i]), 0);
    }
  }
}

// The rows the cursor has left, trailing blanks cut, each with CR LF; then the cursor's row up
// to the cursor.
std::wstring Screen(const Console &console) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console.output, &info))
    return L"";
  std::wstring screen;
  std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console.output, row.data(), static_cast<DWORD>(row.size()),
                                COORD{0, y}, &read);
    std::wstring_view shown(row.data(), read);
    if (y == info.dwCursorPosition.Y) {
      screen.append(shown.substr(0, static_cast<std::size_t>(info.dwCursorPosition.X)));
    } else {
      shown = shown.substr(0, shown.find_last_not_of(L' ') + 1);
      screen.append(shown).append(L"\r\n");
    }
  }
  return screen;
}

std::size_t CountOf(std::wstring_view text, std::wstring_view in) {
  std::size_t count = 0;
  for (std::size_t at = in.find(text); at != std::wstring_view::npos;
       at = in.find(text, at + text.size()))
    ++count;
  return count;
}

// A key released with no character: a console read that waits for a line passes over it, and
// nothing else takes it from the console's input.
void WriteProbe(const Console &console) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = VK_SHIFT;
  DWORD written = 0;
  WriteConsoleInputW(console.input, &record, 1, &written);
}

// Whether the program waits for keys: once a probe has been written after the typed keys, the
// console's input is empty only when a read of the program has taken everything and waits on.
bool WaitsForKeys(const Console &console) {
  DWORD events = 0;
  return GetNumberOfConsoleInputEvents(console.input, &events) != 0 && events == 0;
}

bool HasEnded(const PROCESS_INFORMATION &process) {
  return process.hProcess != nullptr && WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
}

// Waits for the screen to show a text n times; says why it did not in `why`.
bool Await(const Console &console, const PROCESS_INFORMATION &process, std::wstring_view step,
           DWORD patience, std::string &why) {
  wchar_t *text = nullptr;
  const unsigned long times = std::wcstoul(step.data(), &text, 10);
  if (*text == L':')
    ++text;
  const auto shown = [&] { return CountOf(text, Screen(console)) >= times; };
  const DWORD start = GetTickCount();
  bool probed = false;
  while (!shown()) {
    if (HasEnded(process)) {
      why = "the program has ended";
      return shown();
    }
    // What the program wrote before its read is on the screen once the read has begun.
    if (probed && WaitsForKeys(console)) {
      why = "the program waits for keys, and the screen does not show the text";
      return shown();
    }
    if (!probed && process.hProcess != nullptr) {
      WriteProbe(console);
      probed = true;
    }
    if (GetTickCount() - start > patience) {
      why = "out of patience after " + std::to_string(patience) + " ms";
      return false;
    }
    Sleep(1);
  }
  return true;
}

void WriteShown(const Console &console) {
  const std::wstring screen = Screen(console);
  if (screen.empty())
    return;
  std::string bytes(2 * screen.size(), '\0');
  const int length = WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, screen.data(),
                                         static_cast<int>(screen.size()), bytes.data(),
                                         static_cast<int>(bytes.size()), "?", nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(length), &written,
            nullptr);
}

bool Start(const Console &console, const wchar_t *program, PROCESS_INFORMATION &process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = console.input;
  startup.hStdOutput = console.output;
  startup.hStdError = console.output;
  std::wstring command = std::wstring(L"\"") + program + L"\"";
  return CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process) != 0;
}

int TypeAtTheConsole(int argc, wchar_t **argv) {
  const Console console = OpenConsole();
  if (console.input == INVALID_HANDLE_VALUE || console.output == INVALID_HANDLE_VALUE) {
    Say("no console, error " + std::to_string(GetLastError()));
    return kGaveUp;
  }
  SetConsoleCP(static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10)));
  SetConsoleOutputCP(static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10)));
  SetConsoleScreenBufferSize(console.output, COORD{kScreenWidth, kScreenHeight});
  SetConsoleCtrlHandler(StayOnCtrlC, TRUE);

  PROCESS_INFORMATION process{};
  DWORD patience = kDefaultPatience;
  for (int i = 4; i < argc; ++i) {
    const std::wstring_view step = argv[i];
    bool done = true;
    std::string why = "no such step";
    if (step.starts_with(L"patience:"))
      patience = static_cast<DWORD>(std::wcstoul(step.data() + 9, nullptr, 10));
    else if (step == L"start")
      done = process.hProcess == nullptr && Start(console, argv[3], process);
    else if (step.starts_with(L"keys:"))
      Type(console, step.substr(5));
    else if (step.starts_with(L"await:"))
      done = Await(console, process, step.substr(6), patience, why);
    else
      done = false;
    if (!done) {
      std::string named; // the step as typed, its ASCII
      for (const wchar_t character : step)
        named += character < 0x80 ? static_cast<char>(character) : '?';
      Say("step " + std::to_string(i - 3) + " (" + named + ") did not come about: " + why);
      if (process.hProcess != nullptr)
        TerminateProcess(process.hProcess, kGaveUp);
      WriteShown(console);
      return kGaveUp;
    }
  }
  if (process.hProcess == nullptr) {
    Say("no step starts the program");
    return kUsage;
  }
  DWORD status = kGaveUp;
  if (WaitForSingleObject(process.hProcess, patience) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &status);
  } else {
    Say("the program still runs: out of patience after " + std::to_string(patience) + " ms");
    TerminateProcess(process.hProcess, kGaveUp);
  }
  WriteShown(console);
  return static_cast<int>(status);
}

// Started without a console, as wine starts a program whose streams are files and pipes: a copy
// of this program gets a console of its own, one without a window, and this one's streams.
int RunOnANewConsole() {
  SetEnvironmentVariableW(kOnConsole, L"1");
  auto inherited = [](DWORD which) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetStdHandle(which), GetCurrentProcess(), &copy, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    return copy;
  };
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = inherited(STD_OUTPUT_HANDLE);
  startup.hStdError = inherited(STD_ERROR_HANDLE);
  PROCESS_INFORMATION copy{};
  if (!CreateProcessW(nullptr, GetCommandLineW(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &copy)) {
    Say("cannot start a copy on a console, error " + std::to_string(GetLastError()));
    return kGaveUp;
  }
  WaitForSingleObject(copy.hProcess, INFINITE);
  DWORD status = kGaveUp;
  GetExitCodeProcess(copy.hProcess, &status);
  return static_cast<int>(status);
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc < 5)
    return kUsage;
  if (GetEnvironmentVariableW(kOnConsole, nullptr, 0) == 0)
    return RunOnANewConsole();
  return TypeAtTheConsole(argc, argv);
}
