#include "startup/startup_arguments.h"

#include <gtest/gtest.h>

namespace completar {
namespace {

TEST(SplitQuietSwitch, OnlyTheFirstWordFollowedByABlankOrNothing) {
  const struct {
    const char* text;
    bool quiet;
    const char* rest;
  } cases[] = {
      {"/quiet", true, ""},
      {"--quiet", true, ""},
      {"/QUIET   Ruta:D:\\App", true, "Ruta:D:\\App"},
      {"--quiet srv@db@usr@pw@", true, "srv@db@usr@pw@"},
      {"/quiet  @db@u@p@", true, "@db@u@p@"},
      {"/quietly", false, "/quietly"},
      {"/quiet@db@u@p@", false, "/quiet@db@u@p@"},
      {" /quiet", false, " /quiet"},
      {"srv@db@usr@pw@ /quiet", false, "srv@db@usr@pw@ /quiet"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    const ArgumentText text = SplitQuietSwitch(c.text);
    EXPECT_EQ(text.quiet, c.quiet) << c.text;
    EXPECT_EQ(text.rest, c.rest) << c.text;
  }
}

TEST(DescribeCommandLine, ShowsTheFormAndValuesButNeverThePassword) {
  const struct {
    const char* text;
    const char* description;
  } cases[] = {
      {"", "vacía"},
      {"/quiet", "desatendida, vacía"},
      {"Ruta:D:\\App", "Ruta: \"D:\\App\""},
      {"srv@Empresa@usr@ventas@x@ventas",
       "campos (6), servidor \"srv\", base \"Empresa\", "
       "usuario \"usr\", clave oculta"},
      {"srv@Empresa", "campos (2), servidor \"srv\", base \"Empresa\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DescribeCommandLine(SplitQuietSwitch(c.text)), c.description) << c.text;
  }
}

}  // namespace
}  // namespace completar
