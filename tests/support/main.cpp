// The main of every GoogleTest executable: the calling thread is the main thread of the run loop.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
  os::RunLoop::main().bindToCurrentThread();
  // A device root of the executable's own, beneath every other layer: a case that reaches the
  // app's folders without a home of its own (ScopedAppHome) reads and writes there, never in the
  // developer's ~/.vorta. It goes with the process.
  vorta::test::TempDir deviceRoot;
  os::Settings::instance().set("paths.deviceRoot", deviceRoot.path(), os::Settings::Layer::Defaults);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
