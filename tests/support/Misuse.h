#pragma once
// Tests of programmer errors: the statement must stop the program with the
// assert's reason. Asserts are compiled only in debug and sanitize builds, so
// in a release build such a test does not compile its statement and reports
// itself skipped.
#include "engine/core/Assert.h"

#include <gtest/gtest.h>

#if BM_ASSERTS_ON
// The engine runs worker threads; a fresh process is the safe way to die.
#define EXPECT_MISUSE(statement, why)                                                                                  \
    do {                                                                                                               \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                                \
        EXPECT_DEATH(statement, "programmer error: .*" why);                                                           \
    } while (false)
#else
#define EXPECT_MISUSE(statement, why) GTEST_SKIP() << "asserts are off in this build"
#endif
