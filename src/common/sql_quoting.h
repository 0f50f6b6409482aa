// Putting outside values into SQL scripts so that they stay values: each place in a script where
// a value goes has its own quoting, and values that no quoting can make safe are refused.
#pragma once

#include <string>
#include <string_view>

namespace completar {

// The inside of a string literal '...': apostrophes doubled.
std::string QuoteStringLiteral(std::string_view value);

// The inside of a bracketed identifier [...]: "]" doubled.
std::string QuoteBracketedIdentifier(std::string_view value);

// An identifier written without delimiters of its own in the script: a regular identifier as it
// is, anything else (blanks, punctuation, a leading digit, a reserved word) in brackets.
std::string BareIdentifier(std::string_view name);

// Throws for a value that no quoting keeps in its place: a control character breaks the line
// structure that the query tool reads, a character outside the ANSI code page cannot be written
// into the script at all, and the query tool replaces "$(" ... ")" by one of its variables even
// inside quotes. `what` names the value in the message; the value itself never
// appears there (it may be a password).
void CheckScriptValue(std::string_view value, std::string_view what);

// As CheckScriptValue, and throws also for a character that a file name cannot hold: the
// database's files are named after it.
void CheckDatabaseFileName(std::string_view name);

// The first line of a script copy that selects the database.
std::string UseLine(std::string_view database);

}  // namespace completar
