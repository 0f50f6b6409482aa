// The three forms of the command line, told apart and taken apart without side effects, so
// that start-up and the fuzz target read it through the same code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace completar {

struct StartupArguments {
  enum class Form { kBlank, kPath, kFields };

  Form form = Form::kBlank;
  // Path form: everything after the first colon of the whole text, untrimmed, less one pair of
  // double quotes around it or around the whole text.
  std::string ruta_app;
  // Field form: every "@"-separated field, empty ones included.
  std::vector<std::string> fields;
};

StartupArguments ParseStartupArguments(std::string_view argument_text);

// The argument text with unattended mode told apart: "/quiet" or "--quiet" (any letter case) as
// its first word, followed by a blank or nothing. The rest, without the blanks after the switch,
// is read as the whole argument text would be without it.
struct ArgumentText {
  bool quiet = false;
  std::string rest;
};
ArgumentText SplitQuietSwitch(std::string_view argument_text);

// The command line as the run record shows it: its form and values, never the password.
std::string DescribeCommandLine(const ArgumentText& text);

}  // namespace completar
