// Particle systems and menu items made by scripts, against the same objects made in C++: a fire
// preset and a system from a description file counted frame for frame under the manual clock and
// read back from the headless GL view; the script callback a menu item's init method keeps,
// rooted exactly as long as the item holds it, and how it meets the script host's menu event.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/base/PoolManager.h"
#include "tessera/director/Director.h"
#include "tessera/labels/LabelAtlas.h"
#include "tessera/menus/MenuItemAtlasFont.h"
#include "tessera/particles/ParticleExamples.h"
#include "tessera/particles/ParticleSystemQuad.h"
#include "tessera/scene/Scene.h"
#include "tessera/textures/TextureAtlas.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

class ScriptedMenusAndParticlesTest : public ScriptedViewTest {
protected:
    template <class T>
    T* native(const char* name) {
        JS::RootedValue value(cx());
        EXPECT_TRUE(eval(name, &value)) << takeException();
        return value.isObject() ? js_proxy_native_as<T>(js_proxy_for_jsobject(&value.toObject())) : nullptr;
    }
    // Pixels with some colour in a scene box (points, origin bottom-left).
    int inkIn(const std::vector<std::uint8_t>& rgba, float x0, float y0, float x1, float y1) {
        const int w = view->context()->drawableWidth(), h = view->context()->drawableHeight();
        tessera::Size win = director->getWinSize();
        int ink = 0;
        for (int py = static_cast<int>(h - y1 * h / win.height); py < static_cast<int>(h - y0 * h / win.height); ++py)
            for (int px = static_cast<int>(x0 * w / win.width); px < static_cast<int>(x1 * w / win.width); ++px)
                for (int c = 0; c < 3; ++c)
                    if (rgba[(static_cast<size_t>(py) * w + px) * 4 + c] > 40) {
                        ++ink;
                        break;
                    }
        return ink;
    }
};

constexpr int kFrames = 190;  // past the shortest lives: the counts depend on the random draws
constexpr unsigned int kSeed = 20131;

TEST_F(ScriptedMenusAndParticlesTest, ScriptSystemsCountAndDrawLikeTheSameSystemsMadeInCpp) {
    const std::string file = vorta::test::fixturePath("particles/fx/smoke.plist");
    std::srand(kSeed);
    JS::RootedValue ignored(cx());
    ASSERT_TRUE(eval(R"(
        var scene = cc.Scene.create();
        var fire = cc.ParticleFire.create();
        fire.setPositionX(80);
        fire.setPositionY(120);
        scene.addChild(fire);
        var smoke = cc.ParticleSystem.create(")" + file + R"(");
        smoke.setPositionX(240);
        smoke.setPositionY(330);
        scene.addChild(smoke);
        cc.Director.getInstance().runWithScene(scene);
    )",
                     &ignored))
        << takeException();
    auto* fire = native<tessera::ParticleFire>("fire");
    auto* smoke = native<tessera::ParticleSystemQuad>("smoke");
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(smoke, nullptr);
    for (int i = 0; i < kFrames; ++i) frame();
    const unsigned int fireCount = fire->getParticleCount(), smokeCount = smoke->getParticleCount();
    EXPECT_GT(fireCount, 20u);
    EXPECT_GT(smokeCount, 0u);
    EXPECT_EQ(evalString("fire.getParticleCount() + ' ' + smoke.getParticleCount()"),
              std::to_string(fireCount) + " " + std::to_string(smokeCount));

    std::vector<std::uint8_t> rgba = pixels();
    ASSERT_FALSE(rgba.empty());
    EXPECT_GT(inkIn(rgba, 40, 110, 120, 220), 200) << "the fire burns above its emitter";
    EXPECT_GT(inkIn(rgba, 200, 290, 280, 370), 50) << "the smoke around its emitter";
    EXPECT_EQ(inkIn(rgba, 250, 20, 310, 80), 0) << "nothing far from both";

    // The same two systems from C++, in the same order, with the same seed from their first update.
    tessera::Scene* scene = tessera::Scene::create();
    tessera::ParticleFire* cppFire = tessera::ParticleFire::create();
    cppFire->setPosition(tessera::Point(80, 120));
    scene->addChild(cppFire);
    tessera::ParticleSystemQuad* cppSmoke = tessera::ParticleSystemQuad::create(file.c_str());
    ASSERT_NE(cppSmoke, nullptr);
    cppSmoke->setPosition(tessera::Point(240, 330));
    scene->addChild(cppSmoke);
    director->replaceScene(scene);
    frame();  // the script's scene takes its last step; the C++ scene enters
    std::srand(kSeed);
    for (int i = 1; i < kFrames; ++i) frame();
    EXPECT_EQ(cppFire->getParticleCount(), fireCount);
    EXPECT_EQ(cppSmoke->getParticleCount(), smokeCount);
}

