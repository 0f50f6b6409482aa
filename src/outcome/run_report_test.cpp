#include "outcome/run_report.h"

#include <gtest/gtest.h>

#include "fakes/temp_folder.h"
#include "outcome/unattended_ui.h"

namespace completar {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;

// A password is masked where it stands as a word of its own, also inside quotes, and left where
// it is only part of a longer word.
TEST(RunReport, MasksSecretsInTheRecord) {
  TempFolder folder;
  RunRecord record(folder / "completar-instalacion.log");
  RunReport report(record);
  for (const char* secret : {"ventas", "7", "ZEBU@", ""}) report.AddSecret(secret);

  report.StepFailed("Paso", "near 'ventas', ventas2 and 7 of 17; ZEBU@ here\nsecond line");
  report.QueryToolRunJudged("C:\\App\\Temp.sql", "C:\\Tools\\Completo.Log",
                            {LogVerdict::Kind::kError, "Msg 1, Level 16, State 1: ventas."});

  const std::string masked = "near '****', ventas2 and **** of 17; **** here";
  EXPECT_EQ(ReadFileBytes(record.path()),
            "  paso fallido: Paso: " + masked + " second line\r\n" +
                "  consulta C:\\App\\Temp.sql, registro C:\\Tools\\Completo.Log: error: Msg 1, "
                "Level 16, State 1: ****.\r\n");
}

TEST(RunReport, GoodRunsAndStatementsAreNoFailure) {
  RunRecord nowhere;
  RunReport report(nowhere);
  report.QueryToolRunJudged("a.sql", "a.Log", {});
  report.StatementNotJudged("RECONFIGURE");
  report.Note("nota");
  EXPECT_FALSE(report.failed());
  report.QueryToolRunJudged("a.sql", "a.Log", {LogVerdict::Kind::kMissing, {}});
  EXPECT_TRUE(report.failed());
}

// The notice counts every failed step, query-tool runs included, and names the record without
// its folder, which would not fit in the window.
TEST(RunReport, TheNoticeCountsTheFailedStepsAndNamesTheRecord) {
  TempFolder folder;
  RunRecord record(folder / "completar-instalacion.log");
  RunReport report(record);
  report.StepFailed("Paso", "falla");
  EXPECT_EQ(report.FailureNotice(),
            "Ha fallado 1 paso. El detalle está en completar-instalacion.log.");
  report.QueryToolRunJudged("a.sql", "a.Log", {LogVerdict::Kind::kMissing, {}});
  report.QueryToolRunJudged("b.sql", "b.Log", {LogVerdict::Kind::kError, "Msg 1, Level 16"});
  report.QueryToolRunJudged("c.sql", "c.Log", {});
  EXPECT_EQ(report.FailureNotice(),
            "Han fallado 3 pasos. El detalle está en completar-instalacion.log.");

  RunRecord nowhere;
  RunReport unrecorded(nowhere);
  unrecorded.StepFailed("Paso", "falla");
  EXPECT_EQ(unrecorded.FailureNotice(), "Ha fallado 1 paso.");
}

TEST(UnattendedUi, AnswersWithoutShowingAnything) {
  UnattendedUi ui;
  EXPECT_EQ(ui.ShowMessageBox("error", MessageBoxStyle::kAbortRetryIgnore, ""),
            MessageBoxAnswer::kAbort);
  EXPECT_EQ(ui.ShowMessageBox("error", MessageBoxStyle::kOk | MessageBoxStyle::kIconStop, "Error"),
            MessageBoxAnswer::kOk);
}

}  // namespace
}  // namespace completar
