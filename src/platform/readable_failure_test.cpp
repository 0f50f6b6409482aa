#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>

#include "base/utf8_path.h"
#include "fakes/temp_folder.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace completar {
namespace {

using testing::TempFolder;
using testing::WriteFileBytes;
namespace fs = std::filesystem;

// What the failure that `fails` throws reads as, and the library's own text of it.
struct Caught {
  std::string readable, library;
};

Caught Catch(const std::function<void()>& fails) {
  try {
    fails();
  } catch (const std::exception& e) {
    return {ReadableFailure(e), e.what()};
  }
  ADD_FAILURE() << "nothing was thrown";
  return {};
}

// Real failures of std::filesystem: the program's sentence names the path and keeps the code,
// and none of the library's text (English, "filesystem error: cannot ...") gets through.
TEST(ReadableFailure, FilesystemFailuresSayWhyInTheProgramsWords) {
  TempFolder folder;
  WriteFileBytes(folder / "archivo", "");
  struct Case {
    std::function<void()> fails;
    std::string text;  // the sentence up to its code
  };
  const std::string under_file = folder / "archivo" + kPathSeparator + "sub";
  const Case cases[] = {
      {[&] { static_cast<void>(fs::file_size(PathFromUtf8(folder / "falta.Log"))); },
       "No se encuentra el archivo «" + (folder / "falta.Log") + "» (error "},
      {[&] { fs::create_directory(PathFromUtf8(under_file)); },
       "No se encuentra la ruta de acceso «" + under_file + "» (error "},
  };
  for (const Case& c : cases) {
    const Caught caught = Catch(c.fails);
    EXPECT_EQ(caught.readable.rfind(c.text, 0), 0u) << caught.readable;
    EXPECT_TRUE(caught.readable.ends_with(").")) << caught.readable;
    EXPECT_EQ(caught.readable.find("filesystem"), std::string::npos) << caught.readable;
    EXPECT_NE(caught.readable, caught.library);
  }
}

TEST(ReadableFailure, OtherLibraryFailuresAreSpanishAndTheProgramsOwnPassAsTheyAre) {
  struct Case {
    std::function<void()> fails;
    std::string readable;
  };
  const Case cases[] = {
      {[] { throw std::system_error(std::make_error_code(std::errc::io_error), "read"); },
       "No se puede completar la operación: error de entrada/salida en el dispositivo "
       "(error " +
           std::to_string(EIO) + ")."},
      {[] { throw std::bad_alloc(); }, "No hay memoria suficiente para completar la operación."},
      {[] { throw OsError("leer el archivo", "/x/a.Log", RuntimeError(EACCES)); },
       "Acceso denegado a «/x/a.Log» (error " + std::to_string(EACCES) + ")."},
      {[] { throw std::runtime_error("No se ha creado la carpeta privada."); },
       "No se ha creado la carpeta privada."},
  };
  for (const Case& c : cases) EXPECT_EQ(Catch(c.fails).readable, c.readable);
}

// The system's description of an errno value never reaches a sentence: it is English in the C
// locale, and on Windows in whatever language the C runtime speaks.
TEST(ReadableFailure, NoErrnoValueBringsTheSystemsDescription) {
  for (int error = 1; error < 134; ++error) {
    const std::string description = std::generic_category().message(error);
    const std::string text = OsError("leer el archivo", "a.Log", RuntimeError(error)).what();
    EXPECT_EQ(text.find(description), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("(error " + std::to_string(error) + ").")) << text;
  }
}

}  // namespace
}  // namespace completar
