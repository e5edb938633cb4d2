// expected_texts.h - the program's output texts, typed out again for the tests, so that a
// wrong byte in the program's own constants cannot hide in both places: in Shift_JIS as the
// program writes them, and in UTF-8 (namespace utf8) as a UTF-8 terminal shows them.
#pragma once

#include <string>

namespace gcd::expected {

inline const std::string kTitle = "\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94";
inline const std::string kTitleLine = kTitle + "\r\n";
inline const std::string kGuideLine =
    "\x82\x51\x82\xC2\x82\xCC\x90\x94\x82\xC6\x82\xB5\x82\xC4\x20\x30\x20\x30\x20\x82\xF0\x93"
    "\xFC\x82\xEA\x82\xE9\x82\xDC\x82\xC5\x8C\x4A\x82\xE8\x95\xD4\x82\xB5\x8E\xC0\x8D\x73\x82"
    "\xB5\x82\xDC\x82\xB7\r\n";
inline const std::string kBanner = kTitleLine + kGuideLine + "\r\n";
inline const std::string kPrompt = "\x82\x51\x82\xC2\x82\xCC\x90\xAE\x90\x94\x20\x5B\x6D\x20\x6E"
                                   "\x5D\x20\x3F\x20";

// "<m> と<n> の最大公約数は<divisor> です" CR LF, then the empty line.
inline std::string ResultLines(const std::string &m, const std::string &n,
                               const std::string &divisor) {
  return m + "\x20\x82\xC6" + n + "\x20\x82\xCC\x8D\xC5\x91\xE5\x8C\xF6\x96\xF1\x90\x94\x82\xCD" +
         divisor + "\x20\x82\xC5\x82\xB7\r\n\r\n";
}

// The first line of a report up to the module name, and from the module name to the offset.
inline std::string ReportHead(const std::string &class_name) {
  return class_name + "\x82\xAA\x83\x82\x83\x57\x83\x85\x81\x5B\x83\x8B\x20";
}
inline const std::string kReportBeforeOffset = "\x20\x82\xCC\x20";
inline const std::string kReportAfterOffset =
    "\x20\x82\xC5\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42\n";

inline const std::string kNotANumber = "\x93\xFC\x97\xCD\x92\x6C\x82\xAA\x90\x94\x92\x6C\x82\xC5"
                                       "\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
inline const std::string kIntOverflow = "\x90\xAE\x90\x94\x82\xCC\x83\x49\x81\x5B\x83\x6F\x81\x5B"
                                        "\x83\x74\x83\x8D\x81\x5B";
inline const std::string kAccessDenied = "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xD6\x82\xCC\x83\x41"
                                         "\x83\x4E\x83\x5A\x83\x58\x82\xAA\x8B\x91\x94\xDB\x82\xB3"
                                         "\x82\xEA\x82\xDC\x82\xB5\x82\xBD";
// ファイルが見つかりません, 不正なファイル名です, オープンしたファイルが多すぎます
inline const std::string kFileNotFound = "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2"
                                         "\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
inline const std::string kInvalidFileName = "\x95\x73\x90\xB3\x82\xC8\x83\x74\x83\x40\x83\x43\x83"
                                            "\x8B\x96\xBC\x82\xC5\x82\xB7";
inline const std::string kTooManyOpenFiles = "\x83\x49\x81\x5B\x83\x76\x83\x93\x82\xB5\x82\xBD\x83"
                                             "\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x91\xBD\x82"
                                             "\xB7\x82\xAC\x82\xDC\x82\xB7";
// ファイルの末尾以降を読み込みました, ディスクがいっぱいです
inline const std::string kReadPastEnd = "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x96\x96\x94\xF6"
                                        "\x88\xC8\x8D\x7E\x82\xF0\x93\xC7\x82\xDD\x8D\x9E\x82"
                                        "\xDD\x82\xDC\x82\xB5\x82\xBD";
inline const std::string kDiskFull = "\x83\x66\x83\x42\x83\x58\x83\x4E\x82\xAA\x82\xA2\x82\xC1"
                                     "\x82\xCF\x82\xA2\x82\xC5\x82\xB7";
// I/O エラー (<code>)
inline std::string OtherIoError(int code) {
  std::string message = "I/O \x83\x47\x83\x89\x81\x5B (";
  message += std::to_string(code);
  message += ')';
  return message;
}

// A whole report; `offset` is eight hexadecimal digits, or "########" where a test only checks
// their form.
inline std::string Report(const std::string &class_name, const std::string &module,
                          const std::string &offset, const std::string &message) {
  return ReportHead(class_name) + module + kReportBeforeOffset + offset + kReportAfterOffset +
         message + ".\r\n";
}

// Stands in an expected output for the eight hexadecimal digits of a report's offset.
inline const std::string kOffsetMark = "########";

// `output` with the digits of its report's offset, as many of them as it holds, each '#': the
// offset depends on where a build put its checks, and a cut output may end inside it. An output
// that matches its expected form then equals it, marks and all. The last match is the report's:
// one that a lost block makes of the bytes around it comes before.
inline std::string WithOffsetMasked(std::string output) {
  const std::size_t at = output.rfind(kReportBeforeOffset);
  if (at == std::string::npos)
    return output;
  const auto is_digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  for (std::size_t index = at + kReportBeforeOffset.size();
       index < output.size() && index < at + kReportBeforeOffset.size() + kOffsetMark.size() &&
       is_digit(output[index]);
       ++index)
    output[index] = '#';
  return output;
}

// Where gcd.exe's usage sends a reader for the full description, in English and in Shift_JIS:
// README.txt beside gcd.exe; gcd.exe と同じフォルダーの README.ja.txt.
inline const std::string kWindowsManual = "README.txt beside gcd.exe";
inline const std::string kWindowsManualInJapanese =
    "gcd.exe \x82\xC6\x93\xAF\x82\xB6\x83\x74\x83\x48\x83\x8B\x83\x5F\x81\x5B\x82\xCC"
    " README.ja.txt";

// The texts as a UTF-8 terminal shows them (and a console of a code page other than 932, which
// gets them converted), without line ends.
namespace utf8 {

inline const std::string kTitle =
    "\xE6\x9C\x80\xE5\xA4\xA7\xE5\x85\xAC\xE7\xB4\x84\xE6\x95\xB0"; // 最大公約数
// ２つの数として 0 0 を入れるまで繰り返し実行します
inline const std::string kGuide =
    "\xEF\xBC\x92\xE3\x81\xA4\xE3\x81\xAE\xE6\x95\xB0\xE3\x81\xA8\xE3\x81\x97\xE3\x81\xA6 0 0 "
    "\xE3\x82\x92\xE5\x85\xA5\xE3\x82\x8C\xE3\x82\x8B\xE3\x81\xBE\xE3\x81\xA7\xE7\xB9\xB0\xE3\x82"
    "\x8A\xE8\xBF\x94\xE3\x81\x97\xE5\xAE\x9F\xE8\xA1\x8C\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99";
// ２つの整数 [m n] ? (with the blank after the question mark)
inline const std::string kPrompt =
    "\xEF\xBC\x92\xE3\x81\xA4\xE3\x81\xAE\xE6\x95\xB4\xE6\x95\xB0 [m n] ? ";

// "<m> と<n> の最大公約数は<divisor> です"
inline std::string ResultLine(const std::string &m, const std::string &n,
                              const std::string &divisor) {
  return m + " \xE3\x81\xA8" + n +
         " \xE3\x81\xAE\xE6\x9C\x80\xE5\xA4\xA7\xE5\x85\xAC\xE7\xB4\x84\xE6\x95\xB0\xE3\x81\xAF" +
         divisor + " \xE3\x81\xA7\xE3\x81\x99";
}

// "<class>がモジュール " and " の ", the report's first line up to the module name and from it
// to the offset.
inline std::string ReportHead(const std::string &class_name) {
  return class_name + "\xE3\x81\x8C\xE3\x83\xA2\xE3\x82\xB8\xE3\x83\xA5\xE3\x83\xBC\xE3\x83\xAB ";
}
inline const std::string kReportBeforeOffset = " \xE3\x81\xAE ";

// 入力値が数値ではありません
inline const std::string kNotANumber =
    "\xE5\x85\xA5\xE5\x8A\x9B\xE5\x80\xA4\xE3\x81\x8C\xE6\x95\xB0\xE5\x80\xA4\xE3\x81\xA7\xE3\x81"
    "\xAF\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93";

} // namespace utf8

} // namespace gcd::expected
