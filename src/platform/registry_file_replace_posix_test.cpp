#include "platform/registry_file_replace_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;
namespace fs = std::filesystem;

std::set<std::string> Names(const TempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// What a run killed during a replace left goes at the next start; a replace under way (its
// file locked), other names, links and other accounts' files stay.
TEST(AbandonedRegistryFiles, OnlyUnheldTemporaryFilesOfThisAccountGo) {
  TempFolder folder;
  WriteFileBytes(folder / "registry.reg", "registry");
  WriteFileBytes(folder / "registry.reg.Ab12Cd", "left by a killed run");
  WriteFileBytes(folder / "registry.reg.InUse1", "a replace under way");
  const int in_use = ::open((folder / "registry.reg.InUse1").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(in_use, LOCK_EX), 0);
  WriteFileBytes(folder / "registry.reg.tmp", "another name");
  WriteFileBytes(folder / "victim", "victim");
  fs::create_symlink(folder / "victim", folder / "registry.reg.Link01");
  std::set<std::string> kept = {"registry.reg", "registry.reg.InUse1", "registry.reg.tmp",
                                "victim", "registry.reg.Link01"};
  if (::geteuid() == 0) {
    WriteFileBytes(folder / "registry.reg.Other1", "another account's");
    ASSERT_EQ(::chown((folder / "registry.reg.Other1").c_str(), 1234, 1234), 0);
    kept.insert("registry.reg.Other1");
  }

  RemoveAbandonedRegistryFiles(folder / "registry.reg");
  EXPECT_EQ(Names(folder), kept);
  EXPECT_EQ(ReadFileBytes(folder / "victim"), "victim");
  ::close(in_use);
  RemoveAbandonedRegistryFiles(folder / "registry.reg");
  kept.erase("registry.reg.InUse1");
  EXPECT_EQ(Names(folder), kept);
}

// However far a replace has gone when the run is interrupted, no temporary file stays and the
// registry file is whole, old or new. The interruption holds for the rest of the process, so it
// runs in a child, which says by its status whether it found anything left.
TEST(UnfinishedRegistryFile, AnInterruptionLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder / "registry.reg";
  const std::string old_bytes(1 << 20, 'o');
  const std::string new_bytes(1 << 20, 'n');
  WriteFileBytes(path, old_bytes);
  const pid_t child = ::fork();
  if (child == 0) {
    std::thread([&] {
      for (;;) ReplaceRegistryFile(path, new_bytes);
    }).detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    RemoveUnfinishedRegistryFile();
    const std::string bytes = ReadFileBytes(path);
    ::_exit(Names(folder) == std::set<std::string>{"registry.reg"} &&
                    (bytes == old_bytes || bytes == new_bytes)
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace completar
