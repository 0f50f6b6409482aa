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
      {"leer el archivo", "/x/a.Log", FailureReason::kDeviceError, "", 5,
       "No se puede leer el archivo «/x/a.Log»: error de entrada/salida en el dispositivo "
       "(error 5)."},
      {"borrar la carpeta", "C:\\T", FailureReason::kFolderNotEmpty, "", 145,
       "La carpeta «C:\\T» no está vacía (error 145)."},
      // Other reasons: the program's own words where it has some, without a final full stop;
      // otherwise the code alone tells them apart.
      {"crear el archivo", "D:\\a.sql", FailureReason::kOther, "El dispositivo no está listo.", 21,
       "No se puede crear el archivo «D:\\a.sql»: El dispositivo no está listo (error 21)."},
      {"crear el archivo", "/x/a.sql", FailureReason::kOther, "", 18,
       "No se puede crear el archivo «/x/a.sql» (error 18)."},
      // Without a file the sentence cannot name one: the reason follows what was attempted.
      {"esperar", "", FailureReason::kAccessDenied, "", 5,
       "No se puede esperar: acceso denegado (error 5)."},
      {"escribir", "", FailureReason::kDiskFull, "", 112,
       "No se puede escribir: no hay espacio suficiente en el disco (error 112)."},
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
  EXPECT_EQ(ReasonOfErrno(EIO, "x"), FailureReason::kDeviceError);
  EXPECT_EQ(ReasonOfErrno(EXDEV, "x"), FailureReason::kOther);
}

}  // namespace
}  // namespace completar
