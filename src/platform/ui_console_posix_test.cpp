#include "platform/ui_console_posix.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace completar {
namespace {

// Runs `body` against a console writing to a temporary file and returns what it wrote.
template <typename Body>
std::string ConsoleOutput(bool terminal, Body body) {
  std::FILE* out = std::tmpfile();
  ConsoleUi ui(out, terminal);
  body(ui);
  std::fflush(out);
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

void ShowStatusAndWait(Ui& ui) {
  ui.SetStatusText("Inicializando Base", StatusTextKind::kPlain);
  ui.SetStatusText("Preparando ", StatusTextKind::kActivity);
  ui.SetStatusText("Preparando -", StatusTextKind::kActivity);
  ui.SetStatusText("Preparando ¦", StatusTextKind::kActivity);
  ui.HideStatusWindow();
}

TEST(ConsoleUiTest, WritesOneLinePerTextAndTheActivityOnceWithoutATerminal) {
  EXPECT_EQ(ConsoleOutput(false, ShowStatusAndWait), "Inicializando Base\nPreparando \n");
}

TEST(ConsoleUiTest, RedrawsTheActivityInPlaceOnATerminal) {
  EXPECT_EQ(ConsoleOutput(true, ShowStatusAndWait),
            "Inicializando Base\n\rPreparando \033[K\rPreparando -\033[K\rPreparando ¦\033[K\n");
}

TEST(ConsoleUiTest, AnswersAbortRetryIgnoreFromTheEnvironmentWhenUnattended) {
  const std::pair<const char*, MessageBoxAnswer> cases[] = {{nullptr, MessageBoxAnswer::kAbort},
                                                            {"abort", MessageBoxAnswer::kAbort},
                                                            {"IGNORE", MessageBoxAnswer::kIgnore},
                                                            {"retry", MessageBoxAnswer::kAbort}};
  for (const auto& [setting, expected] : cases) {
    if (setting == nullptr) {
      ::unsetenv("COMPLETAR_ON_ERROR");
    } else {
      ::setenv("COMPLETAR_ON_ERROR", setting, 1);
    }
    MessageBoxAnswer answer{};
    const std::string out = ConsoleOutput(false, [&](Ui& ui) {
      answer = ui.ShowMessageBox("falló", MessageBoxStyle::kAbortRetryIgnore, "Título");
    });
    EXPECT_EQ(answer, expected) << (setting ? setting : "(unset)");
    EXPECT_NE(out.find("Título"), std::string::npos);
    EXPECT_NE(out.find("falló"), std::string::npos);
  }
  ::unsetenv("COMPLETAR_ON_ERROR");
}

TEST(ConsoleUiTest, AnOkBoxNeedsNoAnswer) {
  MessageBoxAnswer answer{};
  ConsoleOutput(
      false, [&](Ui& ui) { answer = ui.ShowMessageBox("x", MessageBoxStyle::kIconStop, "Error"); });
  EXPECT_EQ(answer, MessageBoxAnswer::kOk);
}

}  // namespace
}  // namespace completar
