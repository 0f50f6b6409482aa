// The argument text in any of its forms: the form is told by plain byte tests, and the fields of
// the "@" form rejoin to the whole text.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "startup/startup_arguments.h"

namespace {

bool ContainsPathKeyword(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("ruta:") != std::string::npos;
}

std::string Join(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) text += (i == 0 ? "" : "@") + fields[i];
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const completar::StartupArguments arguments = completar::ParseStartupArguments(text);
  using Form = completar::StartupArguments::Form;

  FUZZ_CHECK((arguments.form == Form::kPath) == ContainsPathKeyword(text));
  switch (arguments.form) {
    case Form::kPath: {
      // The text after the first colon, at most one pair of enclosing quotes taken off.
      const std::string_view value = text.substr(text.find(':') + 1);
      const std::string& ruta = arguments.ruta_app;
      FUZZ_CHECK(value == ruta || (value == ruta + '"' && text.front() == '"') ||
                 value == '"' + ruta + '"');
      FUZZ_CHECK(arguments.fields.empty());
      break;
    }
    case Form::kBlank:
      FUZZ_CHECK(text.find_first_not_of(' ') == std::string_view::npos);
      FUZZ_CHECK(arguments.ruta_app.empty() && arguments.fields.empty());
      break;
    case Form::kFields:
      FUZZ_CHECK(Join(arguments.fields) == text);
      FUZZ_CHECK(arguments.fields.size() ==
                 static_cast<std::size_t>(std::count(text.begin(), text.end(), '@')) + 1);
      FUZZ_CHECK(arguments.ruta_app.empty());
      break;
  }
  return 0;
}
