#include "startup/startup_arguments.h"

#include "common/text.h"

namespace completar {

namespace {

bool Enclosed(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// Launchers quote a path with blanks, either the folder alone (Ruta:"C:\A B") or, with the
// keyword inside, the whole argument ("Ruta:C:\A B"): one such pair of quotes is not part of the
// folder. The value is otherwise kept exactly as written.
std::string_view WithoutEnclosingQuotes(std::string_view argument_text, std::string_view value) {
  if (Enclosed(argument_text)) return value.substr(0, value.size() - 1);
  if (Enclosed(value)) return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

StartupArguments ParseStartupArguments(std::string_view argument_text) {
  StartupArguments result;
  if (ContainsIgnoreCase(argument_text, "Ruta:")) {
    result.form = StartupArguments::Form::kPath;
    result.ruta_app =
        WithoutEnclosingQuotes(argument_text, argument_text.substr(argument_text.find(':') + 1));
  } else if (!Trim(argument_text).empty()) {
    result.form = StartupArguments::Form::kFields;
    result.fields = SplitIgnoreCase(argument_text, "@");
  }
  return result;
}

}  // namespace completar
