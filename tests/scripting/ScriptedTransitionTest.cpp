// Transitions made by scripts: a script's scenes and their handlers through a fade on the
// director, every class a script can make run to its end, and the engine objects behind what the
// transition methods hand back.
#include <string>
#include <typeinfo>

#include "scripting/javascript/bindings/js_proxy.h"
#include "tessera/actions/ReverseTime.h"
#include "tessera/actions/grid/FadeOutTRTiles.h"
#include "tessera/actions/grid/GridAction.h"
#include "tessera/actions/grid/PageTurn3D.h"
#include "tessera/actions/grid/SplitRows.h"
#include "tessera/director/Director.h"
#include "tessera/scene/Scene.h"
#include "tessera/scene/TransitionSceneOriented.h"
#include "tessera/transitions/TransitionMoveIn.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

// Holds the one helper these tests share; the view, the director, frame() and the script calls
// come from ScriptedViewTest. The tests build transitions in script source, then check the C++
// object paired with the result.
class ScriptedTransitionTest : public ScriptedViewTest {
protected:
    // The engine object of the script value `code` evaluates to, as a T (null if it is none).
    template <class T>
    T* nativeOf(const std::string& code) {
        JS::RootedValue value(cx());
        EXPECT_TRUE(eval(code, &value)) << code << ": " << takeException();
        if (!value.isObject()) return nullptr;
        return dynamic_cast<T*>(js_proxy_native_as<tessera::Object>(js_proxy_for_jsobject(&value.toObject())));
    }
};

TEST_F(ScriptedTransitionTest, AScriptsFadeRunsBothScenesHandlersInOrder) {
    evalString(R"(
        var calls = [];
        function watched(name) {
            var scene = cc.Scene.create();
            ["onEnter", "onExit", "onEnterTransitionDidFinish", "onExitTransitionDidStart"].forEach(function (ev) {
                scene[ev] = function () { calls.push(name + "." + ev); };
            });
            return scene;
        }
        cc.Director.getInstance().runWithScene(watched("one"));
    )");
    frame();
    frame();
    EXPECT_EQ(evalString("calls.join(' ')"), "one.onEnter one.onEnterTransitionDidFinish");
    // Made in the turn that hands it to the director, as nothing else keeps a new scene alive.
    evalString("calls = []; var scene2 = watched('two');"
               "cc.Director.getInstance().replaceScene(cc.TransitionFade.create(0.5, scene2));");
    auto* two = nativeOf<tessera::Scene>("scene2");
    ASSERT_NE(two, nullptr);
    int frames = 0;
    // While the fade runs, the director's running scene is the transition itself, so reaching
    // scene two marks the end. The cap of 60 frames turns a transition that never finishes into a
    // failed assertion instead of a hang.
    while (director->getRunningScene() != two && frames < 60) {
        frame();
        ++frames;
    }
    ASSERT_EQ(director->getRunningScene(), two);
    EXPECT_GE(frames, 30);  // half a second of frames first
    shrinkingGC(cx());      // the scenes' objects keep their handlers while they move
    frame();
    frame();
    // Only the events since the reset count. The handlers look up the global calls when they fire,
    // so those of scene one, made before the reset, push into the new array too. Scene two enters
    // before scene one exits because both are on stage during the fade.
    EXPECT_EQ(evalString("calls.join(' ')"),
              "one.onExitTransitionDidStart two.onEnter one.onExit two.onEnterTransitionDidFinish");
}

