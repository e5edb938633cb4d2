// command_line.cpp - reading the options and writing their answers through the platform.
#include "command_line/command_line.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace gcd::command_line {
namespace {

// A line of the usage: its left column, empty on most lines, and the rest.
struct UsageLine {
  std::string_view column;
  std::string_view text;
};
using Usage = std::span<const UsageLine>;

// The option lines' left column, in the system's own spelling.
constexpr std::string_view HelpColumn(const Conventions &conventions) {
  return conventions.slash_question_asks_for_help ? "  -h, --help, /?  " : "  -h, --help     ";
}
constexpr std::string_view VersionColumn(const Conventions &conventions) {
  return conventions.slash_question_asks_for_help ? "  --version       " : "  --version      ";
}

// Plain ASCII, so that every terminal and code page shows it as it is.
constexpr auto EnglishUsage(const Conventions &conventions) {
  return std::to_array<UsageLine>({
      {"", "Usage: gcd [--help | -h | --version]"},
      {"", ""},
      {"", "Reads pairs of whole numbers from standard input, decimal or hexadecimal,"},
      {"", "and writes the greatest common divisor of each pair, in Japanese"},
      {"", "(Shift_JIS text with CR LF line ends)."},
      {"", "A run ends after the pair 0 0 or at the end of the input."},
      {"", ""},
      {HelpColumn(conventions), "show this help and exit"},
      {VersionColumn(conventions), "show the version and exit"},
      {"", "Any other argument is ignored."},
      {"", ""},
      {"", "Exit status: 0 when the run ends normally; 1 when it fails (a number that"},
      {"", "is out of range or not a number, or an input or output error)."},
      {"", ""},
      {"Full description: ", conventions.manual},
  });
}

// The same in Shift_JIS, which the platform shows in the reader's own character set.
constexpr auto JapaneseUsage(const Conventions &conventions) {
  return std::to_array<UsageLine>({
      // 使い方: gcd [--help | -h | --version]
      {"", "\x8E\x67\x82\xA2\x95\xFB: gcd [--help | -h | --version]"},
      {"", ""},
      // 標準入力から 10 進数または 16 進数の整数を 2 つずつ読み、その最大公約数を
      {"",
       "\x95\x57\x8F\x80\x93\xFC\x97\xCD\x82\xA9\x82\xE7 10 \x90\x69\x90\x94\x82\xDC\x82\xBD"
       "\x82\xCD 16 \x90\x69\x90\x94\x82\xCC\x90\xAE\x90\x94\x82\xF0 2 \x82\xC2\x82\xB8\x82\xC2"
       "\x93\xC7\x82\xDD\x81\x41\x82\xBB\x82\xCC\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94\x82\xF0"},
      // 日本語で出力します (Shift_JIS、改行コードは CR LF)。
      {"", "\x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x8F\x6F\x97\xCD\x82\xB5\x82\xDC\x82\xB7 (Shift_JIS"
           "\x81\x41\x89\xFC\x8D\x73\x83\x52\x81\x5B\x83\x68\x82\xCD CR LF)\x81\x42"},
      // 0 0 の組を読むか、入力が終わると終了します。
      {"", "0 0 \x82\xCC\x91\x67\x82\xF0\x93\xC7\x82\xDE\x82\xA9\x81\x41\x93\xFC\x97\xCD\x82\xAA"
           "\x8F\x49\x82\xED\x82\xE9\x82\xC6\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x81\x42"},
      {"", ""},
      // このヘルプを表示して終了する
      {HelpColumn(conventions),
       "\x82\xB1\x82\xCC\x83\x77\x83\x8B\x83\x76\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x82\xC4\x8F\x49"
       "\x97\xB9\x82\xB7\x82\xE9"},
      // バージョンを表示して終了する
      {VersionColumn(conventions),
       "\x83\x6F\x81\x5B\x83\x57\x83\x87\x83\x93\x82\xF0\x95\x5C\x8E\xA6\x82\xB5\x82\xC4\x8F\x49"
       "\x97\xB9\x82\xB7\x82\xE9"},
      // これ以外の引数は無視します。
      {"",
       "\x82\xB1\x82\xEA\x88\xC8\x8A\x4F\x82\xCC\x88\xF8\x90\x94\x82\xCD\x96\xB3\x8E\x8B\x82\xB5"
       "\x82\xDC\x82\xB7\x81\x42"},
      {"", ""},
      // 終了ステータス: 正常に終わると 0、範囲外の数や数値でない入力、入出力エラーで
      {"",
       "\x8F\x49\x97\xB9\x83\x58\x83\x65\x81\x5B\x83\x5E\x83\x58: \x90\xB3\x8F\xED\x82\xC9"
       "\x8F\x49\x82\xED\x82\xE9\x82\xC6 0\x81\x41\x94\xCD\x88\xCD\x8A\x4F\x82\xCC\x90\x94"
       "\x82\xE2\x90\x94\x92\x6C\x82\xC5\x82\xC8\x82\xA2\x93\xFC\x97\xCD\x81\x41\x93\xFC\x8F\x6F"
       "\x97\xCD\x83\x47\x83\x89\x81\x5B\x82\xC5"},
      // 失敗すると 1。
      {"", "\x8E\xB8\x94\x73\x82\xB7\x82\xE9\x82\xC6 1\x81\x42"},
      {"", ""},
      // 詳しい説明:
      {"\x8F\xDA\x82\xB5\x82\xA2\x90\xE0\x96\xBE: ", conventions.manual_in_japanese},
  });
}

// The bytes of a usage, every line ended as the system ends lines.
constexpr std::size_t UsageLength(Usage usage, const Conventions &conventions) {
  std::size_t length = 0;
  for (const UsageLine &line : usage)
    length += line.column.size() + line.text.size() + conventions.line_end.size();
  return length;
}

// Room for the longest usage of either system, in either language.
constexpr std::size_t kUsageCapacity = 2048;
static_assert(UsageLength(EnglishUsage(kPosix), kPosix) <= kUsageCapacity &&
              UsageLength(JapaneseUsage(kPosix), kPosix) <= kUsageCapacity &&
              UsageLength(EnglishUsage(kWindows), kWindows) <= kUsageCapacity &&
              UsageLength(JapaneseUsage(kWindows), kWindows) <= kUsageCapacity);

// Text composed in place, for one write: the answers are short and their length is known.
class AnswerText {
public:
  void Append(std::string_view piece) {
    for (const char byte : piece)
      m_bytes[m_length++] = static_cast<unsigned char>(byte);
  }
  void Append(Usage usage, const Conventions &conventions) {
    for (const UsageLine &line : usage) {
      Append(line.column);
      Append(line.text);
      Append(conventions.line_end);
    }
  }
  const unsigned char *Bytes() const { return m_bytes.data(); }
  std::size_t Length() const { return m_length; }

private:
  std::array<unsigned char, kUsageCapacity> m_bytes{};
  std::size_t m_length = 0;
};

// The Japanese usage where the reader can read all of it; the English one where a character of
// it would be lost, since a usage with holes in it is worse than one in another language.
AnswerText UsageForReader(platform::Platform &platform, const Conventions &conventions) {
  AnswerText japanese;
  japanese.Append(JapaneseUsage(conventions), conventions);
  if (platform.UserReadsJapanese(japanese.Bytes(), japanese.Length()))
    return japanese;
  AnswerText english;
  english.Append(EnglishUsage(conventions), conventions);
  return english;
}

static_assert(sizeof("gcd " GCD_VERSION "\r\n") <= kUsageCapacity);
AnswerText VersionText(const Conventions &conventions) {
  AnswerText version;
  version.Append("gcd " GCD_VERSION);
  version.Append(conventions.line_end);
  return version;
}

int WriteAnswer(platform::Platform &platform, const AnswerText &text, bool for_reader) {
  const platform::HandleResult output =
      platform.GetStandardHandle(platform::StandardStream::Output);
  if (!output.obtained)
    return 1;
  const int error = for_reader ? platform.WriteForReader(output.handle, text.Bytes(), text.Length())
                               : platform.Write(output.handle, text.Bytes(), text.Length());
  return error == 0 ? 0 : 1;
}

} // namespace

Request ReadArguments(int argc, const char *const argv[], const Conventions &conventions) {
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--help" || argument == "-h" ||
        (conventions.slash_question_asks_for_help && argument == "/?"))
      return Request::Help;
    if (argument == "--version")
      return Request::Version;
  }
  return Request::Dialogue;
}

int Answer(Request request, platform::Platform &platform, const Conventions &conventions) {
  if (request == Request::Help)
    return WriteAnswer(platform, UsageForReader(platform, conventions), true);
  return WriteAnswer(platform, VersionText(conventions), false);
}

} // namespace gcd::command_line
