// The argument text in any of its forms: the quiet switch and the form are told by plain byte
// tests, and the fields of the "@" form rejoin to the text after the switch.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "startup/startup_arguments.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool ContainsPathKeyword(std::string_view text) {
  return Lower(text).find("ruta:") != std::string::npos;
}

// The switch's length when the text starts with it as a word of its own, else 0.
std::size_t QuietSwitchLength(std::string_view text) {
  const std::string lower = Lower(text);
  for (const std::string_view word : {"/quiet", "--quiet"}) {
    if (lower.rfind(word, 0) == 0 && (lower.size() == word.size() || lower[word.size()] == ' ')) {
      return word.size();
    }
  }
  return 0;
}

std::string Join(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) text += (i == 0 ? "" : "@") + fields[i];
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view whole(reinterpret_cast<const char*>(data), size);
  const completar::StartupArguments arguments = completar::ParseStartupArguments(whole);
  using Form = completar::StartupArguments::Form;

  const std::size_t switch_length = QuietSwitchLength(whole);
  FUZZ_CHECK(arguments.quiet == (switch_length > 0));
  std::string_view text = whole.substr(switch_length);
  if (arguments.quiet) text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));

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
