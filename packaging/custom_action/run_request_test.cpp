#include "run_request.h"

#include <gtest/gtest.h>

namespace completar_package {
namespace {

TEST(CustomActionArgumentsTest, MakesTheProgramsFormsFromTheProperties) {
  struct Case {
    RunProperties properties;
    const wchar_t* text;
  };
  const Case cases[] = {
      {{L"", L"", L"", L"", L""}, L"/quiet"},
      {{L"C:\\Datos de Gestión\\Año 2026", L"", L"", L"", L""},
       L"/quiet Ruta:C:\\Datos de Gestión\\Año 2026"},
      {{L"", L"srv01", L"Empresa1", L"usr", L"p w&x"}, L"/quiet srv01@Empresa1@usr@p w&x@"},
      {{L"", L"", L"", L"", L"solo"}, L"/quiet @@@solo@"},  // the program reports the empty ones
  };
  for (const Case& c : cases) {
    std::wstring error = L"left over";
    EXPECT_EQ(ArgumentText(c.properties, error), c.text);
    EXPECT_EQ(error, L"");
  }
}

TEST(CustomActionArgumentsTest, RefusesWhatWouldChangeTheForm) {
  const RunProperties refused[] = {
      {L"C:\\", L"srv01", L"", L"", L""},                // both forms
      {L"", L"srv01", L"Empresa1", L"usr", L"a@b"},      // an @ splits a field
      {L"", L"srv01", L"RUTA:C:\\x", L"usr", L"clave"},  // the path form, whatever the case
  };
  for (const RunProperties& properties : refused) {
    std::wstring error;
    EXPECT_EQ(ArgumentText(properties, error), L"");
    EXPECT_NE(error, L"");
    EXPECT_EQ(error.find(L"a@b"), std::wstring::npos) << "the value is not repeated";
  }
}

TEST(CustomActionDataTest, ActionDataKeepsEveryCharacter) {
  const RunRequest request{L"C:\\Program Files\\ci\\completar-instalacion.exe",
                           L"/quiet s@d@u@12:3;x:\"4@", true};
  const auto decoded = DecodeRequest(EncodeRequest(request));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->program, request.program);
  EXPECT_EQ(decoded->argument_text, request.argument_text);
  EXPECT_TRUE(decoded->fail_on_warning);
}

TEST(CustomActionDataTest, BrokenActionDataIsRefused) {
  for (const wchar_t* data : {L"", L"3:abc", L"3:abc6:/quiet1:2", L"9:abc6:/quiet1:0",
                              L"3:abc6:/quiet1:01:x", L"x:abc6:/quiet1:0", L"0:6:/quiet1:0"}) {
    EXPECT_FALSE(DecodeRequest(data).has_value()) << data;
  }
}

TEST(CustomActionCommandLineTest, QuotesTheProgramAndKeepsTheArgumentText) {
  EXPECT_EQ(CommandLine({L"C:\\A B\\p.exe", L"/quiet Ruta:C:\\x y", false}),
            L"\"C:\\A B\\p.exe\" /quiet Ruta:C:\\x y");
  EXPECT_EQ(CommandLine({L"C:\\A\" x.exe", L"/quiet", false}), L"");
}

TEST(CustomActionRecordTest, TakesTheLinesOfTheRunWithoutByteOrderMarkOrLineEnds) {
  const std::vector<std::wstring> expected = {L"== 2026 línea", L"  paso fallido: x",
                                              L"== fin, estado de salida 2"};
  EXPECT_EQ(RecordLines("\xEF\xBB\xBF== 2026 l\xC3\xADnea\r\n  paso fallido: x\r\n\r\n"
                        "== fin, estado de salida 2\n"),
            expected);
  EXPECT_EQ(RecordLines("== 2026 l\xC3\xADnea\n  paso fallido: x\n== fin, estado de salida 2"),
            expected);
  EXPECT_EQ(RecordLines("bad \xFF byte\n"), std::vector<std::wstring>{L"bad \xFFFD byte"});
}

}  // namespace
}  // namespace completar_package
