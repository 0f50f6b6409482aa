#include "platform/files.h"

// clang-format off
#include <windows.h>  // first: sddl.h needs it
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "base/utf8_path.h"
#include "platform/owner_only_win32.h"
#include "platform/utf16_win32.h"
#include "wine/test_support_win32.h"

namespace completar {
namespace {

using testing::RunningUnderWine;

class Win32FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("files_win32_" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string PathOf(const std::string& name) const {
    return Utf16ToUtf8(folder_.wstring()) + "\\" + name;
  }

  std::filesystem::path folder_;
};

std::string ContentOf(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::wstring SidText(PSID sid) {
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(sid, &text)) return L"?";
  std::wstring result(text);
  LocalFree(text);
  return result;
}

// The user this test runs as, found by name: another way to the SID than the code's.
std::wstring UserSid() {
  wchar_t user[256] = {};
  DWORD user_size = 256;
  GetUserNameW(user, &user_size);
  BYTE sid[SECURITY_MAX_SID_SIZE] = {};
  DWORD sid_size = sizeof sid;
  wchar_t domain[256] = {};
  DWORD domain_size = 256;
  SID_NAME_USE use{};
  if (!LookupAccountNameW(nullptr, user, sid, &sid_size, domain, &domain_size, &use)) return L"?";
  return SidText(sid);
}

struct Permissions {
  bool inherits = true;
  std::set<std::wstring> full_access;  // SIDs with an entry that allows all file rights
  std::size_t entries = 0;
};

Permissions PermissionsOf(PSECURITY_DESCRIPTOR descriptor) {
  Permissions result;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  result.inherits = (control & SE_DACL_PROTECTED) == 0;
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
  for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
    ACCESS_ALLOWED_ACE* ace = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace))) continue;
    ++result.entries;
    if (ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE && ace->Mask == FILE_ALL_ACCESS) {
      result.full_access.insert(SidText(&ace->SidStart));
    }
  }
  return result;
}

void ExpectOwnerOnly(PSECURITY_DESCRIPTOR descriptor) {
  const Permissions permissions = PermissionsOf(descriptor);
  EXPECT_FALSE(permissions.inherits);
  EXPECT_EQ(permissions.entries, 3u);
  EXPECT_EQ(permissions.full_access,
            (std::set<std::wstring>{UserSid(), L"S-1-5-32-544", L"S-1-5-18"}));
}

TEST(OwnerOnlySecurityDescriptorTest, AdmitsTheUserAdministratorsAndSystemAlone) {
  ExpectOwnerOnly(OwnerOnlySecurityDescriptor().get());
}

void ExpectOwnerOnly(const std::string& path) {
  // Wine keeps no security descriptors on files: it makes one up from the Unix mode.
  if (RunningUnderWine()) return;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::wstring wide_path = Utf8ToUtf16(path);
  ASSERT_EQ(GetNamedSecurityInfoW(wide_path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, nullptr, nullptr, &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  ExpectOwnerOnly(descriptor);
  LocalFree(descriptor);
}

TEST_F(Win32FilesTest, OwnerOnlyFilesAreAlwaysNewWithTheirPermissions) {
  const std::string created = PathOf("nuevo.bat");
  const std::string existing = PathOf("previo.sql");
  std::ofstream(PathFromUtf8(existing), std::ios::binary) << "antes, y más largo\r\n";
  for (const std::string& path : {created, existing}) {
    std::fputs("clave\r\n", OpenFile(path, "wb", FileAccess::kOwnerOnly).get());
    EXPECT_EQ(ContentOf(path), "clave\r\n") << path;
    ExpectOwnerOnly(path);
  }
}

// A link planted at a name: written through by nobody; an owner-only file takes its place.
TEST_F(Win32FilesTest, LinksAtTheNameAreNeverWrittenThrough) {
  const std::string target = PathOf("target.txt");
  std::ofstream(PathFromUtf8(target), std::ios::binary) << "target";
  const std::wstring wide_target = Utf8ToUtf16(target);
  const std::string hard = PathOf("Bases.TXT");
  ASSERT_TRUE(CreateHardLinkW(Utf8ToUtf16(hard).c_str(), wide_target.c_str(), nullptr));
  const std::string symbolic = PathOf("RegSQL.BAT");
  // Wine's CreateSymbolicLinkW reports success and creates nothing: there only hard links.
  const std::wstring wide_symbolic = Utf8ToUtf16(symbolic);
  const bool has_symbolic = CreateSymbolicLinkW(wide_symbolic.c_str(), wide_target.c_str(), 0) &&
                            GetFileAttributesW(wide_symbolic.c_str()) != INVALID_FILE_ATTRIBUTES;

  std::vector<std::pair<std::string, const char*>> links = {{hard, "tiene más de un enlace"}};
  if (has_symbolic) links.emplace_back(symbolic, "es un enlace");
  for (const auto& [link, reason] : links) {
    for (const char* mode : {"wb", "a+b"}) {
      try {
        OpenFile(link, mode);
        ADD_FAILURE() << "opened " << link << " " << mode;
      } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
      }
    }
    std::fputs("clave", OpenFile(link, "wb", FileAccess::kOwnerOnly).get());
    EXPECT_EQ(ContentOf(link), "clave");
    EXPECT_EQ(ContentOf(target), "target");
  }
}

TEST_F(Win32FilesTest, OpensNamesOutsideTheAnsiCodePage) {
  const std::string path = PathOf("a\u00F1o \u0416 \u20AC.txt");
  std::fputs("x", OpenFile(path, "wb").get());
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(path)));
  EXPECT_EQ(ContentOf(path), "x");
}

TEST_F(Win32FilesTest, FailuresSayWhatFailedOnWhichFileWithTheSystemCode) {
  const std::string missing = PathOf("no-existe\\Bases.TXT");
  for (const FileAccess access : {FileAccess::kShared, FileAccess::kOwnerOnly}) {
    try {
      OpenFile(missing, "wb", access);
      ADD_FAILURE() << "opened " << missing;
    } catch (const std::system_error& e) {
      EXPECT_EQ(std::string(e.what()),
                "No se encuentra la ruta de acceso «" + missing + "» (error 3).");
      EXPECT_EQ(e.code().value(), 3);
    }
  }
}

}  // namespace
}  // namespace completar