TEST_F(ScriptedTransitionTest, EveryClassAScriptMakesRunsToItsEnd) {
    evalString(R"(
        // The base and the oriented base run no action of their own, so they never end.
        var names = ["TransitionMoveInL", "TransitionMoveInR", "TransitionMoveInT",
            "TransitionMoveInB", "TransitionSlideInL", "TransitionSlideInR", "TransitionSlideInT",
            "TransitionSlideInB", "TransitionRotoZoom", "TransitionJumpZoom", "TransitionShrinkGrow",
            "TransitionFlipX", "TransitionFlipY", "TransitionFlipAngular", "TransitionZoomFlipX",
            "TransitionZoomFlipY", "TransitionZoomFlipAngular", "TransitionFade", "TransitionCrossFade",
            "TransitionTurnOffTiles", "TransitionSplitCols", "TransitionSplitRows", "TransitionFadeTR",
            "TransitionFadeBL", "TransitionFadeUp", "TransitionFadeDown", "TransitionProgress",
            "TransitionProgressRadialCCW", "TransitionProgressRadialCW", "TransitionProgressHorizontal",
            "TransitionProgressVertical", "TransitionProgressInOut", "TransitionProgressOutIn"];
        var runs = names.map(function (name) { return [name]; });
        runs.push(["TransitionPageTurn", false], ["TransitionPageTurn", true]);
        // Each made in the turn that starts it: nothing else would keep the new objects alive.
        function start(i) {
            var r = runs[i], incoming = cc.Scene.create();
            var t = r.length > 1 ? cc[r[0]].create(0.25, incoming, r[1]) : cc[r[0]].create(0.25, incoming);
            cc.Director.getInstance().replaceScene(t);
            return incoming;
        }
        cc.Director.getInstance().runWithScene(cc.Scene.create());
    )");
    frame();
    const int count = std::stoi(evalString("runs.length"));
    // 33 plain names plus the page turn in both directions. A class added to the script's list has
    // to be counted here as well.
    ASSERT_EQ(count, 35);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(evalString("runs[" + std::to_string(i) + "].join(' ')"));
        // One evaluation both starts the transition and hands back its incoming scene. That scene
        // is then the outgoing one of the next round, so the runs form a chain and their order
        // matters.
        auto* incoming = nativeOf<tessera::Scene>("start(" + std::to_string(i) + ")");
        ASSERT_NE(incoming, nullptr);
        int frames = 0;
        while (director->getRunningScene() != incoming && frames < 60) {
            frame();
            ++frames;
        }
        // An expectation, not an assertion, so that one class that fails to finish does not keep
        // the rest from being tried.
        EXPECT_EQ(director->getRunningScene(), incoming);
        // 0.25 s at 60 frames a second is 15 frames; the bound leaves one frame of slack.
        EXPECT_GE(frames, 14);  // a quarter of a second first
        frame();
    }
}

