#include "common/bas_common.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "base/text.h"
#include "base/utf8_path.h"
#include "base/whole_number.h"
#include "common/paths.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace completar {

namespace {

constexpr std::int16_t kFontNameIds[] = {950, 953, 954};
constexpr std::int16_t kFontSizeId = 951;
constexpr std::int16_t kFontBoldId = 952;

std::optional<std::string> TryGetResText(std::int16_t id) {
  try {
    return GetResText(id);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The font size entry: a whole number, blanks around it allowed.
std::optional<float> FontSize(const std::string& text) {
  const std::optional<std::int16_t> size = ParseWholeNumber<std::int16_t>(Trim(text));
  if (!size) return std::nullopt;
  return static_cast<float>(*size);
}

}  // namespace

std::string GetResText(std::int16_t id) {
  auto text = LoadResourceString(id);
  if (!text) {
    throw std::runtime_error("No se encontró el recurso " + std::to_string(id) +
                             " en la tabla de textos.");
  }
  return *text;
}

void ApplyFormFont(Ui& ui) {
  std::optional<float> size;
  if (auto text = TryGetResText(kFontSizeId)) size = FontSize(*text);
  std::optional<bool> bold;
  if (auto text = TryGetResText(kFontBoldId)) bold = EqualsIgnoreCase(*text, "True");

  // The last name tried is kept, even when none of them is installed.
  std::optional<std::string> face;
  for (std::int16_t id : kFontNameIds) {
    auto name = TryGetResText(id);
    if (!name) continue;
    face = std::move(name);
    if (ui.FontIsInstalled(*face)) break;
  }
  if (face) ui.SetStatusWindowFont(*face, size, bold);
}

MessageBoxAnswer ShowMessage(Ui& ui, const std::string& text, MessageBoxStyle flags,
                             const std::string& title) {
  const int saved_shape = ui.PointerShape();
  ui.SetPointerShape(0);
  const MessageBoxStyle shown =
      flags == kAbortRetryIgnoreNoIcon ? MessageBoxStyle::kAbortRetryIgnore : flags;
  const MessageBoxAnswer answer = ui.ShowMessageBox(text, shown, title);
  ui.SetPointerShape(saved_shape);
  return answer;
}

bool FileIsPresent(const std::string& path) {
  std::string name = Trim(WithoutEnclosingQuotes(Trim(path)));
  if (EndsWith(name, kPathSeparator)) name.pop_back();
  if (name.empty()) return false;
  try {
    std::error_code error;
    if (std::filesystem::is_directory(PathFromUtf8(name), error)) return false;
    OpenFile(name, "rb");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string LocalMachineName(System& system) { return system.ComputerName(); }

}  // namespace completar
