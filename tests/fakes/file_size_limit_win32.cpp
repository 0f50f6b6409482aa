#include "fakes/file_size_limit.h"

namespace completar::testing {

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uintmax_t) {}

ScopedFileSizeLimit::~ScopedFileSizeLimit() = default;

}  // namespace completar::testing
