#pragma once
// The fixture of the GUI extension tests: a director under the manual clock with the platform view
// at a 640 x 960 design size on the 640 x 960 frame buffer (one point is one pixel), a 2D
// projection so touch locations convert exactly, and touches injected through the director's
// touch dispatcher as the view delivers them (GL y = 960 - view y).
#include <map>
#include <string>
#include <vector>

#include "extensions/GUI/control/Scale9Sprite.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Set.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tests/tessera/frame/FrameTestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

// Sizes have no equality of their own.
#define EXPECT_SIZE_EQ(size, w, h)          \
    do {                                    \
        const tessera::Size size_ = (size); \
        EXPECT_FLOAT_EQ(size_.width, (w));  \
        EXPECT_FLOAT_EQ(size_.height, (h)); \
    } while (0)

namespace gui_test {

// A nine-slice background of one colour.
inline tessera::extension::Scale9Sprite* solidBackground(sprite_test::Rgba color) {
    return tessera::extension::Scale9Sprite::createWithSpriteFrame(
        tessera::SpriteFrame::createWithTexture(sprite_test::solidTexture(30, 30, color), tessera::Rect(0, 0, 30, 30)));
}

class GuiFixture : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        if (!frametest::mainView()) GTEST_SKIP() << "no GL";
        tessera::EGLView* view = tessera::EGLView::getInstance();
        view->setScreenFrameSize(640, 960);
        view->setDesignResolutionSize(640, 960, tessera::DesignScalePolicy::Cover);
        director->setProjection(tessera::Director::kProjection2D);
        // Making the view binds its own frame buffer; the frames are read back from the test's.
        gl().bind();
    }
    void TearDown() override {
        touches.clear();
        SpriteFixture::TearDown();
    }

    // The touch of the given finger, made on first use.
    tessera::Touch* finger(int id) {
        auto& touch = touches[id];
        if (!touch) touch = tessera::adoptRetained(new tessera::Touch());
        return touch;
    }
    // Finger `id` at GL (x, y) in the given phase.
    void touchAt(void (tessera::TouchDispatcher::*phase)(tessera::Set*, void*), float x, float y, int id = 0) {
        tessera::Touch* touch = finger(id);
        touch->setTouchInfo(id, x, 960 - y);
        tessera::Set* set = tessera::Set::create();
        set->addObject(touch);
        (director->getTouchDispatcher()->*phase)(set, nullptr);
    }
    void began(float x, float y, int id = 0) { touchAt(&tessera::TouchDispatcher::touchesBegan, x, y, id); }
    void moved(float x, float y, int id = 0) { touchAt(&tessera::TouchDispatcher::touchesMoved, x, y, id); }
    void ended(float x, float y, int id = 0) {
        touchAt(&tessera::TouchDispatcher::touchesEnded, x, y, id);
        touches.erase(id);
    }
    void cancelled(float x, float y, int id = 0) {
        touchAt(&tessera::TouchDispatcher::touchesCancelled, x, y, id);
        touches.erase(id);
    }

    // A running scene holding `child`, after one frame.
    tessera::Scene* runScene(tessera::Node* child) {
        tessera::Scene* scene = tessera::Scene::create();
        scene->addChild(child);
        director->runWithScene(scene);
        frame();
        return scene;
    }

    std::map<int, tessera::Retained<tessera::Touch>> touches;
};

}  // namespace gui_test