TEST_F(ScriptedTransitionTest, TheActionsHandedBackAreTheEngineOnesOfTheObjectsOwnClass) {
    // The transitions below are only created and asked for their actions, never given to the
    // director. No frame runs in this test, so the pool holding the script-made natives is not
    // drained between a lookup and its checks.
    evalString("var scene = cc.Scene.create(), size = {width: 16, height: 12};");
    // The rows action, also through the columns prototype.
    EXPECT_NE(nativeOf<tessera::SplitRows>(
                  "cc.TransitionSplitCols.prototype.action.call(cc.TransitionSplitRows.create(2, scene))"),
              nullptr);
    EXPECT_NE(nativeOf<tessera::SplitCols>("cc.TransitionSplitCols.create(2, scene).action()"), nullptr);
    // Null here means the cast failed: the rows transition's action is no SplitCols.
    EXPECT_EQ(nativeOf<tessera::SplitCols>("cc.TransitionSplitRows.create(2, scene).action()"), nullptr);
    // Each tiled fade's own grid action, for the size given.
    struct Fade {
        const char* klass;
        // A reference is enough, as type_info objects last until the program ends.
        const std::type_info& action;
    };
    const Fade fades[] = {
        {"TransitionFadeTR", typeid(tessera::FadeOutTRTiles)},
        {"TransitionFadeBL", typeid(tessera::FadeOutBLTiles)},
        {"TransitionFadeUp", typeid(tessera::FadeOutUpTiles)},
        {"TransitionFadeDown", typeid(tessera::FadeOutDownTiles)},
    };
    for (const Fade& f : fades) {
        SCOPED_TRACE(f.klass);
        auto* grid = nativeOf<tessera::GridAction>(std::string("cc.") + f.klass +
                                                   ".create(3, scene).actionWithSize(size)");
        ASSERT_NE(grid, nullptr);
        // typeid compares the exact dynamic class, where a cast would also accept a subclass. The
        // null check above must come first, since typeid of a dereferenced null pointer throws.
        EXPECT_EQ(typeid(*grid), f.action);
        EXPECT_TRUE(grid->getGridSize().equals(tessera::Size(16, 12)));
        EXPECT_FLOAT_EQ(grid->getDuration(), 3.0f);
    }
    // A backwards page turn reverses its curl; the flag is the script's truth value.
    for (const char* backwards : {"true", "'yes'", "{}", "1"}) {
        SCOPED_TRACE(backwards);
        auto* reversed = nativeOf<tessera::ReverseTime>(std::string("cc.TransitionPageTurn.create(1, scene, ") +
                                                        backwards + ").actionWithSize(size)");
        ASSERT_NE(reversed, nullptr);
    }
    for (const char* forward : {"false", "0", "''", "null", "undefined"}) {
        SCOPED_TRACE(forward);
        // A forward turn hands back the curl itself, not wrapped in a ReverseTime, so the class
        // alone tells the two directions apart.
        auto* curl = nativeOf<tessera::PageTurn3D>(std::string("cc.TransitionPageTurn.create(1, scene, ") + forward +
                                                   ").actionWithSize(size)");
        ASSERT_NE(curl, nullptr);
        EXPECT_TRUE(curl->getGridSize().equals(tessera::Size(16, 12)));
    }
}

TEST_F(ScriptedTransitionTest, AScriptsCtorPairsTheNearestClassThatHasOne) {
    // Neither constructor calls its engine base; this.ctor() is found along the prototype chain,
    // and that call gives the new object its native.
    evalString(R"(
        var scene = cc.Scene.create();
        function Flipper() { this.ctor(); }
        Flipper.prototype = Object.create(cc.TransitionFlipX.prototype);
        function Mover() { this.ctor(); }
        Mover.prototype = Object.create(cc.TransitionMoveInR.prototype);
        var reveal = new cc.TransitionProgressInOut();
    )");
    auto* flipper = nativeOf<tessera::TransitionScene>("new Flipper()");
    ASSERT_NE(flipper, nullptr);
    // The lookup passes TransitionFlipX, which has no ctor of its own, and stops at the oriented
    // base, so the native is of that class and not a flip.
    EXPECT_EQ(typeid(*flipper), typeid(tessera::TransitionSceneOriented));
    auto* mover = nativeOf<tessera::TransitionScene>("new Mover()");
    ASSERT_NE(mover, nullptr);
    // TransitionMoveInR has its own ctor, so the search ends at the direct parent.
    EXPECT_EQ(typeid(*mover), typeid(tessera::TransitionMoveInR));
    // A reveal's ctor is the base transition's: it re-pairs the object with a plain transition.
    auto* plain = nativeOf<tessera::TransitionScene>("reveal.ctor(); reveal");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(typeid(*plain), typeid(tessera::TransitionScene));
    // The flips' defaults, or the orientation given.
    auto* byDefault = nativeOf<tessera::TransitionSceneOriented>("cc.TransitionFlipX.create(1, scene)");
    auto* given = nativeOf<tessera::TransitionSceneOriented>("cc.TransitionFlipX.create(1, scene, 0)");
    ASSERT_TRUE(byDefault && given);
    EXPECT_EQ(byDefault->getOrientation(), 1);
    // An explicit 0 must reach the engine and not be taken for a missing argument, which would
    // give the default of 1.
    EXPECT_EQ(given->getOrientation(), 0);
}

}  // namespace
}  // namespace scripting_test
