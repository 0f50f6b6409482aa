#include "base/failure_text.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::TempFolder;
using testing::WriteFileBytes;

TEST(FailureText, SaysWhatFailedOnWhichFileAndKeepsTheCode) {
  struct Case {
    std::string_view attempt, path;
    FailureReason reason;
    std::string_view description;
    long code;
    std::string_view text;
  };
  const Case cases[] = {
      {"leer el archivo", "C:\\No Existe\\Bases.TXT", FailureReason::kPathNotFound, "", 3,
       "No se encuentra la ruta de acceso «C:\\No Existe\\Bases.TXT» (error 3)."},
      {"crear el archivo", "C:\\A\\RegSQL.BAT", FailureReason::kAccessDenied, "", 5,
       "Acceso denegado a «C:\\A\\RegSQL.BAT» (error 5)."},
      {"escribir en el archivo", "/x/Bases.TXT", FailureReason::kDiskFull, "", 28,
       "No hay espacio suficiente en el disco para escribir en el archivo «/x/Bases.TXT» "
       "(error 28)."},
      // Other reasons: the system's own words, without their final full stop.
      {"crear el archivo", "D:\\a.sql", FailureReason::kOther, "El dispositivo no está listo.", 21,
       "No se puede crear el archivo «D:\\a.sql»: El dispositivo no está listo (error 21)."},
      // Without a file the sentence cannot name one, whatever the reason.
      {"esperar", "", FailureReason::kAccessDenied, "Acceso denegado.", 5,
       "No se puede esperar: Acceso denegado (error 5)."},
      // A refusal of the program's own has no system code.
      {"leer el archivo", "/dev/zero", FailureReason::kNotRegularFile, "", 0,
       "«/dev/zero» no es un archivo normal."},
      {"ejecutar", "C:\\a%b.BAT", FailureReason::kOther, "", 0,
       "No se puede ejecutar «C:\\a%b.BAT»."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureText(c.attempt, c.path, c.reason, c.description, c.code), c.text);
  }
}

TEST(FailureText, ARefusalNamesThePathAndKeepsItsCodeOutOfTheText) {
  const ReadableSystemError refused =
      RefusedPath("C:\\A B\\RegSQL.BAT", "pertenece a otra cuenta", std::errc::permission_denied);
  EXPECT_STREQ(refused.what(), "«C:\\A B\\RegSQL.BAT» pertenece a otra cuenta.");
  EXPECT_EQ(refused.code(), std::errc::permission_denied);
  EXPECT_EQ(RefusedPath("/dev/zero", "no es un archivo normal").code(),
            std::errc::invalid_argument);
}

TEST(FailureText, ErrnoTellsAMissingFileFromAMissingFolder) {
  TempFolder folder;
  WriteFileBytes(folder / "file", "");
  EXPECT_EQ(ReasonOfErrno(ENOENT, folder / "Bases.TXT"), FailureReason::kFileNotFound);
  EXPECT_EQ(ReasonOfErrno(ENOENT, folder / "missing/Bases.TXT"), FailureReason::kPathNotFound);
  EXPECT_EQ(ReasonOfErrno(ENOENT, folder / "file/Bases.TXT"), FailureReason::kPathNotFound);
  EXPECT_EQ(ReasonOfErrno(ENOENT, "Bases.TXT"), FailureReason::kFileNotFound);
  EXPECT_EQ(ReasonOfErrno(EACCES, "x"), FailureReason::kAccessDenied);
  EXPECT_EQ(ReasonOfErrno(EIO, "x"), FailureReason::kOther);
}

}  // namespace
}  // namespace completar
