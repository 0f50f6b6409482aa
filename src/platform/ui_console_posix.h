#pragma once

#include <cstdio>

#include "platform/platform.h"

namespace completar {

// The status window as console lines on standard error; message boxes answered on the terminal,
// or, with no terminal, from $COMPLETAR_ON_ERROR.
class ConsoleUi final : public Ui {
 public:
  ConsoleUi(std::FILE* out, bool out_is_terminal);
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

 private:
  void EndActivityLine();
  MessageBoxAnswer ReadAnswerFromTerminal(MessageBoxStyle style);

  std::FILE* out_;
  bool terminal_;
  bool activity_shown_ = false;  // an activity text is on screen (drawn in place on a terminal)
  int pointer_shape_ = 0;
};

}  // namespace completar
