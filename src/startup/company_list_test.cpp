#include "startup/company_list.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

TEST(Codifica, EncodesEachCharacterFromTheLast) {
  EXPECT_EQ(Codifica("abc"), "102101100");
  EXPECT_EQ(Codifica(""), "");
  EXPECT_EQ(Codifica("\x01"), "002");
  EXPECT_EQ(Codifica("ñ,"), "046243");
  EXPECT_EQ(Codifica(std::string(1000, 'a')).substr(0, 8), "10971097");
  EXPECT_EQ(Codifica(std::string(32767, 'a')).substr(0, 10), "3286432864");
}

TEST(Codifica, MoreThan32767CharactersIsAnError) {
  EXPECT_THROW(Codifica(std::string(32768, 'a')), std::length_error);
}

TEST(AltaEmpresa, AppendsOneTrimmedEntry) {
  TempFolder folder;
  const std::string list = folder / "Bases.TXT";
  AltaEmpresa(list, " Mi Empresa ", " DB ", " u ", "abc", " SRV\\I ", "", false);
  AltaEmpresa(list, "N", "D", "U", "", "srv", " 10.0.0.5 ", true);
  EXPECT_EQ(ReadFileBytes(list),
            "Mi Empresa,DB,u,102101100,SRV\\I:1433\r\n"
            "N,D,U,,#srv/ 10.0.0.5 :1433\r\n");
}

TEST(ExisteEmpresaLocal, MatchesOnDatabaseAndLocalServerOnly) {
  struct Case {
    const char* list;
    bool found;
  };
  const Case cases[] = {
      {"", false},
      {"SU EMPRESA,RAZEVOVUZAZ,RAZEVOVUZAZ,1,PC01\\DIDEVUR:1433\r\n", true},
      {"x, razevovuzaz ,y,z, pc01\\didevur \r\n", true},
      {"x,RAZEVOVUZAZ,y,z,PC01\\DIDEVUR:1433:1433", true},
      {"x,RAZEVOVUZAZ,y,z,PC01\\DIDEVUR:1433,extra,fields\r\n", true},
      {"x,RAZEVOVUZAZ,y,PC01\\DIDEVUR:1433\r\n", false},
      {"x,RAZEVOVUZAZ,y,z,PC01\\DIDEVUR/10.0.0.5:1433\r\n", false},
      {"x,RAZEVOVUZAZ,y,z,#PC01\\DIDEVUR:1433\r\n", false},
      {"x,OTRA,y,z,PC01\\DIDEVUR:1433\r\n", false},
      {"x,RAZEVOVUZAZ,y,z,PC02\\DIDEVUR:1433\r\n", false},
      {"x,RAZEVOVUZAZ,y,z,PC01\\OTRA:1433\r\n", false},
      {"\r\nx,OTRA,y,z,w\r\n\r\nx,RAZEVOVUZAZ,y,z,PC01\\DIDEVUR\r\nx,OTRA,y,z,w\r\n", true},
      {"first\nx,RAZEVOVUZAZ,y,z,PC01\\DIDEVUR:1433\nlast", true},
      {"first\rx,RAZEVOVUZAZ,y,z,PC01\\DIDEVUR:1433\rlast", true},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    WriteFileBytes(folder / "Bases.TXT", c.list);
    EXPECT_EQ(ExisteEmpresaLocal(folder / "Bases.TXT", "PC01"), c.found) << c.list;
  }
}

}  // namespace
}  // namespace completar
