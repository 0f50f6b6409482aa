#include "startup/startup_arguments.h"

#include "base/text.h"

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

ArgumentText SplitQuietSwitch(std::string_view argument_text) {
  for (const std::string_view word : {"/quiet", "--quiet"}) {
    if (argument_text.size() < word.size() ||
        !EqualsIgnoreCase(argument_text.substr(0, word.size()), word)) {
      continue;
    }
    const std::string_view rest = argument_text.substr(word.size());
    if (!rest.empty() && rest.front() != ' ') continue;
    const std::size_t start = rest.find_first_not_of(' ');
    return {true, std::string(start == std::string_view::npos ? "" : rest.substr(start))};
  }
  return {false, std::string(argument_text)};
}

std::string DescribeCommandLine(const ArgumentText& text) {
  const StartupArguments arguments = ParseStartupArguments(text.rest);
  std::string description = text.quiet ? "desatendida, " : "";
  switch (arguments.form) {
    case StartupArguments::Form::kBlank:
      return description + "vacía";
    case StartupArguments::Form::kPath:
      return description + "Ruta: \"" + arguments.ruta_app + "\"";
    case StartupArguments::Form::kFields:
      break;
  }
  // The fifth field and those after it are not used, and might hold anything.
  static constexpr const char* kNames[] = {"servidor", "base", "usuario"};
  description += "campos (" + std::to_string(arguments.fields.size()) + ")";
  for (std::size_t i = 0; i < arguments.fields.size() && i < 3; ++i) {
    description += std::string(", ") + kNames[i] + " \"" + arguments.fields[i] + "\"";
  }
  if (arguments.fields.size() > 3) description += ", clave oculta";
  return description;
}

}  // namespace completar
