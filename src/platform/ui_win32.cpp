#include "platform/ui_win32.h"

#include <windows.h>

#include <cmath>
#include <type_traits>

#include "platform/endings_win32.h"
#include "platform/messages_win32.h"
#include "platform/system_error_win32.h"
#include "platform/utf16_win32.h"
#include "resources/resource_ids.h"

namespace completar {

namespace {

constexpr wchar_t kWindowClass[] = L"CompletarInstalacionEstado";
// A fixed dialog frame without a title bar; the taskbar button carries the program icon.
constexpr DWORD kWindowStyle = WS_POPUP | WS_DLGFRAME;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW;
// How a static control with SS_LEFT draws its text; the label is measured the same way.
constexpr UINT kLabelTextFormat = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
constexpr int kIconSize = 48;
constexpr int kHourglass = 11;
constexpr int kTwipsPerInch = 1440;

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
struct IconDeleter {
  void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};
struct WindowDeleter {
  void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

// A device context of the whole screen, for its DPI and its fonts.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() { ReleaseDC(nullptr, dc_); }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
};

HCURSOR CursorFor(int shape) {
  return LoadCursorW(nullptr, shape == kHourglass ? IDC_WAIT : IDC_ARROW);
}

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

}  // namespace

class Win32Ui::StatusWindow {
 public:
  StatusWindow(const StatusWindowLayout& layout, const std::string& text, const int& pointer_shape);
  StatusWindow(const StatusWindow&) = delete;
  StatusWindow& operator=(const StatusWindow&) = delete;

  HWND handle() const { return window_.get(); }
  void SetText(const std::string& text);
  void ShowWarningPicture();
  void SetFont(const std::string& face, std::optional<float> points, std::optional<bool> bold);

 private:
  static void RegisterWindowClass(HINSTANCE instance);
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  int PixelsX(int twips) const { return MulDiv(twips, dpi_x_, kTwipsPerInch); }
  int PixelsY(int twips) const { return MulDiv(twips, dpi_y_, kTwipsPerInch); }
  HWND CreateControl(const wchar_t* text, DWORD style, const TwipsRect& place, int id);
  void ApplyFont();
  void FitLabel();

  const int& pointer_shape_;
  int dpi_x_ = 96;
  int dpi_y_ = 96;
  int label_width_ = 0;
  TwipsRect picture_place_;
  std::wstring text_;
  // The font of a new window until the string table's one is applied.
  std::wstring face_ = L"MS Sans Serif";
  float points_ = 8;
  bool bold_ = false;
  UniqueBitmap tools_;
  UniqueIcon icon_;
  UniqueFont font_;
  UniqueWindow window_;  // declared last: destroyed before the pictures and font that it shows
  HWND label_ = nullptr;
  HWND picture_ = nullptr;
  HWND warning_ = nullptr;
};

Win32Ui::StatusWindow::StatusWindow(const StatusWindowLayout& layout, const std::string& text,
                                    const int& pointer_shape)
    : pointer_shape_(pointer_shape), picture_place_(layout.picture), text_(Utf8ToUtf16(text)) {
  {
    const ScreenDc screen;
    dpi_x_ = GetDeviceCaps(screen, LOGPIXELSX);
    dpi_y_ = GetDeviceCaps(screen, LOGPIXELSY);
  }
  label_width_ = PixelsX(layout.label.width);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(instance);

  tools_.reset(static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDB_TOOLS), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
  if (!tools_) throw LastWin32Error("cargar la imagen de la ventana de estado");
  icon_.reset(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                                            kIconSize, kIconSize, LR_DEFAULTCOLOR)));
  if (!icon_) throw LastWin32Error("cargar el icono del programa");

  // The design places the client area; the frame goes around it.
  RECT frame{0, 0, PixelsX(layout.client.width), PixelsY(layout.client.height)};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  window_.reset(CreateWindowExW(kWindowExStyle, kWindowClass, L"", kWindowStyle,
                                PixelsX(layout.client.left) + frame.left,
                                PixelsY(layout.client.top) + frame.top, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, this));
  if (!window_) throw LastWin32Error("crear la ventana de estado");
  SendMessageW(window_.get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));

  picture_ = CreateControl(nullptr, SS_BITMAP, layout.picture, kStatusPictureId);
  SendMessageW(picture_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(tools_.get()));
  label_ = CreateControl(text_.c_str(), SS_LEFT | SS_NOPREFIX, layout.label, kStatusLabelId);
  const HWND icon = CreateControl(nullptr, SS_ICON | SS_REALSIZEIMAGE, layout.icon, kStatusIconId);
  SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
  ApplyFont();
}

void Win32Ui::StatusWindow::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  if (GetClassInfoExW(instance, kWindowClass, &window_class)) return;
  window_class.lpfnWndProc = &Procedure;
  window_class.hInstance = instance;
  window_class.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM),
                                                     IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&window_class))
    throw LastWin32Error("registrar la clase de la ventana de estado");
}

