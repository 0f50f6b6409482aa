#include "platform/registry_posix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "common/utf16le.h"
#include "contracts/registry_contract.h"
#include "fakes/fake_system.h"
#include "fakes/temp_folder.h"
#include "platform/ansi_codec.h"

namespace completar::testing {
namespace {

// Keeps the seeded keys and values in a registry file written the way a person would: quoted
// text where it is plain, hex(n): for everything else.
template <bool kUtf16>
class FileBackend {
 public:
  void AddKey(const std::string& key) {
    sections_[key];
    Write();
  }
  void AddValue(const std::string& key, const std::string& name, std::uint32_t type,
                const std::string& bytes) {
    sections_[key].push_back("\"" + name + "\"=" + Data(type, bytes));
    Write();
  }
  Registry& registry() { return registry_; }

 private:
  static std::string Data(std::uint32_t type, const std::string& bytes) {
    const std::string text = bytes.substr(0, bytes.size() - 1);
    if (type == kRegSz && text.find('\0') == std::string::npos) {
      std::string quoted;
      for (char c : AnsiToUtf8(text)) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
      return "\"" + quoted + "\"";
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "hex(%x):", static_cast<unsigned>(type));
    std::string hex = digits;
    for (unsigned char byte : bytes) {
      std::snprintf(digits, sizeof digits, "%02x,", byte);
      hex += digits;
    }
    return hex;
  }

  void Write() {
    std::string text = "Windows Registry Editor Version 5.00\r\n";
    for (const auto& [key, lines] : sections_) {
      text += "\r\n[HKEY_LOCAL_MACHINE\\" + key + "]\r\n";
      for (const std::string& line : lines) text += line + "\r\n";
    }
    WriteFileBytes(path_, kUtf16 ? "\xFF\xFE" + Utf8ToUtf16Le(text) : Utf8ToAnsi(text));
  }

  TempFolder folder_;
  std::string path_ = folder_ / "registry.reg";
  std::map<std::string, std::vector<std::string>> sections_;
  PosixRegistry registry_{path_};
};

using AnsiFileBackend = FileBackend<false>;
using Utf16FileBackend = FileBackend<true>;
INSTANTIATE_TYPED_TEST_SUITE_P(AnsiFile, RegistryContract, AnsiFileBackend);
INSTANTIATE_TYPED_TEST_SUITE_P(Utf16File, RegistryContract, Utf16FileBackend);

TEST(RegistryFilePath, ComesFromTheEnvironmentOrTheProgramFolder) {
  FakeSystem system;
  system.program_folder = "/opt/completar";
  EXPECT_EQ(RegistryFilePath(system), "/opt/completar/registry.reg");
  system.environment["COMPLETAR_REGISTRY"] = "";
  EXPECT_EQ(RegistryFilePath(system), "/opt/completar/registry.reg");
  system.environment["COMPLETAR_REGISTRY"] = "/etc/completar/hklm.reg";
  EXPECT_EQ(RegistryFilePath(system), "/etc/completar/hklm.reg");
}

class PosixRegistryFile : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string path = folder / "registry.reg";
  PosixRegistry registry{path};

  long Open(const std::string& sub_key, std::uint32_t access, RegHandle* handle) {
    return registry.OpenKey(kHkeyLocalMachine, sub_key, access, handle);
  }
};

TEST_F(PosixRegistryFile, MissingFileIsAnEmptyRegistryThatNoWriteCreates) {
  RegHandle handle = 1;
  EXPECT_EQ(Open("SOFTWARE", kKeyRead, &handle), kErrorFileNotFound);
  EXPECT_EQ(handle, 0u);
  RegAccess reg(registry);
  EXPECT_NE(reg.SetRegSetting("Name", "v", {.Key = kHkeyLocalMachine, .SubKey = "SOFTWARE"}), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PosixRegistryFile, FailedReplaceLeavesTheOldFileWhole) {
  const std::string original =
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\r\n\"LoginMode\"=dword:00000001\r\n";
  WriteFileBytes(path, original);
  // A folder where the temporary file would go makes the replacement fail.
  std::filesystem::create_directory(path + ".tmp");
  RegHandle handle = 0;
  ASSERT_EQ(Open("SOFTWARE\\X", kKeyWrite, &handle), kErrorSuccess);
  EXPECT_EQ(registry.SetValue(handle, "LoginMode", kRegSz, Text("2")), kErrorRegistryIoFailed);
  EXPECT_EQ(ReadFileBytes(path), original);
  EXPECT_TRUE(std::filesystem::is_directory(path + ".tmp"));
}

TEST_F(PosixRegistryFile, UnreadableFileIsAnErrorNotAnEmptyRegistry) {
  std::filesystem::create_directory(path);
  std::vector<std::string> unreadable = {path};
  // A device never ends: reading it whole would fill the memory.
  if (std::filesystem::exists("/dev/zero")) unreadable.push_back("/dev/zero");
  for (const std::string& file : unreadable) {
    PosixRegistry registry_file(file);
    RegHandle handle = 0;
    EXPECT_EQ(registry_file.OpenKey(kHkeyLocalMachine, "", kKeyRead, &handle),
              kErrorRegistryIoFailed)
        << file;
  }
}

TEST_F(PosixRegistryFile, WriteKeepsThePermissionsAndLeavesNoTemporaryFile) {
  WriteFileBytes(path, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n");
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  RegHandle handle = 0;
  ASSERT_EQ(Open("SOFTWARE\\X", kKeyWrite, &handle), kErrorSuccess);
  EXPECT_EQ(registry.SetValue(handle, "LoginMode", kRegSz, Text("2")), kErrorSuccess);
  EXPECT_EQ(ReadFileBytes(path),
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n\"LoginMode\"=\"2\"\n");
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

}  // namespace
}  // namespace completar::testing
