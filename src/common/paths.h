// How a folder and a file name are joined, the same way everywhere: the program's folder, the
// working folder, the tools folder and the folders that RegSQL.BAT names.
#pragma once

#include <string>
#include <string_view>

namespace completar {

// The text without one pair of double quotes around it: launchers and the registry quote a
// folder that holds blanks. A text of one double quote is left as it is.
std::string_view WithoutEnclosingQuotes(std::string_view text);

// A folder as file names are appended to it: followed by the path separator unless it ends with
// one. A blank folder stays as it is, so that names appended to it stay relative to the current
// folder instead of going to the root.
std::string FolderPrefix(std::string_view folder);

// A file in the program's folder as the application has always named one there: the folder, a
// separator and the name; the separator is there also after a drive root's own, which Windows
// reads as one.
std::string InProgramFolder(std::string_view program_folder, std::string_view name);

}  // namespace completar
