#include "fakes/fake_ui.h"

namespace completar::testing {

void FakeUi::CreateStatusWindow(const StatusWindowLayout&, const std::string& text) {
  events.push_back("create:" + text);
}

void FakeUi::ShowStatusWindow() { events.push_back("show"); }

void FakeUi::HideStatusWindow() { events.push_back("hide"); }

void FakeUi::SetStatusText(const std::string& text, StatusTextKind kind) {
  events.push_back((kind == StatusTextKind::kActivity ? "activity:" : "text:") + text);
  status_texts.push_back(text);
}

void FakeUi::ShowWarningPicture() { events.push_back("warning"); }

bool FakeUi::FontIsInstalled(const std::string& face) { return installed_fonts.count(face) > 0; }

void FakeUi::SetStatusWindowFont(const std::string& face, std::optional<float> points,
                                 std::optional<bool> bold) {
  fonts.push_back({face, points, bold});
}

void FakeUi::ProcessPendingMessages() {
  events.push_back("pump");
  ++pumps;
}

MessageBoxAnswer FakeUi::ShowMessageBox(const std::string& text, MessageBoxStyle style,
                                        const std::string& title) {
  messages.push_back({text, style, title, pointer_shape});
  events.push_back("message");
  if (answers.empty()) return default_answer;
  const MessageBoxAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

int FakeUi::PointerShape() { return pointer_shape; }

void FakeUi::SetPointerShape(int shape) { pointer_shape = shape; }

}  // namespace completar::testing
