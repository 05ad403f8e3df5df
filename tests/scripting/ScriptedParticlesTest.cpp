// Particle systems and menu items made by scripts, against the same objects made in C++: a fire
// preset and a system from a description file counted frame for frame under the manual clock and
// read back from the headless GL view; and the script callback a menu item's init method keeps,
// rooted exactly as long as the item holds it.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/base/PoolManager.h"
#include "tessera/particles/ParticleExamples.h"
#include "tessera/particles/ParticleSystemQuad.h"
#include "tessera/scene/Scene.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

class ScriptedParticlesTest : public ScriptedViewTest {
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

TEST_F(ScriptedParticlesTest, ScriptSystemsCountAndDrawLikeTheSameSystemsMadeInCpp) {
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

// A weak observer of the function value a script gives to an init method.
class MenuCallbackRootTest : public CoreScriptTest {
protected:
    std::unique_ptr<WeakObserver> watch(const char* expression) {
        JS::RootedValue value(cx());
        EXPECT_TRUE(eval(expression, &value)) << takeException();
        EXPECT_TRUE(value.isObject());
        return std::make_unique<WeakObserver>(&value.toObject());
    }
};

TEST_F(MenuCallbackRootTest, AnInitCallbackIsRootedWhileTheItemHoldsItAndNoLonger) {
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

}  // namespace
}  // namespace scripting_test
