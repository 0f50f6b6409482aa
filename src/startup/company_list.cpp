#include "startup/company_list.h"

#include <stdexcept>
#include <vector>

#include "base/text.h"
#include "common/ansi_text_file.h"
#include "common/bas_common.h"
#include "discovery/sql_instalado.h"
#include "platform/platform.h"

namespace completar {

namespace {

constexpr char kPortSuffix[] = ":1433";
constexpr std::size_t kMaxPasswordLength = 32767;
constexpr std::size_t kEntryFieldCount = 5;

void AppendLocalEntry(const std::string& path, System& system) {
  AltaEmpresa(path, "SU EMPRESA", kLocalDatabase, kLocalDatabase, kLocalDatabase,
              LocalServer(LocalMachineName(system)), "", false);
}

bool IsLocalEntry(const std::string& line, const std::string& local_server) {
  const auto fields = SplitIgnoreCase(line, ",");
  if (fields.size() < kEntryFieldCount) return false;
  const std::string server = ReplaceIgnoreCase(Trim(fields[4]), kPortSuffix, "");
  return EqualsIgnoreCase(Trim(fields[1]), kLocalDatabase) &&
         EqualsIgnoreCase(server, local_server);
}

}  // namespace

void AltaEmpresa(const std::string& list_path, const std::string& display_name,
                 const std::string& database, const std::string& login, const std::string& password,
                 const std::string& server, const std::string& remote_address, bool is_oracle) {
  const std::string port =
      remote_address.empty() ? kPortSuffix : "/" + remote_address + kPortSuffix;
  const std::string server_field = is_oracle ? "#" + server : server;
  const std::string line = Trim(display_name) + "," + Trim(database) + "," + Trim(login) + "," +
                           Trim(Codifica(password)) + "," + Trim(server_field) + port;
  AnsiTextWriter list(list_path, WriteMode::kAppend);
  list.WriteLine(line);
  list.Close();
}

std::string Codifica(std::string_view text) {
  const std::string ansi = Utf8ToAnsi(text);
  if (ansi.size() > kMaxPasswordLength) {
    throw std::length_error("La clave que se ha de codificar tiene más de 32767 caracteres.");
  }
  std::string result;
  for (auto it = ansi.rbegin(); it != ansi.rend(); ++it) {
    const std::string group = std::to_string(static_cast<unsigned char>(*it) + ansi.size());
    if (group.size() < 3) result.append(3 - group.size(), '0');
    result += group;
  }
  return result;
}

bool ExisteEmpresaLocal(const std::string& path, const std::string& computer_name) {
  const std::string local_server = LocalServer(computer_name);
  bool found = false;
  AnsiLineReader list(path);
  // Every line is read, also after a match, so that a read failure anywhere is reported.
  for (std::string line; list.ReadLine(line);) {
    if (IsLocalEntry(line, local_server)) found = true;
  }
  return found;
}

void RunCompanyListStep(const std::string& folder_prefix, System& system, std::string& list_path,
                        const StartupStepRunner& step) {
  const std::string path = folder_prefix + kCompanyListFileName;
  list_path = path;
  if (!FileIsPresent(path)) {
    step([&] { AppendLocalEntry(path, system); });
    return;
  }
  bool found = false;
  step([&] { found = ExisteEmpresaLocal(path, LocalMachineName(system)); });
  if (!found) step([&] { AppendLocalEntry(path, system); });
}

}  // namespace completar
