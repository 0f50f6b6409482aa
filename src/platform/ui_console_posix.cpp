#include "platform/ui_console_posix.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/text.h"

namespace completar {

namespace {

using Answer = MessageBoxAnswer;

struct Button {
  const char* label;
  char key;
  Answer answer;
};

struct ButtonSet {
  MessageBoxStyle style;
  Button buttons[3];
  int count;
  Answer unattended_answer;  // the answer when nobody can be asked
};

// The buttons of a style; an unknown set shows OK.
const ButtonSet& ButtonsFor(MessageBoxStyle style) {
  static const ButtonSet kSets[] = {
      {MessageBoxStyle::kOk, {{"Aceptar", 'o', Answer::kOk}}, 1, Answer::kOk},
      {MessageBoxStyle::kOkCancel,
       {{"Aceptar", 'o', Answer::kOk}, {"Cancelar", 'c', Answer::kCancel}},
       2,
       Answer::kCancel},
      {MessageBoxStyle::kAbortRetryIgnore,
       {{"Anular", 'a', Answer::kAbort},
        {"Reintentar", 'r', Answer::kRetry},
        {"Omitir", 'i', Answer::kIgnore}},
       3,
       Answer::kAbort},
      {MessageBoxStyle::kYesNoCancel,
       {{"Sí", 'y', Answer::kYes}, {"No", 'n', Answer::kNo}, {"Cancelar", 'c', Answer::kCancel}},
       3,
       Answer::kCancel},
      {MessageBoxStyle::kYesNo,
       {{"Sí", 'y', Answer::kYes}, {"No", 'n', Answer::kNo}},
       2,
       Answer::kNo},
      {MessageBoxStyle::kRetryCancel,
       {{"Reintentar", 'r', Answer::kRetry}, {"Cancelar", 'c', Answer::kCancel}},
       2,
       Answer::kCancel},
  };
  for (const ButtonSet& set : kSets) {
    if (set.style == ButtonsOf(style)) return set;
  }
  return kSets[0];
}

}  // namespace

ConsoleUi::ConsoleUi(std::FILE* out, bool out_is_terminal)
    : out_(out), terminal_(out_is_terminal) {}

void ConsoleUi::CreateStatusWindow(const StatusWindowLayout&, const std::string&) {}

void ConsoleUi::ShowStatusWindow() {}

void ConsoleUi::HideStatusWindow() { EndActivityLine(); }

void ConsoleUi::EndActivityLine() {
  if (activity_shown_ && terminal_) std::fputc('\n', out_);
  activity_shown_ = false;
}

void ConsoleUi::SetStatusText(const std::string& text, StatusTextKind kind) {
  if (kind == StatusTextKind::kActivity) {
    if (terminal_) {
      std::fprintf(out_, "\r%s\033[K", text.c_str());
    } else if (!activity_shown_) {
      std::fprintf(out_, "%s\n", text.c_str());
    }
    activity_shown_ = true;
  } else {
    EndActivityLine();
    std::fprintf(out_, "%s\n", text.c_str());
  }
  std::fflush(out_);
}

// A console has no pictures: the warning's text says it all.
void ConsoleUi::ShowWarningPicture() {}

// A console has no fonts to choose from: every face is as good as installed.
bool ConsoleUi::FontIsInstalled(const std::string&) { return true; }

void ConsoleUi::SetStatusWindowFont(const std::string&, std::optional<float>, std::optional<bool>) {
}

void ConsoleUi::ProcessPendingMessages() { std::fflush(out_); }

MessageBoxAnswer ConsoleUi::ShowMessageBox(const std::string& text, MessageBoxStyle style,
                                           const std::string& title) {
  EndActivityLine();
  const ButtonSet& set = ButtonsFor(style);
  std::fprintf(out_, "== %s ==\n%s\n", title.c_str(), text.c_str());
  for (int i = 0; i < set.count; ++i) {
    std::fprintf(out_, "%s[%c] %s", i == 0 ? "" : "  ", set.buttons[i].key, set.buttons[i].label);
  }
  std::fputc('\n', out_);
  std::fflush(out_);
  if (terminal_) return ReadAnswerFromTerminal(style);
  if (set.count == 1) return set.buttons[0].answer;
  if (set.style == MessageBoxStyle::kAbortRetryIgnore) {
    // Unattended, Retry would repeat the same failure for ever: only abort or ignore.
    const char* choice = std::getenv("COMPLETAR_ON_ERROR");
    const bool ignore = choice != nullptr && EqualsIgnoreCase(choice, "ignore");
    const Answer answer = ignore ? Answer::kIgnore : Answer::kAbort;
    std::fprintf(out_, "-> %s (COMPLETAR_ON_ERROR)\n", ignore ? "Omitir" : "Anular");
    return answer;
  }
  return set.unattended_answer;
}

MessageBoxAnswer ConsoleUi::ReadAnswerFromTerminal(MessageBoxStyle style) {
  const ButtonSet& set = ButtonsFor(style);
  std::FILE* tty = std::fopen("/dev/tty", "r");
  if (tty == nullptr) return set.unattended_answer;
  std::optional<Answer> answer;
  while (!answer) {
    std::fprintf(out_, "? ");
    std::fflush(out_);
    char line[64];
    if (std::fgets(line, sizeof line, tty) == nullptr) {
      answer = set.unattended_answer;
      break;
    }
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    if ((key == '\n' || key == '\0') && set.count == 1) answer = set.buttons[0].answer;
    for (int i = 0; i < set.count; ++i) {
      if (set.buttons[i].key == key) answer = set.buttons[i].answer;
    }
  }
  std::fclose(tty);
  return *answer;
}

int ConsoleUi::PointerShape() { return pointer_shape_; }

void ConsoleUi::SetPointerShape(int shape) { pointer_shape_ = shape; }

}  // namespace completar
