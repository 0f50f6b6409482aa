#include "provisioning/batch_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/utf8_path.h"
#include "discovery/sql_instalado.h"
#include "fakes/temp_folder.h"
#include "platform/platform.h"

namespace completar {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

const std::string kSep(1, kPathSeparator);

// Logs go to the tools folder, which the registry may give in quotes; the batch file, which
// holds passwords, to a private folder of the run, which goes with it.
TEST(BatchFile, LogsGoToTheToolsFolderAndTheBatchFileToAPrivateFolder) {
  TempFolder tools, app, temporary;
  for (const std::string& path_tools :
       {tools.path(), tools.path() + kSep, "\"" + tools.path() + "\""}) {
    BatchFile batch;
    batch.Create(path_tools, app.path(), {temporary.path(), temporary.path()});
    EXPECT_EQ(batch.output_folder(), tools.path() + kSep);
    EXPECT_EQ(batch.path(), batch.secrets_folder() + "RegSQL.BAT");
    const auto secrets = PathFromUtf8(batch.secrets_folder()).parent_path();
    EXPECT_EQ(secrets.parent_path(), PathFromUtf8(temporary.path()));
    EXPECT_TRUE(std::filesystem::is_regular_file(PathFromUtf8(batch.path())));
    if (kPathSeparator == '/') {
      EXPECT_EQ(std::filesystem::status(secrets).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_all);
    }
    EXPECT_TRUE(batch.created());
    batch.Finish();
    batch.RemoveSecrets();
    EXPECT_FALSE(std::filesystem::exists(secrets));
  }
  EXPECT_TRUE(std::filesystem::is_empty(PathFromUtf8(tools.path())));
  EXPECT_TRUE(std::filesystem::is_empty(PathFromUtf8(app.path())));
}

TEST(BatchFile, LogsGoToTheWorkingFolderWhenTheToolsFolderTakesNoFiles) {
  TempFolder app;
  const std::string file_as_folder = app / "not-a-folder";
  WriteFileBytes(file_as_folder, "x");
  for (const std::string& path_tools : {app / "missing", file_as_folder, std::string()}) {
    BatchFile batch;
    batch.Create(path_tools, app.path() + kSep, {app.path(), app.path()});
    EXPECT_EQ(batch.output_folder(), app.path() + kSep);
    EXPECT_FALSE(std::filesystem::exists(app / "RegSQL.BAT"));
  }
}

TEST(BatchFile, ThatCannotBeCreatedAnywhereFailsEveryLaterStep) {
  TempFolder app;
  BatchFile batch;
  EXPECT_ANY_THROW(
      batch.Create(app / "missing", (app / "missing too") + kSep, {app.path(), app.path()}));
  // Logs still go to the working folder.
  EXPECT_EQ(batch.output_folder(), (app / "missing too") + kSep);
  EXPECT_FALSE(batch.created());
  EXPECT_ANY_THROW(batch.secrets_folder());
  EXPECT_ANY_THROW(batch.AddServiceLine(kInstanceName));
  EXPECT_ANY_THROW(batch.Finish());
}

// An older RegSQL.BAT in the tools folder held passwords too: it goes.
TEST(BatchFile, WritesEachRecordWithCrLfInTheOemCodePageForItsOwnerOnly) {
  TempFolder tools;
  WriteFileBytes(tools / "RegSQL.BAT", "an older file\r\n");
  BatchFile batch;
  batch.Create(tools.path(), tools.path(), {tools.path(), tools.path()});
  const QueryToolLogin login{"srv", "Año", "x"};
  batch.AddServiceLine(kInstanceName);
  batch.AddScriptLine(login, "in.sql", "out.Log");
  batch.AddStatementLine(login, "RECONFIGURE");
  batch.Finish();
  EXPECT_ANY_THROW(batch.AddServiceLine(kInstanceName));
  EXPECT_EQ(ReadFileBytes(batch.path()),
            "NET START \"SQL Server (DIDEVUR)\"\r\n\r\n"
            "SQLcmd.EXE  -S srv -U A\xA4o  -P x -i \"in.sql\" -o \"out.Log\"\r\n"
            "SQLcmd.EXE  -S srv -U A\xA4o  -P x -d MASTER -Q\"RECONFIGURE\"\r\n\r\n");
  if (kPathSeparator == '/') {
    EXPECT_EQ(std::filesystem::status(batch.path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  EXPECT_FALSE(std::filesystem::exists(tools / "RegSQL.BAT"));
}

}  // namespace
}  // namespace completar
