#include "startup/company_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "fakes/fake_system.h"
#include "fakes/fake_ui.h"
#include "fakes/temp_folder.h"
#include "startup/frm_setup1.h"

namespace completar {
namespace {

using testing::FakeSystem;
using testing::FakeUi;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// "RAZEVOVUZAZ" encoded: Z A Z U V O V E Z A R, each code plus 11.
constexpr char kLocalEntry[] =
    "SU EMPRESA,RAZEVOVUZAZ,RAZEVOVUZAZ,101076101096097090097080101076093,PC01\\DIDEVUR:1433\r\n";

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

// Form_Load on a fake platform whose program folder is a fresh temporary folder holding the
// settings file.
class FormLoadCompanyList : public ::testing::Test {
 protected:
  FormLoadCompanyList() {
    system_.program_folder = folder_.path();
    WriteFileBytes(folder_ / "completar-instalacion.ini",
                   "[Claves]\nsa=s\nEhyvbkprlmtje=7\nSUPERVISOR KORVANE MC=z\nVuvuduza=v\n");
  }

  // Runs start-up with the argument text; true when the provisioning sequence was reached.
  bool Run(const std::string& argument_text) {
    system_.argument_text = argument_text;
    bool provisioned = false;
    frmSetup1 form(platform_, [&](frmSetup1&) { provisioned = true; });
    EXPECT_EQ(form.Form_Load(), kExitNormal);
    return provisioned;
  }

  std::string List() const { return ReadFileBytes(folder_ / "Bases.TXT"); }

  TempFolder folder_;
  FakeSystem system_;
  FakeUi ui_;
  Platform platform_{system_, ui_};
};

TEST_F(FormLoadCompanyList, BlankCommandLineCreatesTheListWithTheLocalEntry) {
  EXPECT_TRUE(Run(""));
  EXPECT_EQ(List(), kLocalEntry);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FormLoadCompanyList, AppendsOnlyWhenTheLocalEntryIsMissing) {
  const std::pair<std::string, std::string> cases[] = {
      {"", kLocalEntry},
      {"A,OTRA,u,1,PC01\\DIDEVUR:1433",
       std::string("A,OTRA,u,1,PC01\\DIDEVUR:1433\r\n") + kLocalEntry},
      {"A,RAZEVOVUZAZ,u,1,PC01\\DIDEVUR:1433\r\nB,OTRA,u,2,SRV:1433\r\n",
       "A,RAZEVOVUZAZ,u,1,PC01\\DIDEVUR:1433\r\nB,OTRA,u,2,SRV:1433\r\n"},
  };
  for (const auto& [before, after] : cases) {
    WriteFileBytes(folder_ / "Bases.TXT", before);
    EXPECT_TRUE(Run(""));
    EXPECT_EQ(List(), after) << before;
    EXPECT_TRUE(Run(""));
    EXPECT_EQ(List(), after) << before << ": the second run changed the list";
  }
}

TEST_F(FormLoadCompanyList, TheListOfTheWorkingFolderIsUsed) {
  std::filesystem::create_directory(folder_ / "app");
  EXPECT_TRUE(Run("ruta:" + folder_ / "app/"));
  EXPECT_EQ(ReadFileBytes(folder_ / "app/Bases.TXT"), kLocalEntry);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Bases.TXT"));

  EXPECT_TRUE(Run("@Empresa1@u@p@"));
  EXPECT_EQ(List(), kLocalEntry) << "an empty server field keeps the list step";
}

TEST_F(FormLoadCompanyList, ANamedServerSkipsTheList) {
  EXPECT_TRUE(Run("SRV@Empresa1@u@p@"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Bases.TXT"));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FormLoadCompanyList, AListThatCannotBeWrittenGoesToTheStartupHandler) {
  std::filesystem::create_directory(folder_ / "Bases.TXT");
  ui_.answers = {kIdRetry, kIdIgnore};
  EXPECT_TRUE(Run(""));
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].flags, kMbAbortRetryIgnore);
  EXPECT_NE(ui_.messages[0].text.find("Bases.TXT"), std::string::npos) << ui_.messages[0].text;
}

}  // namespace
}  // namespace completar
