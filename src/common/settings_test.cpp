#include "common/settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::TempFolder;
using testing::WriteFileBytes;

constexpr char kFullSection[] =
    "[Claves]\r\nsa=S1\r\nEhyvbkprlmtje=7\r\nSUPERVISOR KORVANE MC=ZEBU@\r\nVuvuduza=V5\r\n";

std::string LoadError(const std::string& path) {
  try {
    LoadSettings(path);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(Settings, TheShippedFileHoldsEveryPassword) {
  const Settings settings =
      LoadSettings(std::string(COMPLETAR_SOURCE_DIR) + "/resources/" + kSettingsFileName);
  EXPECT_EQ(settings.sa_password, "Xuts3813");
  EXPECT_EQ(settings.user2_password, "7");
  EXPECT_EQ(settings.supervisor_password, "ZEBU@");
  EXPECT_EQ(settings.vuvuduza_password, "01163539");
}

TEST(Settings, ReadsOnlyItsSectionIgnoringCommentsAndBlanks) {
  TempFolder folder;
  WriteFileBytes(folder / "c.ini",
                 "; comment\n[Otra]\nsa=wrong\n\n[claves]\n# comment\n  sa = S p1 \n"
                 "Ehyvbkprlmtje=7\nSUPERVISOR KORVANE MC=a=b\nVuvuduza=\n[Otra]\nsa=wrong\n");
  const Settings settings = LoadSettings(folder / "c.ini");
  EXPECT_EQ(settings.sa_password, "S p1");
  EXPECT_EQ(settings.user2_password, "7");
  EXPECT_EQ(settings.supervisor_password, "a=b");
  EXPECT_EQ(settings.vuvuduza_password, "");
}

TEST(Settings, TheLastOfKeysThatDifferOnlyInLetterCaseWins) {
  TempFolder folder;
  WriteFileBytes(folder / "c.ini", std::string("[Claves]\r\nSA=earlier\r\n") + kFullSection);
  EXPECT_EQ(LoadSettings(folder / "c.ini").sa_password, "S1");
}

TEST(Settings, MissingFileOrKeyNamesFileAndKeyButNoPassword) {
  TempFolder folder;
  const std::string missing_file = LoadError(folder / "none.ini");
  EXPECT_NE(missing_file.find("none.ini"), std::string::npos) << missing_file;

  std::string without_key = kFullSection;
  without_key.erase(without_key.find("Vuvuduza"));
  WriteFileBytes(folder / "c.ini", without_key);
  const std::string missing_key = LoadError(folder / "c.ini");
  EXPECT_NE(missing_key.find("c.ini"), std::string::npos) << missing_key;
  EXPECT_NE(missing_key.find("«Vuvuduza»"), std::string::npos) << missing_key;
  for (const char* password : {"S1", "ZEBU@"}) {
    EXPECT_EQ(missing_key.find(password), std::string::npos) << missing_key;
  }
}

}  // namespace
}  // namespace completar
