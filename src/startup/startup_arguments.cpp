#include "startup/startup_arguments.h"

#include "common/text.h"

namespace completar {

StartupArguments ParseStartupArguments(std::string_view argument_text) {
  StartupArguments result;
  if (ContainsIgnoreCase(argument_text, "Ruta:")) {
    result.form = StartupArguments::Form::kPath;
    result.ruta_app = argument_text.substr(argument_text.find(':') + 1);
  } else if (!Trim(argument_text).empty()) {
    result.form = StartupArguments::Form::kFields;
    result.fields = SplitIgnoreCase(argument_text, "@");
  }
  return result;
}

}  // namespace completar
