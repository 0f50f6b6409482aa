// What a query-tool log says about its run. The query tool writes the server's messages and its
// own errors into the log that -o names; the program reads it back to tell a good run from a
// failed one.
#pragma once

#include <string>
#include <string_view>

namespace completar {

struct LogVerdict {
  enum class Kind {
    kGood,        // the log holds no error
    kError,       // the log reports an error: `error` is the first one
    kMissing,     // no log: the run did not happen or ended before writing it
    kUnreadable,  // the log is there but cannot be read: `error` says why
  };
  Kind kind = Kind::kGood;
  std::string error;
};

// An error is
// - a server message of severity 11 or more: a header line "Msg N, Level L, State S, ..."
//   (Spanish clients: "Mens. N, Nivel L, Estado S, ..."; the client's own "HResult 0x..., Level
//   L, State S" too) followed by its text on the next line; the error is both lines;
// - a line of the query tool itself that begins "Sqlcmd: Error:" or reports an argument such as
//   a missing input file ("Sqlcmd: '<file>': Invalid filename.").
// The log is text in the ANSI code page, or UTF-16 LE when it starts with its byte-order mark.
LogVerdict JudgeQueryToolLog(const std::string& path);

// The same rules over what the query tool wrote elsewhere (its console output), as UTF-8 text:
// kGood or kError.
LogVerdict JudgeQueryToolOutput(std::string_view utf8_text);

// The severity of a server message header line, or -1 when the line is not one.
int ServerMessageSeverity(std::string_view line);

}  // namespace completar
