#pragma once
// For what a process does once (the first facade, values read at first use, a kit released for
// good): `body` runs in a process of its own, the test executable started again for this test
// alone (GoogleTest's "threadsafe" death-test style), which runs the test's set-up and its lines
// up to here and then `body`. Run whole, the cases before it have done that once already, and
// the cases after it must not meet what it did. What fails in `body` fails the test, with the
// child's output.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace vorta::test {

template <typename Body>
void inProcessOfItsOwn(Body&& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::fflush(nullptr);
        // Without the exit handlers: the fixture's tear-down never ran in this process.
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace vorta::test
