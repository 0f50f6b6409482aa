#include "provisioning/run_ending.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// Listed files go, then their folder with what else it holds (a log); a file that never came to
// be does not stop the others.
TEST(RunEnding, RemovesTheListedFilesLatestFirst) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "private");
  AddSecretFile(folder / "private");
  for (const char* name : {"private/RegSQL.BAT", "private/user1.sql", "private/never.sql"}) {
    AddSecretFile(folder / name);
  }
  WriteFileBytes(folder / "private/RegSQL.BAT", "secret");
  WriteFileBytes(folder / "private/user1.sql", "secret");
  WriteFileBytes(folder / "private/user1.Log", "log");
  WriteFileBytes(folder / "kept.Log", "log");
  RemoveSecretFiles();
  EXPECT_FALSE(std::filesystem::exists(folder / "private"));
  EXPECT_TRUE(std::filesystem::exists(folder / "kept.Log"));
}

// An interrupted run ends the process afterwards, so it runs in a child here: the processes are
// stopped before the files go, and the record gets the cause. Where the child runs the test
// again from its start (Windows), it must find the same files: their names are fixed.
TEST(RunEndingDeathTest, AnInterruptedRunStopsRemovesAndRecords) {
  const auto temp = std::filesystem::temp_directory_path();
  const std::string secret = (temp / "completar-run-ending-test-user2.sql").string();
  const std::string record = (temp / "completar-run-ending-test-record.txt").string();
  std::filesystem::remove(record);
  WriteFileBytes(secret, "secret");
  EXPECT_EXIT(
      {
        AddSecretFile(secret);
        SetInterruptionRecorder([&](const std::string& line) {
          std::ofstream(record, std::ios::binary | std::ios::app) << line << "\n";
        });
        EndInterruptedRun("señal SIGTERM", [&] {
          std::ofstream(record, std::ios::binary | std::ios::app)
              << (std::filesystem::exists(secret) ? "stop\n" : "");
        });
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_FALSE(std::filesystem::exists(secret));
  EXPECT_EQ(ReadFileBytes(record),
            "stop\nEjecución interrumpida: señal SIGTERM. Se han borrado RegSQL.BAT y los "
            "guiones de usuarios.\n");
  std::filesystem::remove(record);
}

}  // namespace
}  // namespace completar
