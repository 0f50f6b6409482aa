// The folder in which a fuzz target keeps the files it reads and writes: one per process,
// removed when the fuzzer ends normally.
#pragma once

#include "tests/fakes/temp_folder.h"

inline const completar::testing::TempFolder& ScratchFolder() {
  static const completar::testing::TempFolder folder;
  return folder;
}
