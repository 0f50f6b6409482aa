#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fake_system.h"
#include "fakes/fake_ui.h"
#include "fakes/temp_folder.h"
#include "startup/frm_setup1.h"

namespace completar {
namespace {

using testing::FakeSystem;
using testing::FakeUi;
using testing::TempFolder;
using testing::WriteFileBytes;

struct StartupRun {
  TempFolder folder;
  FakeSystem system;
  FakeUi ui;
  Settings seen;  // what the provisioning sequence found in the form

  int Run() {
    system.program_folder = folder.path();
    system.argument_text = "SRV@Empresa1@u@p@";
    Platform platform{system, ui};
    frmSetup1 form(platform, [&](frmSetup1& f) { seen = f.settings(); });
    return form.Form_Load();
  }
};

TEST(StartupSettings, TheFileBesideTheProgramIsLoaded) {
  StartupRun run;
  WriteFileBytes(
      run.folder / "completar-instalacion.ini",
      "[Claves]\r\nsa=S1\r\nEhyvbkprlmtje=7\r\nSUPERVISOR KORVANE MC=Z\r\nVuvuduza=V\r\n");
  EXPECT_EQ(run.Run(), kExitNormal);
  EXPECT_TRUE(run.ui.messages.empty());
  EXPECT_EQ(run.seen.sa_password, "S1");
  EXPECT_EQ(run.seen.user2_password, "7");
  EXPECT_EQ(run.seen.supervisor_password, "Z");
  EXPECT_EQ(run.seen.vuvuduza_password, "V");
}

TEST(StartupSettings, AMissingKeyIsAStartupErrorAfterTheWindowIsShown) {
  StartupRun run;
  WriteFileBytes(run.folder / "completar-instalacion.ini",
                 "[Claves]\r\nsa=S1\r\nEhyvbkprlmtje=7\r\nVuvuduza=V\r\n");
  run.ui.answers = {kIdIgnore};
  EXPECT_EQ(run.Run(), kExitNormal);
  ASSERT_EQ(run.ui.messages.size(), 1u);
  const std::string& text = run.ui.messages[0].text;
  EXPECT_EQ(run.ui.messages[0].flags, kMbAbortRetryIgnore);
  EXPECT_NE(text.find("completar-instalacion.ini"), std::string::npos) << text;
  EXPECT_NE(text.find("SUPERVISOR KORVANE MC"), std::string::npos) << text;
  EXPECT_EQ(text.find("S1"), std::string::npos) << text;
  const auto& events = run.ui.events;
  EXPECT_LT(std::find(events.begin(), events.end(), "show"),
            std::find(events.begin(), events.end(), "message"));
}

TEST(StartupSettings, AMissingFileCanBeAborted) {
  StartupRun run;
  run.ui.answers = {kIdAbort};
  EXPECT_EQ(run.Run(), kExitAborted);
  ASSERT_EQ(run.ui.messages.size(), 1u);
  EXPECT_NE(run.ui.messages[0].text.find("completar-instalacion.ini"), std::string::npos);
}

}  // namespace
}  // namespace completar
