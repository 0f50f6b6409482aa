#include "startup/command_line.h"

#include "common/text.h"

namespace completar {

CommandLine ParseCommandLine(std::string_view argument_text) {
  CommandLine result;
  if (ContainsIgnoreCase(argument_text, "Ruta:")) {
    result.form = CommandLine::Form::kPath;
    result.ruta_app = argument_text.substr(argument_text.find(':') + 1);
  } else if (!Trim(argument_text).empty()) {
    result.form = CommandLine::Form::kFields;
    result.fields = SplitIgnoreCase(argument_text, "@");
  }
  return result;
}

}  // namespace completar
