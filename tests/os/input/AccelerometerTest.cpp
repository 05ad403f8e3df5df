/*
 * Feeds samples into the shared accelerometer by hand and checks that they reach the handler
 * through the main loop. A sample is queued by inject and delivered on the next pass, and the
 * handler must still be set at that moment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/input/Accelerometer.h"
#include "tests/support/TestSupport.h"

namespace {

using os::input::AccelerationSample;
using os::input::Accelerometer;

TEST(AccelerometerTest, SamplesArriveOnTheNextPassAndOnlyWhileAHandlerIsSet) {
  vorta::test::ScopedManualClock clock;
  // The accelerometer is one object for the whole process, so settings from an earlier test could
  // otherwise show up here.
  Accelerometer::shared().reset();
  std::vector<AccelerationSample> got;
  Accelerometer::shared().setHandler([&](const AccelerationSample& s) { got.push_back(s); });
  EXPECT_TRUE(Accelerometer::shared().isActive());

  Accelerometer::shared().inject(0.5, 0.1, -1, 3.0);
  EXPECT_TRUE(got.empty());  // not inline
  os::RunLoop::main().runUntilIdle();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_DOUBLE_EQ(got[0].x, 0.5);
  EXPECT_DOUBLE_EQ(got[0].z, -1);
  EXPECT_DOUBLE_EQ(got[0].timestamp, 3.0);

  // Switched off before delivery: the sample is dropped.
  Accelerometer::shared().inject(1, 1, 1, 4.0);
  Accelerometer::shared().setHandler(nullptr);
  os::RunLoop::main().runUntilIdle();
  EXPECT_EQ(got.size(), 1u);

  Accelerometer::shared().setInterval(1 / 30.0);
  EXPECT_DOUBLE_EQ(Accelerometer::shared().interval(), 1 / 30.0);
  Accelerometer::shared().reset();
}

}  // namespace
