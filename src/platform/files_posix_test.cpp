#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "fakes/temp_folder.h"
#include "platform/files.h"

namespace completar {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

enum class Planted { kSymbolicLink, kHardLink, kFifo };

// What another account could leave at a name before the program writes it. A pipe must not
// block the open; the file a link leads to must keep its bytes.
void Plant(Planted planted, const TempFolder& folder, const std::string& name) {
  WriteFileBytes(folder / "target", "target");
  switch (planted) {
    case Planted::kSymbolicLink:
      std::filesystem::create_symlink(folder / "target", folder / name);
      break;
    case Planted::kHardLink:
      std::filesystem::create_hard_link(folder / "target", folder / name);
      break;
    case Planted::kFifo:
      ASSERT_EQ(::mkfifo((folder / name).c_str(), 0666), 0);
      break;
  }
}

TEST(OpenFile, SharedFilesAreNeverWrittenThroughWhatWasPlantedAtTheirName) {
  const struct {
    Planted planted;
    const char* mode;
    const char* reason;
  } cases[] = {
      {Planted::kSymbolicLink, "wb", "es un enlace simbólico"},
      {Planted::kSymbolicLink, "a+b", "es un enlace simbólico"},
      {Planted::kHardLink, "wb", "tiene más de un enlace"},
      {Planted::kHardLink, "a+b", "tiene más de un enlace"},
      {Planted::kFifo, "wb", "no es un archivo normal"},
      {Planted::kFifo, "a+b", "no es un archivo normal"},
      {Planted::kFifo, "rb", "no es un archivo normal"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    Plant(c.planted, folder, "Bases.TXT");
    try {
      OpenFile(folder / "Bases.TXT", c.mode);
      ADD_FAILURE() << "opened, mode " << c.mode;
    } catch (const std::system_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(folder / "Bases.TXT"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFileBytes(folder / "target"), "target") << c.mode;
  }
}

// New files replace whatever had their name, and get their mode whatever the umask.
TEST(OpenFile, NewFilesReplaceWhateverHadTheirName) {
  const struct {
    FileAccess access;
    mode_t mode;
  } accesses[] = {{FileAccess::kOwnerOnly, 0600}, {FileAccess::kFresh, 0644}};
  for (const auto& access : accesses) {
    for (const mode_t umask : {0000, 0077}) {
      for (Planted planted : {Planted::kSymbolicLink, Planted::kHardLink, Planted::kFifo}) {
        TempFolder folder;
        Plant(planted, folder, "user1.sql");
        const mode_t previous = ::umask(umask);
        std::fputs("clave", OpenFile(folder / "user1.sql", "wb", access.access).get());
        ::umask(previous);
        struct stat info {};
        ASSERT_EQ(::lstat((folder / "user1.sql").c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, access.mode);
        EXPECT_EQ(info.st_nlink, 1u);
        EXPECT_EQ(ReadFileBytes(folder / "user1.sql"), "clave");
        EXPECT_EQ(ReadFileBytes(folder / "target"), "target");
      }
    }
  }
}

}  // namespace
}  // namespace completar
