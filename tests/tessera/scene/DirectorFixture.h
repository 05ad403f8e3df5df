#pragma once
// A fresh director under the manual clock with a headless GL context current; the director is
// purged when the test ends, so the next test starts with a new one.
#include "tessera/base/PoolManager.h"
#include "tessera/director/Director.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/scene/SceneTestSupport.h"

namespace scene_test {

class DirectorFixture : public vorta::test::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        director = tessera::Director::getInstance();
    }
    void TearDown() override {
        tessera::Director* current = tessera::Director::getInstance();
        current->end();
        current->mainLoop();
        HeadlessGLTest::TearDown();
    }

    // One display-link pass, a frame's time after the previous one.
    void frame(double seconds = 1.0 / 60) {
        clock.clock().advance(seconds);
        tessera::Director::getInstance()->mainLoop();
    }

    vorta::test::ScopedManualClock clock;
    tessera::Director* director = nullptr;
    Log log;
};

}  // namespace scene_test
