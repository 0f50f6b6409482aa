#include "common/paths.h"

#include "base/text.h"
#include "platform/platform.h"

namespace completar {

std::string WithFinalSeparator(std::string_view folder) {
  std::string result(folder);
  if (!EndsWith(result, kPathSeparator)) result += kPathSeparator;
  return result;
}

}  // namespace completar
