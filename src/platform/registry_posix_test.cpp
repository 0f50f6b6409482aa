#include "platform/registry_posix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "base/utf16le.h"
#include "contracts/registry_contract.h"
#include "fakes/fake_system.h"
#include "fakes/file_size_limit.h"
#include "fakes/temp_folder.h"
#include "platform/code_pages.h"
#include "platform/platform.h"
#include "platform/registry_file_replace_posix.h"

namespace completar::testing {
namespace {

// Keeps the seeded keys and values in a registry file written the way a person would: quoted
// text where it is plain, hex(n): for everything else. The file has one view.
template <bool kUtf16>
class FileBackend {
 public:
  static constexpr bool kTwoViews = false;
  void AddKey(const std::string& key, RegistryView = kRegAccessDefaultView) {
    sections_[key];
    Write();
  }
  void AddValue(const std::string& key, const std::string& name, std::uint32_t type,
                const std::string& bytes, RegistryView = kRegAccessDefaultView) {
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

  std::set<std::string> FolderEntries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(PosixRegistryFile, MissingFileIsAnEmptyRegistryThatNoWriteCreates) {
  EXPECT_EQ(registry.OpenStatus({"SOFTWARE"}, kKeyRead), kErrorFileNotFound);
  RegAccess reg(registry);
  EXPECT_NE(reg.SetRegSetting("Name", "v", {.Key = kHkeyLocalMachine, .SubKey = "SOFTWARE"}), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PosixRegistryFile, FullDiskHalfWayLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string original = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\r\n" +
                               std::string(4000, ';') + "\r\n\"LoginMode\"=dword:00000001\r\n";
  WriteFileBytes(path, original);
  {
    const ScopedFileSizeLimit full_disk(1000);
    if (!full_disk.active()) GTEST_SKIP() << "no file size limit here";
    EXPECT_EQ(registry.WriteText({"SOFTWARE\\X"}, "LoginMode", Text("2")), kErrorRegistryIoFailed);
  }
  EXPECT_EQ(ReadFileBytes(path), original);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"registry.reg"});
}

// The file is parsed once and then served from memory; a file that changed since is read again,
// and what the program wrote itself is what it reads back without reading the file again.
TEST_F(PosixRegistryFile, IsParsedOnceAndReadAgainOnlyWhenItChanges) {
  const auto file = [](const char* mode) {
    return "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\r\n\"LoginMode\"=\"" +
           std::string(mode) + "\"\r\n";
  };
  const RegistryKey key{"SOFTWARE\\X"};
  const auto login_mode = [&] { return registry.ReadValue(key, "LoginMode").value.bytes; };
  WriteFileBytes(path, file("1"));
  EXPECT_EQ(login_mode(), Text("1"));

  // Rewritten in place with its size and time stamp kept: to the registry it is the same file.
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  WriteFileBytes(path, file("9"));
  const timespec kept[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), kept, 0), 0);
  EXPECT_EQ(login_mode(), Text("1")) << "the file was read again";

  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
  EXPECT_EQ(login_mode(), Text("9")) << "a changed file was not read again";

  ASSERT_EQ(registry.WriteText(key, "LoginMode", Text("2")), kErrorSuccess);
  EXPECT_EQ(ReadFileBytes(path), file("2"));
  EXPECT_EQ(login_mode(), Text("2"));
}

// The number replaces the value's line; every other byte stays, in the file's own encoding.
TEST_F(PosixRegistryFile, ANumberIsWrittenAsADwordLineAndNothingElseChanges) {
  const std::string before =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "; SQL Server 2008 R2, a mano\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server\\MSSQL10_50.DIDEVUR\\"
      "MSSQLServer]\r\n"
      "\"DefaultData\"=\"C:\\\\Datos\\\\Año\"\r\n"
      "\"LoginMode\"=\"1\"\r\n"
      "\"AuditLevel\"=dword:00000000\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server\\MSSQL10.DIDEVUR\\"
      "MSSQLServer]\r\n"
      "\"LoginMode\"=\"1\"\r\n";
  std::string after = before;
  after.replace(after.find("\"LoginMode\"=\"1\""), 15, "\"LoginMode\"=dword:00000002");
  const RegistryKey key{
      "SOFTWARE\\Microsoft\\Microsoft SQL Server\\MSSQL10_50.DIDEVUR\\MSSQLServer"};
  for (const bool utf16 : {false, true}) {
    SCOPED_TRACE(utf16 ? "UTF-16" : "ANSI");
    const auto encode = [utf16](const std::string& text) {
      return utf16 ? "\xFF\xFE" + Utf8ToUtf16Le(text) : Utf8ToAnsi(text);
    };
    WriteFileBytes(path, encode(before));
    EXPECT_EQ(registry.WriteDword(key, "LoginMode", 2), kErrorSuccess);
    EXPECT_EQ(ReadFileBytes(path), encode(after));
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"registry.reg"});
  }
}

