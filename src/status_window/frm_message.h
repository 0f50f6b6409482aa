// frmMessage: the small status window with one line of text between a tools picture and the
// program icon. The platform draws it; this class holds its design and its state.
#pragma once

#include <string>

#include "platform/platform.h"

namespace completar {

class frmMessage;

// lblMsg: callers replace the status text whole by setting it.
class StatusLabel {
 public:
  explicit StatusLabel(frmMessage& form) : form_(form) {}
  void SetText(const std::string& text, StatusTextKind kind = StatusTextKind::kPlain);
  const std::string& Text() const { return text_; }

 private:
  frmMessage& form_;
  std::string text_ = "*";
};

class frmMessage {
 public:
  // The window's design, in twips.
  static const StatusWindowLayout kLayout;

  explicit frmMessage(Ui& ui) : ui_(ui) {}
  frmMessage(const frmMessage&) = delete;
  frmMessage& operator=(const frmMessage&) = delete;

  // Shows the window without waiting for it; the first show creates it and runs its load event.
  void Show();
  void Hide();
  // A warning for the rest of the run: the warning picture in place of the tools picture, and
  // the text in the label.
  void ShowWarning(const std::string& text);

  StatusLabel lblMsg{*this};

 private:
  friend class StatusLabel;
  void EnsureLoaded();

  Ui& ui_;
  bool loaded_ = false;
};

}  // namespace completar
