// The user interface of unattended mode: nothing is ever shown, so that a run started by a
// deployment tool, perhaps with no desktop at all, never waits for anyone. A question is answered
// as nobody being there would want: an error at start-up ends the run (Abort).
#pragma once

#include "platform/platform.h"

namespace completar {

class UnattendedUi final : public Ui {
 public:
  void CreateStatusWindow(const StatusWindowLayout&, const std::string&) override {}
  void ShowStatusWindow() override {}
  void HideStatusWindow() override {}
  void SetStatusText(const std::string&, StatusTextKind) override {}
  void ShowWarningPicture() override {}
  bool FontIsInstalled(const std::string&) override { return true; }
  void SetStatusWindowFont(const std::string&, std::optional<float>, std::optional<bool>) override {
  }
  void ProcessPendingMessages() override {}
  // Abort for Abort, Retry and Ignore; OK otherwise.
  MessageBoxAnswer ShowMessageBox(const std::string& text, MessageBoxStyle style,
                                  const std::string& title) override;
  int PointerShape() override { return pointer_shape_; }
  void SetPointerShape(int shape) override { pointer_shape_ = shape; }

 private:
  int pointer_shape_ = 0;
};

}  // namespace completar
