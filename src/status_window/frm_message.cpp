#include "status_window/frm_message.h"

#include "common/bas_common.h"

namespace completar {

const StatusWindowLayout frmMessage::kLayout = {
    .client = {.left = 1065, .top = 1995, .width = 6570, .height = 900},
    .picture = {.left = 270, .top = 210, .width = 480, .height = 495},
    .label = {.left = 1305, .top = 360, .width = 3750, .height = 195},
    .icon = {.left = 5640, .top = 120, .width = 720, .height = 720},
};

void StatusLabel::SetText(const std::string& text, StatusTextKind kind) {
  text_ = text;
  form_.EnsureLoaded();
  form_.ui_.SetStatusText(text, kind);
}

void frmMessage::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  ui_.CreateStatusWindow(kLayout, lblMsg.Text());
  // The load event: the window's only own behaviour.
  ApplyFormFont(ui_);
}

void frmMessage::Show() {
  EnsureLoaded();
  ui_.ShowStatusWindow();
}

void frmMessage::ShowWarning(const std::string& text) {
  EnsureLoaded();
  ui_.ShowWarningPicture();
  lblMsg.SetText(text);
}

void frmMessage::Hide() {
  if (loaded_) ui_.HideStatusWindow();
}

}  // namespace completar
