// Copies a stored script into the program's folder with a first line put in front (the line that
// selects the database), cleaning the copy of the byte pair that a UTF-16 byte-order mark leaves
// in an 8-bit text.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace completar {

// The copy is `output_name` in the program's folder, named by InProgramFolder. In the source, CR and CR LF end a line, a lone LF does not, and a last line
// without an end is a line too; every line of the copy ends with CR LF, and "ÿþ" is removed
// from every line whatever its letter case. The copy streams: memory does not grow with the
// file, and the status window is given its pending messages every few tens of milliseconds.
//
// Never throws: a failure shows a message box titled "Error" and removes the copy, also one of
// that name left from an earlier run, so that no stale copy is ever run in its place. Returns
// the failure's description, or nothing when the copy was made.
std::optional<std::string> AddLineToFile(Ui& ui, const std::string& program_folder,
                                         const std::string& source_path,
                                         const std::string& first_line,
                                         const std::string& output_name);

}  // namespace completar
