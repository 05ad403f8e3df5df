#pragma once
// A fresh director under the manual clock with a headless GL frame buffer bound; frame() runs one
// display-link pass and pixelNear() checks what was drawn (a failure writes the frame as PNG). The
// director is purged when the test ends, so the next test starts with a new one.
#include "tessera/director/Director.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestSupport.h"

namespace vorta::test {

class DirectorTest : public HeadlessGLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One display-link pass, a frame's time after the previous one.
    void frame(double seconds = 1.0 / 60);
    ::testing::AssertionResult pixelNear(int x, int y, Rgba expected, int tolerance = 2) {
        return vorta::test::pixelNear(gl(), x, y, expected, tolerance);
    }

    ScopedManualClock clock;
    tessera::Director* director = nullptr;
};

}  // namespace vorta::test
