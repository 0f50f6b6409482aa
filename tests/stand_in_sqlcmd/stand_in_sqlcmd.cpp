// A stand-in for the SQL Server query tool, used by the end-to-end tests and the demo: it runs no
// SQL. It writes the log that -o names (the tool's banner, the server, the login and the input
// script's name, never the script itself: it may hold passwords), and fails, as the real tool
// does, when the -i script is missing.
//
//   STAND_IN_SQLCMD_RECORD   file to which every call appends "== call", one "[argument]" line
//                            per argument, then "input: exists|missing" when -i is given and
//                            "log: created|not created" when -o is given
//   STAND_IN_SQLCMD_CAPTURE  file copied to the same name plus ".captured" at the first call
//                            (how the tests keep a file that the program removes later)
//   STAND_IN_SQLCMD_INPUTS   folder that receives a copy of each -i script under its own name
//                            (how the tests read the login scripts that the program removes)
#include "stand_in_sqlcmd.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace stand_in {

namespace {

constexpr const char* kBanner = "sqlcmd stand-in (tests of completar-instalacion): no SQL is run.";

// Arguments arrive as UTF-8; the path keeps every character on both builds.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

void CaptureOnce(const std::string& path) {
  const std::filesystem::path copy = PathOf(path + ".captured");
  std::string text;
  if (ReadFile(copy, text)) return;
  if (ReadFile(PathOf(path), text)) WriteFile(copy, text);
}

// The value of an option: attached ("-Qtext") or the next argument ("-i file").
std::string OptionValue(const std::vector<std::string>& arguments, char option) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.size() < 2 || argument[0] != '-' || argument[1] != option) continue;
    if (argument.size() > 2) return argument.substr(2);
    if (i + 1 < arguments.size()) return arguments[i + 1];
  }
  return {};
}

}  // namespace

int Run(const std::vector<std::string>& arguments) {
  std::cout << kBanner << '\n';
  const std::string capture = EnvironmentValue("STAND_IN_SQLCMD_CAPTURE");
  if (!capture.empty()) CaptureOnce(capture);

  const std::string input = OptionValue(arguments, 'i');
  const std::string log = OptionValue(arguments, 'o');
  std::string script;
  const bool input_missing = !input.empty() && !ReadFile(PathOf(input), script);
  const std::string inputs_folder = EnvironmentValue("STAND_IN_SQLCMD_INPUTS");
  if (!input_missing && !input.empty() && !inputs_folder.empty()) {
    WriteFile(PathOf(inputs_folder) / PathOf(input).filename(), script);
  }

  std::ostringstream report;
  report << kBanner << "\r\nServer: " << OptionValue(arguments, 'S')
         << "\r\nLogin: " << OptionValue(arguments, 'U') << "\r\nInput: " << input << "\r\n";
  if (input_missing) report << "Sqlcmd: '" << input << "': Invalid filename.\r\n";
  const bool log_created = !log.empty() && WriteFile(PathOf(log), report.str());

  const std::string record_file = EnvironmentValue("STAND_IN_SQLCMD_RECORD");
  if (!record_file.empty()) {
    std::ofstream out(PathOf(record_file), std::ios::binary | std::ios::app);
    out << "== call\n";
    for (const std::string& argument : arguments) out << '[' << argument << "]\n";
    if (!input.empty()) out << "input: " << (input_missing ? "missing" : "exists") << '\n';
    if (!log.empty()) out << "log: " << (log_created ? "created" : "not created") << '\n';
  }
  if (input_missing) {
    std::cerr << "Sqlcmd: '" << input << "': Invalid filename.\n";
    return 1;
  }
  return 0;
}

}  // namespace stand_in
