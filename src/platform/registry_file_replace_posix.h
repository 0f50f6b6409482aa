// Writing the registry file back: the new bytes go to a temporary file created exclusively
// beside it, under a fresh name, which takes the old file's owner and mode and is then renamed
// over it. Readers see the old file or the new one, never a part of either.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace completar {

// The registry file is a symbolic link. It is not written through: whoever could plant the link
// would choose what the program, run as an administrator, rewrites. $COMPLETAR_REGISTRY names a
// registry file kept elsewhere.
class RegistryFileIsALink : public std::runtime_error {
 public:
  explicit RegistryFileIsALink(const std::string& path);
};

// Throws RegistryFileIsALink, or std::system_error that says what failed on which path: the old
// file is then whole and no temporary file is left. Only a regular file is replaced; a missing
// one is created with mode 0644. Nothing but the temporary file it created has its owner or mode
// set.
void ReplaceRegistryFile(const std::string& path, std::string_view bytes);

// For an interrupted run, from any thread, right before the process ends: removes the temporary
// file of a replace in progress. From then on no replace goes on or starts.
void RemoveUnfinishedRegistryFile() noexcept;

// For the start of a run: removes the temporary files that earlier runs of this account left
// beside the registry file at `path` (a run killed during a replace), those that no running
// process holds.
void RemoveAbandonedRegistryFiles(const std::string& path) noexcept;

}  // namespace completar
