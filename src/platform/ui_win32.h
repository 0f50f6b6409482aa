#pragma once

#include <memory>

#include "platform/platform.h"

namespace completar {

// Control numbers inside the status window.
inline constexpr int kStatusPictureId = 1;
inline constexpr int kStatusLabelId = 2;
inline constexpr int kStatusIconId = 3;
inline constexpr int kStatusWarningId = 4;  // the warning picture, once it replaces the tools one

// The status window as a real window of its own, message boxes, fonts and the mouse pointer.
class Win32Ui final : public Ui {
 public:
  Win32Ui();
  ~Win32Ui() override;
  Win32Ui(const Win32Ui&) = delete;
  Win32Ui& operator=(const Win32Ui&) = delete;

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

  // The status window's HWND, or null before it is created.
  void* StatusWindowHandle() const;

 private:
  class StatusWindow;
  std::unique_ptr<StatusWindow> status_window_;
  int pointer_shape_ = 0;
};

}  // namespace completar
