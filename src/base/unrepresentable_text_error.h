// The error of a conversion that meets a character the target encoding cannot hold.
#pragma once

#include <stdexcept>

namespace completar {

// The message says which encoding, never the text.
class UnrepresentableTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace completar
