// A screen built by a script from the core classes (a colour layer, a batch node of 100 sprites
// from a sprite sheet, a sprite of a frame the native side loaded, a TTF label and a bitmap-font
// label), run on the director and read back from the headless GL view; and the ownership of
// what a script makes while the collector moves and sweeps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/base/Retained.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/platform/linux/CCES2Renderer.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScopedSetting.h"

namespace scripting_test {
namespace {

using vorta::test::Rgba;

class ScriptedScreenTest : public ScriptedViewTest {
protected:
    void SetUp() override {
        ScriptedViewTest::SetUp();
        tessera::FileUtils::getInstance()->addSearchPath(vorta::test::fixturePath("sprites").c_str());
    }
    void afterDirectorEnded() override { tessera::SpriteFrameCache::getInstance()->removeSpriteFrames(); }
    // Pixels near `colour` inside a scene box (points).
    int inkIn(const std::vector<std::uint8_t>& rgba, const tessera::Rect& box, Rgba colour) {
        const int w = view->context()->drawableWidth(), h = view->context()->drawableHeight();
        tessera::Size win = director->getWinSize();
        double sx = w / win.width, sy = h / win.height;
        int top = h - static_cast<int>(box.getMaxY() * sy);
        return vorta::test::countPixelsNear(rgba, w, static_cast<int>(box.getMinX() * sx), top,
                                            static_cast<int>(box.getMaxX() * sx),
                                            top + static_cast<int>(box.size.height * sy), colour, 40);
    }
};

TEST_F(ScriptedScreenTest, EveryElementIsDrawnWhereTheScriptPutIt) {
    // The frame cache is filled natively; its script class comes later.
    tessera::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet1.plist");
    JS::RootedValue rootValue(cx());
    ASSERT_TRUE(eval(R"(
        function at(node, x, y) { node.setPositionX(x); node.setPositionY(y); }
        var win = cc.Director.getInstance().getWinSize();
        var scene = cc.Scene.create();
        scene.addChild(cc.LayerColor.create({r: 0, g: 0, b: 128, a: 255}), -1);
        // 100 red 6-point squares from the sheet's red quarter, in a 10 x 10 grid of 12 points.
        var batch = cc.SpriteBatchNode.create("sheet0.png", 100);
        var cells = [];
        for (var i = 0; i < 100; ++i) {
            var s = cc.Sprite.createWithTexture(batch.getTexture(), {x: 4, y: 4, width: 6, height: 6});
            at(s, 20 + (i % 10) * 12, 20 + Math.floor(i / 10) * 12);
            batch.addChild(s);
            cells.push([20 + (i % 10) * 12, 20 + Math.floor(i / 10) * 12]);
        }
        scene.addChild(batch);
        // The sheet's green quarter, by the name the native side loaded.
        var green = cc.Sprite.createWithSpriteFrameName("shared");
        at(green, 250, 200);
        green.setScale(2);
        scene.addChild(green);
        var title = cc.LabelTTF.create("Hello", "Arial", 28);
        at(title, win.width / 2, 400);
        scene.addChild(title);
        var line = cc.LabelBMFont.create("ABC", "../labels/blocks.fnt");
        line.setColor({r: 255, g: 208, b: 64});
        at(line, win.width / 2, 300);
        scene.addChild(line);
        cc.Director.getInstance().runWithScene(scene);
        batch.getDescendants().length
    )",
                     &rootValue))
        << takeException();
    EXPECT_EQ(rootValue.toInt32(), 100);
    frame();
    frame();
    std::vector<std::uint8_t> rgba = pixels();
    ASSERT_FALSE(rgba.empty());

    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(under(rgba, 20 + (i % 10) * 12, 20 + (i / 10) * 12, {255, 0, 0, 255})) << "sprite " << i;
        // Between the squares the layer shows.
        EXPECT_TRUE(under(rgba, 26 + (i % 10) * 12, 26 + (i / 10) * 12, {0, 0, 128, 255})) << "gap " << i;
    }
    EXPECT_TRUE(under(rgba, 250, 200, {0, 255, 0, 255}));
    EXPECT_TRUE(under(rgba, 250 + 7, 200 + 7, {0, 255, 0, 255})) << "scaled to 2 x 8 points";
    EXPECT_TRUE(under(rgba, 250 + 18, 200, {0, 0, 128, 255}));
    EXPECT_TRUE(under(rgba, 300, 20, {0, 0, 128, 255}));
    EXPECT_GT(inkIn(rgba, boxOf("title"), {255, 255, 255, 255}), 100);
    EXPECT_GT(inkIn(rgba, boxOf("line"), {255, 208, 64, 255}), 300);
    EXPECT_EQ(inkIn(rgba, boxOf("line"), {255, 255, 255, 255}), 0) << "the glyphs take the label's colour";

