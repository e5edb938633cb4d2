// command_line.cpp - reading the options and writing their answers through the platform.
#include "command_line/command_line.h"

#include <string>

namespace gcd::command_line {
namespace {

// Plain ASCII, so that every terminal and code page shows it as it is.
std::string Usage(const Conventions &conventions) {
  const std::string help_options = conventions.slash_question_asks_for_help
                                       ? "  -h, --help, /?  show this help and exit"
                                       : "  -h, --help     show this help and exit";
  const std::string version_option = conventions.slash_question_asks_for_help
                                         ? "  --version       show the version and exit"
                                         : "  --version      show the version and exit";
  const std::string lines[] = {
      "Usage: gcd [--help | --version]",
      "",
      "Reads pairs of whole numbers from standard input, decimal or hexadecimal,",
      "and writes the greatest common divisor of each pair, in Japanese",
      "(Shift_JIS text with CR LF line ends).",
      "A run ends after the pair 0 0 or at the end of the input.",
      "",
      help_options,
      version_option,
      "Any other argument is ignored.",
      "",
      "Exit status: 0 when the run ends normally; 1 when it fails (a number that",
      "is out of range or not a number, or an input or output error).",
      "",
      "Full description: " + std::string(conventions.manual),
  };
  std::string usage;
  for (const std::string &line : lines)
    usage += line + std::string(conventions.line_end);
  return usage;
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
  const std::string text = request == Request::Help
                               ? Usage(conventions)
                               : "gcd " GCD_VERSION + std::string(conventions.line_end);
  const platform::HandleResult output =
      platform.GetStandardHandle(platform::StandardStream::Output);
  if (!output.obtained)
    return 1;
  const int error = platform.Write(
      output.handle, reinterpret_cast<const unsigned char *>(text.data()), text.size());
  return error == 0 ? 0 : 1;
}

} // namespace gcd::command_line
