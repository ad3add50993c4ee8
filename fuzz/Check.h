#pragma once

#include <cstdio>
#include <cstdlib>

// An invariant of the code under test. A violation aborts, so that libFuzzer
// reports it like a crash and keeps the input.
#define VX_CHECK(condition)                                                                                  \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "invariant violated at %s:%d: %s\n", __FILE__, __LINE__, #condition);       \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)
