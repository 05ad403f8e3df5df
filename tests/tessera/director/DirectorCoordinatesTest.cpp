// Screen and GL points when the director has no view yet (a touch read before the view is set).
#include <gtest/gtest.h>

#include "tessera/base/Retained.h"
#include "tessera/input/Touch.h"
#include "tests/support/engine/DirectorTest.h"

using namespace tessera;

namespace {

using DirectorWithoutViewTest = vorta::test::DirectorTest;

TEST_F(DirectorWithoutViewTest, PointsComeBackUnchangedAndTouchesReadThem) {
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->convertToGL(Point(12, 340)), Point(12, 340));
    EXPECT_EQ(director->convertToUI(Point(12, 340)), Point(12, 340));

    Retained<Touch> touch = adoptRetained(new Touch());
    touch->setTouchInfo(0, 100, 200);
    touch->setTouchInfo(0, 110, 190);
    EXPECT_EQ(touch->getLocation(), Point(110, 190));
    EXPECT_EQ(touch->getPreviousLocation(), Point(100, 200));
    EXPECT_EQ(touch->getStartLocation(), Point(100, 200));
    EXPECT_EQ(touch->getDelta(), Point(10, -10));
}

}  // namespace
