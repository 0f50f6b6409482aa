// A stand-in for the SQL Server query tool, used by the end-to-end tests and the demo: it runs no
// SQL. It records its arguments, writes the log that -o names (the input script copied into it),
// and fails, as the real tool does, when the -i script is missing.
//
//   STAND_IN_SQLCMD_RECORD   file to which every call appends "== call" and one "[argument]" line
//                            per argument
//   STAND_IN_SQLCMD_CAPTURE  file to which the batch file is copied at the first call whose -i
//                            script lies beside a RegSQL.BAT (how the tests keep the batch file
//                            that the program removes later, wherever the program put it)
//   STAND_IN_SQLCMD_FAIL     "SCRIPT=TEXT;SCRIPT=TEXT...": for an input script of that file name,
//                            TEXT goes into the log as the real tool writes an error, each "|"
//                            a line break, and the exit status is 1
//   STAND_IN_SQLCMD_NO_LOG   "SCRIPT;SCRIPT...": for these input scripts no log is written
//   STAND_IN_SQLCMD_END_BATCH  file name of an input script: after its log, the batch that runs
//                            the tool is ended from outside, as a closed console ends it
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "stand_in_sqlcmd/end_caller.h"

namespace {

constexpr const char* kBanner = "sqlcmd stand-in (tests of completar-instalacion): no SQL is run.";

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

void Record(const char* record_file, const std::vector<std::string>& arguments) {
  std::ofstream out(record_file, std::ios::binary | std::ios::app);
  out << "== call\n";
  for (const std::string& argument : arguments) out << '[' << argument << "]\n";
}

void CaptureOnce(const std::string& input, const std::string& copy) {
  std::string existing;
  if (ReadFile(copy, existing)) return;
  const std::string batch = input.substr(0, input.find_last_of("/\\") + 1) + "RegSQL.BAT";
  std::string text;
  if (ReadFile(batch, text)) std::ofstream(copy, std::ios::binary) << text;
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

std::string FileNameOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

// The error that STAND_IN_SQLCMD_FAIL gives this input script, with CR LF line breaks.
std::string ErrorFor(const std::string& input) {
  const char* fail = std::getenv("STAND_IN_SQLCMD_FAIL");
  if (fail == nullptr) return {};
  for (const std::string& entry : Split(fail, ';')) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos || entry.substr(0, equals) != FileNameOf(input)) continue;
    std::string text;
    for (const std::string& line : Split(entry.substr(equals + 1), '|')) text += line + "\r\n";
    return text;
  }
  return {};
}

bool Listed(const char* variable, const std::string& input) {
  const char* list = std::getenv(variable);
  if (list == nullptr) return false;
  for (const std::string& name : Split(list, ';')) {
    if (name == FileNameOf(input)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::cout << kBanner << '\n';
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const char* record_file = std::getenv("STAND_IN_SQLCMD_RECORD"))
    Record(record_file, arguments);
  const std::string input = OptionValue(arguments, 'i');
  const char* capture = std::getenv("STAND_IN_SQLCMD_CAPTURE");
  if (capture != nullptr && !input.empty()) CaptureOnce(input, capture);
  const std::string log = OptionValue(arguments, 'o');
  std::string script;
  const bool input_missing = !input.empty() && !ReadFile(input, script);
  std::ostringstream report;
  report << kBanner << "\r\nServer: " << OptionValue(arguments, 'S')
         << "\r\nLogin: " << OptionValue(arguments, 'U') << "\r\nInput: " << input << "\r\n";
  const std::string error = input.empty() ? std::string() : ErrorFor(input);
  if (input_missing) {
    report << "Sqlcmd: '" << input << "': Invalid filename.\r\n";
  } else {
    report << "----\r\n" << script << error;
  }
  if (!log.empty() && !Listed("STAND_IN_SQLCMD_NO_LOG", input)) {
    std::ofstream(log, std::ios::binary) << report.str();
  }
  if (Listed("STAND_IN_SQLCMD_END_BATCH", input)) EndCaller();
  if (input_missing) {
    std::cerr << "Sqlcmd: '" << input << "': Invalid filename.\n";
    return 1;
  }
  return error.empty() ? 0 : 1;
}
