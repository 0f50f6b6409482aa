#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fakes/temp_folder.h"
#include "provisioning/login_scripts.h"

namespace completar {
namespace {

using testing::TempFolder;
using testing::WriteFileBytes;

// The login scripts hold passwords: only their owner may read them, also when an older file of
// the same name was readable by everyone.
TEST(OwnerOnlyScripts, LoginScriptsAreReadableByTheirOwnerOnly) {
  TempFolder folder;
  WriteFileBytes(folder / "user1.sql", "old");
  ASSERT_EQ(::chmod((folder / "user1.sql").c_str(), 0644), 0);
  WriteLoginScripts(folder.path() + "/", "Empresa1", Settings{"s", "7", "z", "v"});
  for (int number = 1; number <= kLoginScriptCount; ++number) {
    struct stat info {};
    ASSERT_EQ(::stat((folder / ("user" + std::to_string(number) + ".sql")).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << number;
  }
}

}  // namespace
}  // namespace completar