// Whatever was planted at the temporary name that the writer once used stays as it was: the
// temporary file has a fresh name, created exclusively, so nothing there is followed, blocked
// on, overwritten or given another mode.
TEST_F(PosixRegistryFile, WhatIsPlantedAtTheOldTemporaryNameIsLeftAlone) {
  const std::string planted = path + ".tmp";
  const std::string victim = folder / "victim";
  const std::map<std::string, std::function<void()>> plants = {
      {"link", [&] { std::filesystem::create_symlink(victim, planted); }},
      {"named pipe", [&] { ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0); }},
      {"folder", [&] { std::filesystem::create_directory(planted); }},
  };
  for (const auto& [what, plant] : plants) {
    SCOPED_TRACE(what);
    WriteFileBytes(path, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n");
    WriteFileBytes(victim, "victim");
    std::filesystem::permissions(victim, std::filesystem::perms::owner_read);
    plant();
    const auto planted_type = std::filesystem::symlink_status(planted).type();
    EXPECT_EQ(registry.WriteText({"SOFTWARE\\X"}, "LoginMode", Text("2")), kErrorSuccess);
    EXPECT_EQ(ReadFileBytes(path),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n\"LoginMode\"=\"2\"\n");
    EXPECT_EQ(ReadFileBytes(victim), "victim");
    EXPECT_EQ(std::filesystem::status(victim).permissions(), std::filesystem::perms::owner_read);
    EXPECT_EQ(std::filesystem::symlink_status(planted).type(), planted_type);
    EXPECT_EQ(FolderEntries(),
              (std::set<std::string>{"registry.reg", "registry.reg.tmp", "victim"}));
    std::filesystem::remove(planted);
  }
}

// A link is not written through, whoever planted it; reading through it is harmless.
TEST_F(PosixRegistryFile, ALinkedFileIsReadButNeverWrittenThrough) {
  const std::string target = folder / "target.reg";
  const std::string original =
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n\"LoginMode\"=\"1\"\n";
  WriteFileBytes(target, original);
  std::filesystem::create_symlink(target, path);
  RegAccess reg(registry);
  EXPECT_EQ(reg.GetRegSetting("LoginMode", {.Key = kHkeyLocalMachine, .SubKey = "SOFTWARE\\X"}),
            "1");
  try {
    registry.WriteText({"SOFTWARE\\X"}, "LoginMode", Text("2"));
    ADD_FAILURE() << "written through the link";
  } catch (const RegistryFileIsALink& refused) {
    EXPECT_THAT(refused.what(), ::testing::HasSubstr("\"" + path + "\" es un enlace simbólico"));
    EXPECT_THAT(refused.what(), ::testing::HasSubstr("COMPLETAR_REGISTRY"));
  }
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadFileBytes(target), original);
  EXPECT_EQ(FolderEntries(), (std::set<std::string>{"registry.reg", "target.reg"}));
}

TEST_F(PosixRegistryFile, UnreadableFileIsAnErrorNotAnEmptyRegistry) {
  std::filesystem::create_directory(path);
  // A named pipe would block the program until someone writes into it.
  ASSERT_EQ(::mkfifo((folder / "pipe.reg").c_str(), 0600), 0);
  std::vector<std::string> unreadable = {path, folder / "pipe.reg"};
  // A device never ends: reading it whole would fill the memory.
  if (std::filesystem::exists("/dev/zero")) unreadable.push_back("/dev/zero");
  for (const std::string& file : unreadable) {
    SCOPED_TRACE(file);
    PosixRegistry registry_file(file);
    EXPECT_EQ(registry_file.OpenStatus({""}, kKeyRead), kErrorRegistryIoFailed);
    EXPECT_EQ(registry_file.ReadValue({""}, "Name").status, kErrorRegistryIoFailed);
    EXPECT_EQ(registry_file.WriteText({""}, "Name", Text("x")), kErrorRegistryIoFailed);
  }
}

// The replacement keeps the old file's owner (where this account may give files away) and mode.
TEST_F(PosixRegistryFile, WriteKeepsTheOwnerAndModeAndLeavesNoTemporaryFile) {
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? 1234 : ::geteuid();
  const gid_t group = root ? 1234 : ::getegid();
  for (const mode_t mode : {0600, 0640, 02755}) {
    SCOPED_TRACE(mode);
    WriteFileBytes(path, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n");
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    EXPECT_EQ(registry.WriteText({"SOFTWARE\\X"}, "LoginMode", Text("2")), kErrorSuccess);
    EXPECT_EQ(ReadFileBytes(path),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n\"LoginMode\"=\"2\"\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"registry.reg"});
  }
}

}  // namespace
}  // namespace completar::testing
