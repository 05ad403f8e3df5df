// A node tree built by a script, run in the director's scene: the frames reach the script's
// handlers and the engine sees what the script set.
#include <string>

#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/base/Retained.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/scene/Node.h"
#include "tessera/scene/NodeRGBA.h"
#include "tessera/scene/Scene.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/support/HeadlessGL.h"

namespace scripting_test {
namespace {

class ScriptedSceneTest : public CoreScriptTest {
protected:
    void SetUp() override {
        CoreScriptTest::SetUp();
        director = tessera::Director::getInstance();
    }
    void TearDown() override {
        director->end();
        director->mainLoop();
        CoreScriptTest::TearDown();
    }
    void frame() {
        clock.clock().advance(1.0 / 60);
        director->mainLoop();
    }

    vorta::test::HeadlessGL gl{640, 960};
    vorta::test::ScopedManualClock clock;
    tessera::Director* director = nullptr;
};

TEST_F(ScriptedSceneTest, ATreeBuiltByAScriptRunsInTheScene) {
    JS::RootedValue rootValue(cx());
    ASSERT_TRUE(eval(
        "var events = [];"
        "function watch(node, name) {"
        "  node.onEnter = function () { events.push(name + ' enter'); };"
        "  node.onExit = function () { events.push(name + ' exit'); };"
        "}"
        "var root = new cc.Node(); watch(root, 'root');"
        "var child = new cc.NodeRGBA(); watch(child, 'child');"
        "child.setPositionX(120); child.setPositionY(48.5); child.setOpacity(128);"
        "root.addChild(child, 2, 11);"
        "var leaf = cc.Node.create(); leaf.setRotation(30); child.addChild(leaf);"
        "root",
        &rootValue))
        << takeException();
    auto* root = js_proxy_native_as<tessera::Node>(js_proxy_for_jsobject(&rootValue.toObject()));
    ASSERT_NE(root, nullptr);
    // Script-made natives are autoreleased and the frame drains the pool: the test keeps its own
    // reference to look at the root after its scene has gone.
    tessera::Retained<tessera::Node> keep(root);

    tessera::Scene* scene = tessera::Scene::create();
    scene->addChild(root);
    director->runWithScene(scene);
    frame();
    frame();
    EXPECT_EQ(evalString("events.join()"), "child enter,root enter");
    EXPECT_TRUE(root->isRunning());

    // What the script set is what the engine has.
    auto* child = dynamic_cast<tessera::NodeRGBA*>(root->getChildByTag(11));
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(child->getPosition().x, 120);
    EXPECT_FLOAT_EQ(child->getPosition().y, 48.5f);
    EXPECT_EQ(child->getZOrder(), 2);
    EXPECT_EQ(child->getOpacity(), 128);
    ASSERT_EQ(child->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(static_cast<tessera::Node*>(child->getChildren()->getObjectAtIndex(0))->getRotation(),
                    30);
    shrinkingGC(cx());
    EXPECT_EQ(evalString("root.getChildByTag(11) === child && child.isRunning()"), "true");

    // A scene change: the script's nodes leave the stage.
    evalString("events = []");
    director->replaceScene(tessera::Scene::create());
    frame();
    frame();
    EXPECT_EQ(evalString("events.join()"), "root exit,child exit");
    EXPECT_FALSE(root->isRunning());
}

// Ending the file utilities from a script ends the instance there is, and makes none to end.
TEST_F(ScriptedSceneTest, DestroyingTheFileUtilitiesFromAScriptMakesNoInstanceToEnd) {
    tessera::FileUtils::destroyInstance();
    evalString("cc.FileUtils.destroyInstance()");
    EXPECT_EQ(tessera::FileUtils::existingInstance(), nullptr);
    EXPECT_EQ(evalString("var files = cc.FileUtils.getInstance(); files !== null"), "true");
    EXPECT_NE(tessera::FileUtils::existingInstance(), nullptr);
    evalString("cc.FileUtils.destroyInstance()");
    EXPECT_EQ(tessera::FileUtils::existingInstance(), nullptr);
}

}  // namespace
}  // namespace scripting_test
