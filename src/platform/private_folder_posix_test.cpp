#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fakes/temp_folder.h"
#include "platform/files.h"

namespace completar {
namespace {

using testing::TempFolder;
using testing::WriteFileBytes;
namespace fs = std::filesystem;

// Private folders are made in the test's own folder.
class AbandonedPrivateFolders : public ::testing::Test {
 protected:
  // A run in a child process that makes its private folder, with a file in it, and ends
  // without removing it, as SIGKILL ends a run: at EndRun. Returns the folder.
  std::string StartRun() {
    int path_pipe[2];
    int go_on[2];
    EXPECT_EQ(::pipe(path_pipe), 0);
    EXPECT_EQ(::pipe(go_on), 0);
    child_ = ::fork();
    if (child_ == 0) {
      ::close(go_on[1]);
      auto* folder = new PrivateFolder(temp_.path());  // never destroyed: nothing of it is removed
      WriteFileBytes(folder->path() + "/RegSQL.BAT", "clave");
      const std::string path = folder->path() + "\n";
      if (::write(path_pipe[1], path.data(), path.size()) < 0) ::_exit(1);
      char ignored;
      while (::read(go_on[0], &ignored, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(path_pipe[1]);
    ::close(go_on[0]);
    go_on_ = go_on[1];
    std::string path;
    char c;
    while (::read(path_pipe[0], &c, 1) == 1 && c != '\n') path += c;
    ::close(path_pipe[0]);
    return path;
  }

  void EndRun() {
    ::close(go_on_);
    ::waitpid(child_, nullptr, 0);
  }

  TempFolder temp_;
  pid_t child_ = -1;
  int go_on_ = -1;
};

TEST_F(AbandonedPrivateFolders, OnlyTheFoldersOfRunsThatHaveEndedGo) {
  const std::string killed = StartRun();
  EndRun();
  const std::string running = StartRun();
  ASSERT_TRUE(fs::exists(killed + "/RegSQL.BAT"));
  ASSERT_TRUE(fs::exists(running + "/RegSQL.BAT"));
  // And one of this process, which holds it as the batch run would.
  const PrivateFolder own(temp_.path());

  RemoveAbandonedPrivateFolders(temp_.path());
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(running + "/RegSQL.BAT"));
  EXPECT_TRUE(fs::exists(own.path()));

  EndRun();
  RemoveAbandonedPrivateFolders(temp_.path());
  EXPECT_FALSE(fs::exists(running));
  EXPECT_TRUE(fs::exists(own.path()));
}

// Only what this program makes, as it makes it: never a link to another folder, a folder of
// another name, or a file.
TEST_F(AbandonedPrivateFolders, WhatIsNotAFolderOfOursStays) {
  fs::create_directory(temp_ / "elsewhere");
  WriteFileBytes(temp_ / "elsewhere/keep", "keep");
  fs::create_directory_symlink(temp_ / "elsewhere", temp_ / "completar-instalacion.Link01");
  fs::create_directory(temp_ / "completar-instalacion.toolong1");
  fs::create_directory(temp_ / "completar-instalacion.abc");
  WriteFileBytes(temp_ / "completar-instalacion.File01", "keep");
  RemoveAbandonedPrivateFolders(temp_.path());
  for (const char* name :
       {"completar-instalacion.Link01", "completar-instalacion.toolong1",
        "completar-instalacion.abc", "completar-instalacion.File01", "elsewhere/keep"}) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(temp_ / name))) << name;
  }
}

// Root may remove any folder in /tmp, but another account's folder is not its own to remove.
TEST_F(AbandonedPrivateFolders, AnotherAccountsFolderStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another account";
  const std::string folder = temp_ / "completar-instalacion.Other1";
  fs::create_directory(folder);
  ASSERT_EQ(::chown(folder.c_str(), 1234, 1234), 0);
  RemoveAbandonedPrivateFolders(temp_.path());
  EXPECT_TRUE(fs::exists(folder));
}

}  // namespace
}  // namespace completar
