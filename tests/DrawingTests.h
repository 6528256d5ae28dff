// Tests that draw need a GL driver and the UI font. Where neither can be had,
// TRIMORPH_SKIP_GL_TESTS=1 skips them; without it a missing driver or font
// is a failure, so a broken setup cannot pass for a green run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace trimorph::testing {

inline bool drawingTestsSkipped() {
  const char* v = std::getenv("TRIMORPH_SKIP_GL_TESTS");
  return v && v[0] == '1' && v[1] == '\0';
}

}  // namespace trimorph::testing

// In a SetUp or a test body: skips when asked to, else fails, when `ready` is false.
#define TRIMORPH_REQUIRE_DRAWING(ready, what)                                                   \
  do {                                                                                          \
    if (!(ready)) {                                                                             \
      if (::trimorph::testing::drawingTestsSkipped()) GTEST_SKIP() << (what);                   \
      FAIL() << (what) << " (set TRIMORPH_SKIP_GL_TESTS=1 to skip the tests that draw)";        \
    }                                                                                           \
  } while (false)
