#include "platform/owner_only_win32.h"

// clang-format off
#include <windows.h>  // first: sddl.h needs it
#include <sddl.h>
// clang-format on

#include <aclapi.h>

#include <string>
#include <vector>

#include "platform/system_error_win32.h"

namespace completar {

namespace {

constexpr std::string_view kFindingUser = "averiguar el usuario del programa";

// The SID of the user this process runs as, in its S-1-... text form.
std::wstring CurrentUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    throw LastWin32Error(kFindingUser);
  }
  const UniqueHandle token_owner(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  if (!GetTokenInformation(token, TokenUser, user.data(), size, &size)) {
    throw LastWin32Error(kFindingUser);
  }
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) {
    throw LastWin32Error(kFindingUser);
  }
  const UniqueLocalMemory<wchar_t> text_owner(text);
  return text;
}

}  // namespace

UniqueLocalMemory<void> OwnerOnlySecurityDescriptor() {
  const std::wstring sddl = L"D:P(A;;FA;;;" + CurrentUserSid() + L")(A;;FA;;;BA)(A;;FA;;;SY)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    throw LastWin32Error("preparar los permisos de un archivo privado");
  }
  return UniqueLocalMemory<void>(descriptor);
}

bool OwnedByThisAccount(HANDLE file) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const UniqueLocalMemory<void> descriptor_owner(descriptor);
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  const UniqueHandle token_owner(token);
  for (const TOKEN_INFORMATION_CLASS kind : {TokenOwner, TokenUser}) {
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<unsigned char> information(size);
    if (!GetTokenInformation(token, kind, information.data(), size, &size)) continue;
    // TOKEN_OWNER and TOKEN_USER both begin with the SID's address.
    if (EqualSid(*reinterpret_cast<PSID*>(information.data()), owner)) return true;
  }
  return false;
}

}  // namespace completar