// The host with the core classes, for what an init method does with the callback it is given.
class MenuCallbackTest : public CoreScriptTest {
protected:
    std::unique_ptr<WeakObserver> watch(const char* expression) {
        JS::RootedValue value(cx());
        EXPECT_TRUE(eval(expression, &value)) << takeException();
        EXPECT_TRUE(value.isObject());
        return std::make_unique<WeakObserver>(&value.toObject());
    }
};

TEST_F(MenuCallbackTest, AnInitCallbackIsRootedWhileTheItemHoldsItAndNoLonger) {
    tessera::PoolManager::sharedPoolManager()->push();  // the item's only owner
    JS::RootedValue ignored(cx());
    ASSERT_TRUE(eval("var item = new cc.MenuItemLabel();", &ignored));
    // A refused init leaves no root behind.
    auto refused = watch("(function () { var f = function () {}; try { item.initWithLabel(null, f); } catch (e) {} "
                         "return f; })()");
    shrinkingGC(cx());
    EXPECT_FALSE(refused->alive());
    // The item's callback keeps its function, however the script forgets it.
    auto kept = watch("(function () { var f = function () {}; item.initWithLabel(cc.Node.create(), f); return f; })()");
    shrinkingGC(cx());
    EXPECT_TRUE(kept->alive());
    // A second init drops the first callback; the item's end drops the second.
    auto second = watch("(function () { var f = function () {}; item.initWithLabel(cc.Node.create(), f); "
                        "return f; })()");
    shrinkingGC(cx());
    EXPECT_FALSE(kept->alive());
    EXPECT_TRUE(second->alive());
    evalString("item = null; 0");
    tessera::PoolManager::sharedPoolManager()->pop();
    shrinkingGC(cx());
    EXPECT_FALSE(second->alive());
}

TEST_F(MenuCallbackTest, TheInitCallbackRunsFirstThenTheMenuEventAndAFailureStopsNeither) {
    JS::RootedValue item(cx());
    ASSERT_TRUE(eval("var calls = []; var item = new cc.MenuItemLabel();"
                     "item.initWithLabel(cc.Node.create(), function () { calls.push('init'); throw new Error('x'); });"
                     "item",
                     &item));
    // The script host's own route: the value in the item's first slot (what setCallback stores).
    JS::RootedObject object(cx(), &item.toObject());
    JS::RootedValue event(cx());
    ASSERT_TRUE(eval("(function () { calls.push('event'); })", &event));
    ASSERT_TRUE(host()->storeReservedSlot(0, object, event));
    auto* native = js_proxy_native_as<tessera::MenuItem>(js_proxy_for_jsobject(object));
    ASSERT_NE(native, nullptr);
    native->activate();  // as a touch does
    EXPECT_EQ(evalString("item.activate(); item.initWithLabel(cc.Node.create(), 42); item.activate(); calls.join()"),
              "init,event,init,event,event");
    EXPECT_EQ(takeException(), "");
}

TEST_F(ScriptedMenusAndParticlesTest, AnAtlasFontItemTakesTheLowByteOfItsStartCharacter) {
    const std::string map = vorta::test::fixturePath("labels/digits.png");
    JS::RootedValue ignored(cx());
    ASSERT_TRUE(eval("var items = [48, 46, 302].map(function (start) {"
                     "  var item = new cc.MenuItemAtlasFont();"
                     "  item.initWithString('1', '" + map + "', 16, 24, start, null);"
                     "  return item; });",
                     &ignored))
        << takeException();
    float u[3];
    for (int i = 0; i < 3; ++i) {
        auto* item = native<tessera::MenuItemAtlasFont>(("items[" + std::to_string(i) + "]").c_str());
        ASSERT_NE(item, nullptr);
        auto* label = dynamic_cast<tessera::LabelAtlas*>(item->getLabel());
        ASSERT_NE(label, nullptr);
        u[i] = label->getTextureAtlas()->getQuads()[0].tl.texCoords.u;
    }
    EXPECT_NE(u[0], u[1]) << "'1' is another glyph of the map from '0' than from '.'";
    EXPECT_EQ(u[1], u[2]) << "302 is '.'";
}

}  // namespace
}  // namespace scripting_test
