// A recording Ui: status texts in order, message boxes with scripted answers, fonts.
#pragma once

#include <deque>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace completar {

// Test failures show the Windows numbers.
inline void PrintTo(MessageBoxStyle style, std::ostream* out) { *out << static_cast<int>(style); }
inline void PrintTo(MessageBoxAnswer answer, std::ostream* out) {
  *out << static_cast<int>(answer);
}

}  // namespace completar

namespace completar::testing {

struct ShownMessage {
  std::string text;
  MessageBoxStyle style;
  std::string title;
  int pointer_shape;  // the pointer while the box was up
};

struct AppliedFont {
  std::string face;
  std::optional<float> points;
  std::optional<bool> bold;
};

class FakeUi : public Ui {
 public:
  void CreateStatusWindow(const StatusWindowLayout& layout, const std::string& text) override;
  void ShowStatusWindow() override;
  void HideStatusWindow() override;
  void SetStatusText(const std::string& text, StatusTextKind kind) override;
  void ShowWarningPicture() override;
  bool FontIsInstalled(const std::string& face) override;
  void SetStatusWindowFont(const std::string& face, std::optional<float> points,
                           std::optional<bool> bold) override;
  void ProcessPendingMessages() override;
  MessageBoxAnswer ShowMessageBox(const std::string& text, MessageBoxStyle style,
                                  const std::string& title) override;
  int PointerShape() override;
  void SetPointerShape(int shape) override;

  // Answers given to the next message boxes, in order; an unscripted box answers `default_answer`.
  std::deque<MessageBoxAnswer> answers;
  MessageBoxAnswer default_answer = MessageBoxAnswer::kOk;
  std::set<std::string> installed_fonts = {"Times New Roman", "Arial", "System"};
  int pointer_shape = 0;

  // What happened, in order: "create:*", "show", "hide", "text:...", "activity:...", "warning",
  // "pump", "message".
  std::vector<std::string> events;
  std::vector<std::string> status_texts;  // plain and activity texts, in order
  std::vector<ShownMessage> messages;
  std::vector<AppliedFont> fonts;
  int pumps = 0;
};

}  // namespace completar::testing
