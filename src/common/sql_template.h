// Script templates whose every value slot says how the value is quoted there. A slot is written
// "{NAME|quoting|...}"; the quotings apply left to right, the innermost context first:
//   literal    inside a string literal '...'
//   bracketed  inside a bracketed identifier [...]
//   bare       an identifier with no delimiters of its own
// so "{BASE|literal|literal}" is a literal inside a literal that EXEC runs.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace completar {

struct TemplateValue {
  std::string_view name;
  std::string value;
};

// The lines, each followed by CR LF, with every slot filled. Values are inserted once and never
// scanned again. Throws std::logic_error for a slot that names no value or an unknown quoting.
std::string RenderSqlTemplate(std::span<const std::string_view> lines,
                              std::span<const TemplateValue> values);

}  // namespace completar