LRESULT CALLBACK Win32Ui::StatusWindow::Procedure(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  const auto* self =
      reinterpret_cast<const StatusWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_SETCURSOR:
      // The application's pointer shape holds over the whole window.
      if (self != nullptr && LOWORD(lparam) == HTCLIENT && self->pointer_shape_ != 0) {
        SetCursor(CursorFor(self->pointer_shape_));
        return TRUE;
      }
      break;
    case WM_GETFONT:
      return self != nullptr ? reinterpret_cast<LRESULT>(self->font_.get()) : 0;
    case WM_CLOSE:
      return 0;  // the program handles no request to close its status window
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The process ends with the session: the secret files must go first.
      if (wparam) EndRunAtSessionEnd();
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND Win32Ui::StatusWindow::CreateControl(const wchar_t* text, DWORD style, const TwipsRect& place,
                                          int id) {
  // Pictures keep their natural size: the static control takes the size of its image.
  const HWND control = CreateWindowExW(
      0, L"STATIC", text, WS_CHILD | WS_VISIBLE | style, PixelsX(place.left), PixelsY(place.top),
      PixelsX(place.width), PixelsY(place.height), window_.get(),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (control == nullptr) throw LastWin32Error("crear un control de la ventana de estado");
  return control;
}

void Win32Ui::StatusWindow::SetText(const std::string& text) {
  text_ = Utf8ToUtf16(text);
  SetWindowTextW(label_, text_.c_str());
  FitLabel();
}

// The system's warning icon, the picture of a warning message box, where the tools were.
void Win32Ui::StatusWindow::ShowWarningPicture() {
  if (warning_ != nullptr) return;
  const HICON warning = LoadIconW(nullptr, IDI_WARNING);  // shared: never destroyed
  if (warning == nullptr) throw LastWin32Error("cargar el icono de aviso");
  warning_ = CreateControl(nullptr, SS_ICON, picture_place_, kStatusWarningId);
  SendMessageW(warning_, STM_SETICON, reinterpret_cast<WPARAM>(warning), 0);
  ShowWindow(picture_, SW_HIDE);
}

void Win32Ui::StatusWindow::SetFont(const std::string& face, std::optional<float> points,
                                    std::optional<bool> bold) {
  face_ = Utf8ToUtf16(face);
  if (points) points_ = *points;
  if (bold) bold_ = *bold;
  ApplyFont();
}

void Win32Ui::StatusWindow::ApplyFont() {
  LOGFONTW font{};
  font.lfHeight = -std::lround(points_ * static_cast<float>(dpi_y_) / 72.0f);
  font.lfWeight = bold_ ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  face_.copy(font.lfFaceName, LF_FACESIZE - 1);
  UniqueFont created(CreateFontIndirectW(&font));
  if (!created) return;  // the earlier font stays
  SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(created.get()), TRUE);
  font_ = std::move(created);
  FitLabel();
}

// The label keeps its width and top edge and takes the height of its wrapped text; the window
// cuts off what reaches below it.
void Win32Ui::StatusWindow::FitLabel() {
  RECT bounds{0, 0, label_width_, 0};
  const HDC dc = GetDC(label_);
  const HGDIOBJ previous = SelectObject(dc, font_.get());
  DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &bounds,
            kLabelTextFormat | DT_CALCRECT);
  SelectObject(dc, previous);
  ReleaseDC(label_, dc);
  SetWindowPos(label_, nullptr, 0, 0, label_width_, bounds.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Win32Ui::Win32Ui() = default;

Win32Ui::~Win32Ui() = default;

void Win32Ui::CreateStatusWindow(const StatusWindowLayout& layout, const std::string& text) {
  status_window_ = std::make_unique<StatusWindow>(layout, text, pointer_shape_);
}

void Win32Ui::ShowStatusWindow() {
  if (status_window_) ShowWindow(status_window_->handle(), SW_SHOW);
}

void Win32Ui::HideStatusWindow() {
  if (status_window_) ShowWindow(status_window_->handle(), SW_HIDE);
}

void Win32Ui::SetStatusText(const std::string& text, StatusTextKind) {
  if (status_window_) status_window_->SetText(text);
}

void Win32Ui::ShowWarningPicture() {
  if (status_window_) status_window_->ShowWarningPicture();
}

// Only an installed font counts: asked for a face it lacks, Windows would hand out a substitute.
bool Win32Ui::FontIsInstalled(const std::string& face) {
  const std::wstring wide_face = Utf8ToUtf16(face);
  if (wide_face.empty() || wide_face.size() >= LF_FACESIZE) return false;
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wide_face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  const ScreenDc screen;
  EnumFontFamiliesExW(screen, &wanted, &NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

void Win32Ui::SetStatusWindowFont(const std::string& face, std::optional<float> points,
                                  std::optional<bool> bold) {
  if (status_window_) status_window_->SetFont(face, points, bold);
}

void Win32Ui::ProcessPendingMessages() { DispatchPendingMessages(); }

MessageBoxAnswer Win32Ui::ShowMessageBox(const std::string& text, MessageBoxStyle style,
                                         const std::string& title) {
  const HWND owner = status_window_ ? status_window_->handle() : nullptr;
  return static_cast<MessageBoxAnswer>(MessageBoxW(
      owner, Utf8ToUtf16(text).c_str(), Utf8ToUtf16(title.empty() ? kProgramName : title).c_str(),
      static_cast<UINT>(style)));
}

int Win32Ui::PointerShape() { return pointer_shape_; }

void Win32Ui::SetPointerShape(int shape) {
  pointer_shape_ = shape;
  SetCursor(CursorFor(shape));
}

void* Win32Ui::StatusWindowHandle() const {
  return status_window_ ? status_window_->handle() : nullptr;
}

}  // namespace completar
