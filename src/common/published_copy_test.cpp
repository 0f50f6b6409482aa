#include "common/published_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;
namespace fs = std::filesystem;

// What another account could have left at the log's name in a shared folder: the copy replaces
// it, and the file that a link leads to keeps its bytes.
TEST(PublishCopy, ReplacesWhateverHadTheNameWithoutWritingThroughIt) {
  enum class Planted { kFile, kHardLink, kSymbolicLink };
  for (const Planted planted : {Planted::kFile, Planted::kHardLink, Planted::kSymbolicLink}) {
    TempFolder folder;
    WriteFileBytes(folder / "private.Log", "Msg 18456, Level 14\r\n");
    WriteFileBytes(folder / "target", "target");
    switch (planted) {
      case Planted::kFile:
        WriteFileBytes(folder / "user3.Log", "forged, longer than the log itself");
        break;
      case Planted::kHardLink:
        fs::create_hard_link(folder / "target", folder / "user3.Log");
        break;
      case Planted::kSymbolicLink: {
        // Only POSIX lets a test plant one: Windows asks for a privilege, Wine has none.
        std::error_code unsupported;
        fs::create_symlink(folder / "target", folder / "user3.Log", unsupported);
        if (unsupported) continue;
        break;
      }
    }
    PublishCopy(folder / "private.Log", folder / "user3.Log", 1 << 20);
    EXPECT_FALSE(fs::is_symlink(folder / "user3.Log"));
    EXPECT_EQ(fs::hard_link_count(folder / "user3.Log"), 1u);
    EXPECT_EQ(ReadFileBytes(folder / "user3.Log"), "Msg 18456, Level 14\r\n");
    EXPECT_EQ(ReadFileBytes(folder / "target"), "target");
    EXPECT_EQ(ReadFileBytes(folder / "private.Log"), "Msg 18456, Level 14\r\n");
  }
}

TEST(PublishCopy, StopsAtTheLargestSize) {
  TempFolder folder;
  WriteFileBytes(folder / "private.Log", std::string(100000, 'x'));
  PublishCopy(folder / "private.Log", folder / "user3.Log", 70000);
  EXPECT_EQ(ReadFileBytes(folder / "user3.Log"), std::string(70000, 'x'));
}

TEST(PublishCopy, AMissingSourceLeavesNoCopyAndSaysWhichFile) {
  TempFolder folder;
  try {
    PublishCopy(folder / "user3.Log.private", folder / "user3.Log", 1 << 20);
    ADD_FAILURE() << "copied a file that does not exist";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find("user3.Log.private"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(folder / "user3.Log"));
}

}  // namespace
}  // namespace completar
