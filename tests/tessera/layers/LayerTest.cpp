#include <gtest/gtest.h>

#include "tessera/base/Array.h"
#include "tessera/director/Director.h"
#include "tessera/input/KeyboardDispatcher.h"
#include "tessera/input/KeypadDispatcher.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/input/TouchHandler.h"
#include "tessera/layers/LayerColor.h"
#include "tessera/layers/LayerGradient.h"
#include "tessera/layers/LayerMultiplex.h"
#include "tessera/scene/Scene.h"
#include "tests/tessera/scene/DirectorFixture.h"

namespace {

using namespace tessera;

class LayerTest : public scene_test::DirectorFixture {
protected:
    Scene* runScene(Node* child) {
        Scene* scene = Scene::create();
        scene->addChild(child);
        director->runWithScene(scene);
        frame();
        return scene;
    }
};

TEST_F(LayerTest, TouchRegistrationFollowsRunningStateAndPriority) {
    Layer* layer = Layer::create();
    layer->setTouchMode(TouchMode::OneByOne);
    layer->setTouchEnabled(true);
    layer->setTouchPriority(-10);
    TouchDispatcher* touches = director->getTouchDispatcher();
    EXPECT_EQ(touches->handlerForDelegate(layer), nullptr);  // not running: stored only
    runScene(layer);
    ASSERT_NE(touches->handlerForDelegate(layer), nullptr);
    EXPECT_EQ(touches->handlerForDelegate(layer)->getPriority(), -10);
    layer->setTouchPriority(5);
    EXPECT_EQ(touches->handlerForDelegate(layer)->getPriority(), 5);
    layer->setTouchMode(TouchMode::AllAtOnce);
    EXPECT_EQ(touches->getTargetedHandlers()->count(), 0u);
    ASSERT_NE(touches->handlerForDelegate(layer), nullptr);
    EXPECT_EQ(touches->handlerForDelegate(layer)->getPriority(), 0);
    layer->setTouchEnabled(false);
    EXPECT_EQ(touches->handlerForDelegate(layer), nullptr);
    EXPECT_TRUE(layer->ccTouchBegan(nullptr, nullptr));  // native layers claim
}

TEST_F(LayerTest, KeypadAndKeyboardSwitches) {
    Layer* a = Layer::create();
    Layer* b = Layer::create();
    a->setKeypadEnabled(true);
    EXPECT_EQ(director->getKeypadDispatcher()->getDelegates()->count(), 0u);
    runScene(a);
    EXPECT_EQ(director->getKeypadDispatcher()->getDelegates()->count(), 1u);
    a->setKeyboardEnabled(true);
    EXPECT_TRUE(static_cast<bool>(director->getKeyboardDispatcher()->getKeyPressDelegate()));
    b->setKeyboardEnabled(true);
    b->setKeyboardEnabled(false);
    EXPECT_FALSE(static_cast<bool>(director->getKeyboardDispatcher()->getKeyPressDelegate()));
}

TEST_F(LayerTest, RGBACascadeUnderParent) {
    LayerRGBA* parent = LayerRGBA::create();
    LayerRGBA* child = LayerRGBA::create();
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    EXPECT_EQ(child->getOpacity(), 200);
}

TEST_F(LayerTest, ColorLayerVerticesColoursAndGradientCorners) {
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 128), 100, 50);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getSquareVertices()[3].x, 100);
    EXPECT_EQ(layer->getSquareVertices()[3].y, 50);
    EXPECT_NEAR(layer->getSquareColors()[2].a, 0.50196f, 1e-4);
    layer->changeHeight(10);
    EXPECT_EQ(layer->getSquareVertices()[2].y, 10);
    EXPECT_EQ(layer->getSquareVertices()[1].x, 100);

    LayerGradient* g = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 0), Point(1, 0));
    const Color4F* c = g->getSquareColors();
    EXPECT_NEAR(c[0].r, 1, 1e-5);
    EXPECT_NEAR(c[0].a, 1, 1e-5);
    EXPECT_NEAR(c[1].b, 1, 1e-5);
    EXPECT_NEAR(c[1].a, 0, 1e-5);
    g->setVector(Point(0, 0));
    EXPECT_NEAR(c[1].r, 1, 1e-5);
}

TEST_F(LayerTest, MultiplexSwitchesAndRefusesBadIndex) {
    Layer* a = Layer::create();
    Layer* b = Layer::create();
    LayerMultiplex* mux = LayerMultiplex::createWithArray(Array::createWithObjects(a, b, nullptr));
    ASSERT_NE(mux, nullptr);
    EXPECT_EQ(a->getParent(), mux);
    mux->switchTo(1);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), mux);
    mux->switchTo(7);
    EXPECT_EQ(b->getParent(), mux);
    mux->switchToAndReleaseMe(0);
    mux->switchTo(1);  // released entry: kept on layer 0
    EXPECT_EQ(mux->getEnabledLayer(), 0u);
    EXPECT_EQ(LayerMultiplex::createWithArray(Array::create()), nullptr);
}

TEST_F(LayerTest, ColorLayerBlendsOverBlack) {
    runScene(LayerColor::create(Color4B(255, 0, 0, 128)));
    EXPECT_TRUE(vorta::test::pixelNear(gl(), 10, 10, {128, 0, 0, 255}, 3));
}

}  // namespace
