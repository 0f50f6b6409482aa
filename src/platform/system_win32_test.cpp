#include "platform/system_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/utf8_path.h"
#include "fakes/temp_folder.h"
#include "platform/utf16_win32.h"

namespace completar {
namespace {

TEST(ArgumentTextOfTest, DropsTheProgramNameAndTheBlanksAfterIt) {
  const std::pair<const char*, const char*> cases[] = {
      {R"("C:\Program Files\App\prog.exe" Ruta:D:\App)", R"(Ruta:D:\App)"},
      {R"(C:\App\prog.exe  	 a@b@c@d@e  )", "a@b@c@d@e  "},  // blanks and a tab; the end stays
      {R"(prog.exe Ruta: D:\App)", R"(Ruta: D:\App)"},
      {R"(C:\App\prog.exe "x y" z)", R"("x y" z)"},  // quotes of the arguments are kept
      {R"("C:\App\prog.exe"Ruta:X)", "Ruta:X"},      // the name ends at its closing quote
      {R"("C:\App\prog.exe")", ""},
      {R"(C:\App\prog.exe)", ""},
      {R"("C:\App\never closed)", ""},
  };
  for (const auto& [command_line, expected] : cases) {
    EXPECT_EQ(ArgumentTextOf(command_line), expected) << command_line;
  }
}

TEST(FolderOfTest, DropsTheFileNameAndKeepsOnlyARootsSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(C:\Program Files\App\prog.exe)", R"(C:\Program Files\App)"},
      {R"(C:\prog.exe)", R"(C:\)"},
      {R"(\\server\share\prog.exe)", R"(\\server\share)"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(FolderOf(path), expected) << path;
}

// During the pause a window of the pausing thread answers other programs at once, as the
// system's hang test asks it to.
TEST(Win32SystemTest, SleepKeepsTheThreadsWindowsAnswering) {
  const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  int answered = 0;
  std::thread asker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 3; ++i) {
      DWORD_PTR result = 0;
      if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result) != 0) ++answered;
    }
  });
  Win32System().Sleep(std::chrono::milliseconds(2500));
  asker.join();
  DestroyWindow(window);
  EXPECT_EQ(answered, 3);
}

TEST(Win32SystemTest, ReadsTheRunningProgramsEnvironment) {
  Win32System system;
  const std::string folder = system.ProgramFolder();
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(folder + "\\unit_tests.exe"))) << folder;

  // Windows gives every process its NetBIOS name in COMPUTERNAME.
  const std::string name = system.ComputerName();
  EXPECT_EQ(name, system.EnvironmentVariable("COMPUTERNAME").value_or("(unset)"));
  EXPECT_LE(name.size(), 15u);

  SetEnvironmentVariableW(L"COMPLETAR_TEST_VALUE", L"a\u00F1o");
  EXPECT_EQ(system.EnvironmentVariable("COMPLETAR_TEST_VALUE"), "año");
  SetEnvironmentVariableW(L"COMPLETAR_TEST_VALUE", L"");
  EXPECT_EQ(system.EnvironmentVariable("COMPLETAR_TEST_VALUE"), "");
  SetEnvironmentVariableW(L"COMPLETAR_TEST_VALUE", nullptr);
  EXPECT_EQ(system.EnvironmentVariable("COMPLETAR_TEST_VALUE"), std::nullopt);
}

// The temporary folder is the one that GetTempPathW reads from TMP, without its final
// separator. A short name reaches the same folder as the long one; a missing path has none.
TEST(Win32SystemTest, TemporaryFolderAndShortNames) {
  Win32System system;
  const testing::TempFolder root;
  const std::string folder = root.path() + "\\Carpeta temporal \u0152dipo";
  ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(folder)));
  const std::optional<std::string> tmp = system.EnvironmentVariable("TMP");
  SetEnvironmentVariableW(L"TMP", Utf8ToUtf16(folder + "\\").c_str());
  const std::string temporary = system.TemporaryFolder();
  SetEnvironmentVariableW(L"TMP", tmp ? Utf8ToUtf16(*tmp).c_str() : nullptr);
  EXPECT_EQ(temporary, folder);

  const std::optional<std::string> short_name = system.ShortPathName(folder);
  ASSERT_TRUE(short_name.has_value());
  std::ofstream(PathFromUtf8(folder + "\\mark")) << "x";
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(*short_name + "\\mark"))) << *short_name;
  EXPECT_EQ(system.ShortPathName(root / "missing"), std::nullopt);
}

// The interactive window station is visible; one of the program's own making, like a
// service's, is not. A window station is a process's: the test moves there and back.
TEST(Win32SystemTest, WindowsCanBeSeenOnlyOnAVisibleWindowStation) {
  Win32System system;
  EXPECT_TRUE(system.WindowsCanBeSeen());
  const HWINSTA interactive = GetProcessWindowStation();
  const std::wstring name = L"completar-prueba-" + std::to_wstring(GetCurrentProcessId());
  const HWINSTA hidden = CreateWindowStationW(name.c_str(), 0, WINSTA_ALL_ACCESS, nullptr);
  ASSERT_NE(hidden, nullptr) << GetLastError();
  ASSERT_TRUE(SetProcessWindowStation(hidden)) << GetLastError();
  const bool seen_there = system.WindowsCanBeSeen();
  ASSERT_TRUE(SetProcessWindowStation(interactive)) << GetLastError();
  CloseWindowStation(hidden);
  EXPECT_FALSE(seen_there);
  EXPECT_TRUE(system.WindowsCanBeSeen());
}

}  // namespace
}  // namespace completar