    // A move shows in the next frame.
    ASSERT_TRUE(eval("at(green, 60, 300); title.setString('Bye')", &rootValue)) << takeException();
    frame();
    rgba = pixels();
    EXPECT_TRUE(under(rgba, 60, 300, {0, 255, 0, 255}));
    EXPECT_TRUE(under(rgba, 250, 200, {0, 0, 128, 255}));
}

TEST_F(ScriptedScreenTest, ScriptObjectsOfTheSceneSurviveMovingCollectionsAndGoWithTheirNatives) {
    JS::RootedValue rootValue(cx());
    ASSERT_TRUE(eval(R"(
        var scene = cc.Scene.create();
        var kept = [];
        for (var i = 0; i < 20; ++i) {
            var s = cc.Sprite.create("sheet0.png");
            s.setTag(i);
            s.mark = "sprite " + i;
            scene.addChild(s);
            var l = cc.LabelTTF.create("label " + i, "Arial", 12);
            l.mark = "label " + i;
            scene.addChild(l, 0, 100 + i);
        }
        cc.Director.getInstance().runWithScene(scene);
        var doomed = scene.getChildByTag(7);
        doomed.getTag()
    )",
                     &rootValue))
        << takeException();
    frame();
    JS::RootedValue doomedValue(cx());
    ASSERT_TRUE(eval("doomed", &doomedValue));
    auto* doomed = js_proxy_native_as<tessera::Sprite>(js_proxy_for_jsobject(&doomedValue.toObject()));
    ASSERT_NE(doomed, nullptr);
    WeakObserver watched(&doomedValue.toObject());
    doomedValue.setUndefined();

    // The children are held by the scene only; their script objects by their pairs.
    for (int round = 0; round < 3; ++round) {
        shrinkingGC(cx());
        frame();
    }
    EXPECT_EQ(evalString("(function () {"
                         "  for (var i = 0; i < 20; ++i) {"
                         "    if (scene.getChildByTag(i).mark !== 'sprite ' + i) return 'sprite ' + i;"
                         "    if (scene.getChildByTag(100 + i).mark !== 'label ' + i) return 'label ' + i;"
                         "    if (scene.getChildByTag(100 + i).getString() !== 'label ' + i) return 'text ' + i;"
                         "  }"
                         "  return 'all';"
                         "})()"),
              "all");
    EXPECT_TRUE(watched.alive());
    size_t pairs = js_script_proxy_count();

    // Removed and no longer referenced: the native goes at the end of the frame, then its script
    // object with the next collection.
    evalString("scene.removeChild(doomed, true); doomed = null; 0");
    EXPECT_TRUE(watched.alive());
    frame();
    EXPECT_EQ(js_script_proxy_count(), pairs - 1);
    shrinkingGC(cx());
    EXPECT_FALSE(watched.alive());
    EXPECT_EQ(evalString("scene.getChildByTag(7) === null && scene.getChildrenCount()"), "39");
}

}  // namespace
}  // namespace scripting_test
