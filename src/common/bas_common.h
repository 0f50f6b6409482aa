// Services that the windows and start-up share: string table, form font, message box, file test
// and machine name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace completar {

// The text of a string-table entry. Throws when the table does not hold the number.
std::string GetResText(std::int16_t id);

// Gives the status window and its label the font that the string table names, falling back
// from the first choice to the second and third when a face is not installed. Never throws.
void ApplyFormFont(Ui& ui);

// The flags of start-up's error message, 53: in Windows numbers Retry and Cancel with the warning
// icon, which ShowMessage shows as Abort, Retry and Ignore without an icon.
inline constexpr MessageBoxStyle kAbortRetryIgnoreNoIcon =
    MessageBoxStyle::kRetryCancel | MessageBoxStyle::kIconWarning;

// A modal message box; kAbortRetryIgnoreNoIcon is shown as Abort, Retry and Ignore without an
// icon. The pointer shape is the default one while the box is up and is put back afterwards.
MessageBoxAnswer ShowMessage(Ui& ui, const std::string& text, MessageBoxStyle flags,
                             const std::string& title);

// True when the file can be opened for reading. Surrounding blanks and quotes and one final
// separator are ignored; a folder is not a file. Never throws.
bool FileIsPresent(const std::string& path);

// The name under which the local server instance is reached.
std::string LocalMachineName(System& system);

}  // namespace completar
