#include "discovery/registry_failure.h"

#include <gtest/gtest.h>

namespace completar {
namespace {

// Whatever the code, the text names the value, the whole key and its view, and says that it is
// the Windows registry: "el registro" alone could be the run record or a tool's log.
TEST(RegistryFailureText, NamesTheKeyOfTheWindowsRegistryWhateverTheCode) {
  const RegistryKey key{"SOFTWARE\\Microsoft\\Microsoft SQL Server\\MSSQL10.DIDEVUR\\MSSQLServer",
                        RegistryView::k64Bit};
  const std::string refused =
      "No se puede escribir el valor «LoginMode» en la clave «HKEY_LOCAL_MACHINE\\SOFTWARE\\"
      "Microsoft\\Microsoft SQL Server\\MSSQL10.DIDEVUR\\MSSQLServer» (vista de 64 bits) del "
      "registro de Windows";
  struct Case {
    long status;
    std::string text;
  };
  const Case cases[] = {
      {kErrorInvalidHandle, refused + " (error 6)."},
      {kErrorAccessDenied, refused + ": acceso denegado (error 5)."},
      {kErrorRegistryIoFailed, refused +
                                   ": el registro no ha podido leer o escribir sus datos (error " +
                                   std::to_string(kErrorRegistryIoFailed) + ")."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegistryFailureText(RegistryAttempt::kWrite, "LoginMode", key, c.status), c.text);
  }
}

}  // namespace
}  // namespace completar
