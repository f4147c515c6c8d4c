// Refuses a build whose arithmetic on doubles is carried out in a wider type.
#pragma once

#include <cfloat>

// x87 arithmetic keeps 80 bits and rounds twice, so its cents would differ from every other
// build's; on 32-bit x86, build with -msse2 -mfpmath=sse, as this project's CMake files do.
static_assert(FLT_EVAL_METHOD == 0,
              "double arithmetic must be carried out in double: on 32-bit x86, build with "
              "-msse2 -mfpmath=sse");
