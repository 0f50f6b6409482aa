#include "startup/frm_setup1.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/text.h"
#include "fakes/fake_system.h"
#include "fakes/fake_ui.h"
#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::FakeSystem;
using testing::FakeUi;
using testing::TempFolder;
using testing::WriteFileBytes;

// Start-up with the program in a fresh folder that holds the settings file and a subfolder
// "app". "/prog" in the argument text and in expected values stands for the program's folder.
struct StartupRun {
  TempFolder program_folder;
  FakeSystem system;
  FakeUi ui;
  Platform platform{system, ui};
  int provisioning_calls = 0;
  std::function<void()> provisioning_body = [] {};

  explicit StartupRun(const std::string& argument_text) {
    system.argument_text = InProgramFolder(argument_text);
    system.program_folder = program_folder.path();
    WriteFileBytes(program_folder / "completar-instalacion.ini",
                   "[Claves]\nsa=s\nEhyvbkprlmtje=7\nSUPERVISOR KORVANE MC=z\nVuvuduza=v\n");
    std::filesystem::create_directory(program_folder / "app");
  }

  std::string InProgramFolder(const std::string& text) const {
    return ReplaceIgnoreCase(text, "/prog", program_folder.path());
  }

  std::pair<int, StartupValues> Load() {
    frmSetup1 form(platform, [this](frmSetup1&) {
      ++provisioning_calls;
      provisioning_body();
    });
    const int status = form.Form_Load();
    return {status, form.values};
  }
};

struct CommandLineCase {
  const char* argument_text;
  const char* servidor;
  const char* base_datos;
  const char* usuario;
  const char* clave;
  const char* ruta_app;
  int error_messages;  // each answered Ignore
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, SetsTheStartupValues) {
  const CommandLineCase& c = GetParam();
  StartupRun run(c.argument_text);
  run.ui.default_answer = kIdIgnore;

  const auto [status, values] = run.Load();

  EXPECT_EQ(status, kExitNormal);
  EXPECT_EQ(values.Servidor, c.servidor);
  EXPECT_EQ(values.BaseDatos, c.base_datos);
  EXPECT_EQ(values.UsuarioSQL, c.usuario);
  EXPECT_EQ(values.ClaveSQL, c.clave);
  EXPECT_EQ(values.RutaApp, run.InProgramFolder(c.ruta_app));
  EXPECT_EQ(run.ui.messages.size(), static_cast<std::size_t>(c.error_messages));
  EXPECT_EQ(run.provisioning_calls, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineTest,
    ::testing::Values(
        // Blank: everything from the program's folder.
        CommandLineCase{"", "", "", "", "", "/prog", 0},
        CommandLineCase{"   ", "", "", "", "", "/prog", 0},
        // Path form, in any letter case, value untrimmed and unchanged. A working folder that
        // does not exist as written makes the company-list step fail once.
        CommandLineCase{"Ruta:/prog/app", "", "", "", "", "/prog/app", 0},
        CommandLineCase{"ruta:/prog/app/", "", "", "", "", "/prog/app/", 0},
        CommandLineCase{"RUTA: /prog/app", "", "", "", "", " /prog/app", 1},
        CommandLineCase{"Ruta:", "", "", "", "", "/prog", 0},
        CommandLineCase{"Ruta:   ", "", "", "", "", "/prog", 0},
        // The value starts after the first colon of the whole text.
        CommandLineCase{"X:1 Ruta:/prog/app", "", "", "", "", "1 Ruta:/prog/app", 1},
        // "@" and "Ruta:" together: the path form wins, no field is read.
        CommandLineCase{"a@b@c@d@Ruta:/prog/app", "", "", "", "", "/prog/app", 0},
        // Field form: values exactly as written, blanks included.
        CommandLineCase{"PC02\\DIDEVUR@Ventas@ usr @p w@", "PC02\\DIDEVUR", "Ventas", " usr ",
                        "p w", "/prog", 0},
        CommandLineCase{"s@d@u@p@x@extra@more", "s", "d", "u", "p", "/prog", 0},
        CommandLineCase{"@d@u@p@", "", "d", "u", "p", "/prog", 0},
        CommandLineCase{" @d@u@p@", " ", "d", "u", "p", "/prog", 0},
        // Missing fields: one message each, Ignore leaves the value empty.
        CommandLineCase{"s@d@u@p", "s", "d", "u", "p", "/prog", 1},
        CommandLineCase{"s@d", "s", "d", "", "", "/prog", 3},
        CommandLineCase{"solo", "solo", "", "", "", "/prog", 4}));

TEST(FormLoadTest, ShowsTheStatusWindowBeforeProvisioningAndPaintsIt) {
  StartupRun run("");
  std::vector<std::string> events_at_provisioning;
  run.provisioning_body = [&] { events_at_provisioning = run.ui.events; };

  run.Load();

  ASSERT_GE(events_at_provisioning.size(), 3u);
  EXPECT_EQ(events_at_provisioning[0], "create:*");
  EXPECT_EQ(events_at_provisioning[1], "show");
  EXPECT_EQ(events_at_provisioning.back(), "pump");
  ASSERT_EQ(run.ui.fonts.size(), 1u);
  EXPECT_EQ(run.ui.fonts[0].face, "Times New Roman");
}

TEST(FormLoadTest, RetryRunsTheFailedStepAgainThenIgnoreGoesOn) {
  StartupRun run("");
  run.provisioning_body = [] { throw std::runtime_error("no se pudo"); };
  run.ui.answers = {kIdRetry, kIdIgnore};

  const auto [status, values] = run.Load();

  EXPECT_EQ(status, kExitNormal);
  EXPECT_EQ(run.provisioning_calls, 2);
  ASSERT_EQ(run.ui.messages.size(), 2u);
  EXPECT_EQ(run.ui.messages[0].text, "no se pudo\n\nError inesperado de instalación.");
  EXPECT_EQ(run.ui.messages[0].flags, kMbAbortRetryIgnore);
  EXPECT_EQ(run.ui.messages[0].title, "");
}

TEST(FormLoadTest, AbortEndsAtOnceWithStatusOne) {
  StartupRun run("s@d");
  run.ui.answers = {kIdAbort};

  const auto [status, values] = run.Load();

  EXPECT_EQ(status, kExitAborted);
  EXPECT_EQ(run.ui.messages.size(), 1u);
  EXPECT_EQ(values.UsuarioSQL, "");
  EXPECT_EQ(run.provisioning_calls, 0);
  EXPECT_TRUE(std::find(run.ui.events.begin(), run.ui.events.end(), "show") == run.ui.events.end());
}

}  // namespace
}  // namespace completar
