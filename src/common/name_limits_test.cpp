#include "common/name_limits.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace completar {
namespace {

TEST(NameLimits, DeviceNamesInAnyCaseWithOrWithoutAnExtension) {
  for (const char* device :
       {"CON", "con", "Con.txt", "PRN", "aux.mdf", "NUL", "nul .x", "COM1", "com9.db", "COM0",
        "LPT1", "lpt9", "COM\xC2\xB9", "conin$", "CONOUT$.a.b"}) {
    EXPECT_TRUE(IsWindowsDeviceName(device)) << device;
  }
  for (const char* name : {"", "CONSOLE", "COM10", "LPT", "COM", "Con_1", "xCON", ".CON", "C ON",
                           "Empresa1", "RAZEVOVUZAZ"}) {
    EXPECT_FALSE(IsWindowsDeviceName(name)) << name;
  }
}

// The limits count characters, not bytes: "ñ" is two bytes of UTF-8 but one character.
TEST(NameLimits, CountCharactersUpToTheServersLimits) {
  EXPECT_NO_THROW(CheckDatabaseNameLimits(std::string(124, 'a')));
  std::string accented;
  for (int i = 0; i < 124; ++i) accented += "ñ";
  EXPECT_NO_THROW(CheckDatabaseNameLimits(accented));
  EXPECT_THROW(CheckDatabaseNameLimits(accented + "a"), std::invalid_argument);
  EXPECT_THROW(CheckDatabaseNameLimits(""), std::invalid_argument);
  EXPECT_THROW(CheckDatabaseNameLimits("Con.x"), std::invalid_argument);

  EXPECT_NO_THROW(CheckLoginLimits(std::string(128, 'u'), "El usuario"));
  EXPECT_THROW(CheckLoginLimits(std::string(129, 'u'), "El usuario"), std::invalid_argument);
  EXPECT_THROW(CheckLoginLimits("", "El usuario"), std::invalid_argument);

  EXPECT_NO_THROW(CheckPasswordLimits("", "La clave"));
  EXPECT_NO_THROW(CheckPasswordLimits(std::string(128, 'p'), "La clave"));
  try {
    CheckPasswordLimits(std::string(129, 'p'), "La clave");
    ADD_FAILURE() << "a 129-character password was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()).find("ppp"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace completar
