// The application's company list, Bases.TXT: one line per company database, with the display
// name, database, login, encoded password and server address separated by commas. The program
// only ever appends to it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace completar {

inline constexpr char kCompanyListFileName[] = "Bases.TXT";

// Appends one entry line to the list at `ArchivoBases`, creating the file when it is missing.
// Throws when the password cannot be encoded or the file cannot be written.
void AltaEmpresa(const std::string& ArchivoBases, const std::string& NombreAMostrar,
                 const std::string& NombreDB, const std::string& Usuario, const std::string& Pass,
                 const std::string& Server, const std::string& IpRemota, bool esOracle);

// The password as the list stores it: per character from the last to the first, its ANSI code
// plus the number of characters, in at least three decimal digits. Throws for more than 32767
// characters; the message does not show the text.
std::string Codifica(std::string_view Palabra);

// True when the list holds the local company database on this computer's instance. Throws when
// the file cannot be read.
bool ExisteEmpresaLocal(const std::string& path, const std::string& computer_name);

// Runs one step through start-up's error handling; false when its failure was ignored.
using StartupStepRunner = std::function<bool(const std::function<void()>&)>;

// Makes sure the list in the folder (given with its final separator) holds the local entry,
// appending it when it is missing. Each part runs as its own start-up step; `ArchivoBases`
// receives the list's path.
void RunCompanyListStep(const std::string& folder_prefix, System& system, std::string& ArchivoBases,
                        const StartupStepRunner& step);

}  // namespace completar
