#include "platform/platform.h"

namespace completar {

ReadableSystemError OsError(std::string_view attempt, std::string_view path, std::error_code code) {
  const FailureReason reason = ReasonOfErrno(code.value(), path);
  return ReadableSystemError(code,
                             FailureText(attempt, path, reason, code.message(), code.value()));
}

}  // namespace completar
