// Copies that the program hands out to a folder where people and other programs look for them
// (the query tool's logs), made from files that only this run could write.
#pragma once

#include <cstdint>
#include <string>

namespace completar {

// Copies the bytes of `source` to `target`. Whatever had the target's name (a file, a symbolic
// link, a second hard link of another file, a pipe) is removed and never written through; the
// copy is a new file that others may read but not write. A copy that fails half-way is removed.
// At most `largest` bytes are copied: a source that another program filled without end does not
// fill the disk a second time. Throws std::system_error naming the file and the reason.
void PublishCopy(const std::string& source, const std::string& target, std::uintmax_t largest);

// Removes what has the published copy's name, so that nothing older passes for this run's copy.
// Nothing there is no failure. Throws std::system_error naming the file and the reason.
void RemovePublishedCopy(const std::string& target);

}  // namespace completar
