#include "common/sql_template.h"

#include <stdexcept>

#include "base/text.h"
#include "common/sql_quoting.h"

namespace completar {

namespace {

std::string Quote(std::string value, std::string_view quoting) {
  if (quoting == "literal") return QuoteStringLiteral(value);
  if (quoting == "bracketed") return QuoteBracketedIdentifier(value);
  if (quoting == "bare") return BareIdentifier(value);
  throw std::logic_error("Plantilla con un entrecomillado desconocido: " + std::string(quoting));
}

// The value of one slot, "NAME|quoting|...", quoted for its place.
std::string FillSlot(std::string_view slot, std::span<const TemplateValue> values) {
  const auto parts = SplitIgnoreCase(slot, "|");
  const TemplateValue* found = nullptr;
  for (const auto& value : values) {
    if (value.name == parts.front()) found = &value;
  }
  if (found == nullptr || parts.size() < 2) {
    throw std::logic_error("Plantilla con un hueco sin valor: " + std::string(slot));
  }
  std::string text = found->value;
  for (std::size_t i = 1; i < parts.size(); ++i) text = Quote(std::move(text), parts[i]);
  return text;
}

}  // namespace

std::string RenderSqlTemplate(std::span<const std::string_view> lines,
                              std::span<const TemplateValue> values) {
  std::string text;
  for (std::string_view line : lines) {
    std::size_t pos = 0;
    for (std::size_t open; (open = line.find('{', pos)) != std::string_view::npos;) {
      const std::size_t close = line.find('}', open);
      if (close == std::string_view::npos) {
        throw std::logic_error("Plantilla con un hueco sin cerrar: " + std::string(line));
      }
      text.append(line.substr(pos, open - pos));
      text.append(FillSlot(line.substr(open + 1, close - open - 1), values));
      pos = close + 1;
    }
    text.append(line.substr(pos));
    text.append("\r\n");
  }
  return text;
}

}  // namespace completar
