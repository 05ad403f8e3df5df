// The main of every GoogleTest executable: the calling thread is the main thread of the run loop.
#include <gtest/gtest.h>

#include "os/foundation/RunLoop.h"

int main(int argc, char** argv) {
  os::RunLoop::main().bindToCurrentThread();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
