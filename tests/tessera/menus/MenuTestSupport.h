#pragma once
// The fixture of the menu tests: a director with the platform view at a 640 x 960 design size
// (GL y = 960 - screen y), touches injected through the director's touch dispatcher, and a script
// engine that records the menu events into the same log as the native callbacks.
#include <string>
#include <vector>

#include "tessera/base/Retained.h"
#include "tessera/base/ScriptEngineProtocol.h"
#include "tessera/base/Set.h"
#include "tessera/input/Touch.h"
#include "tessera/input/TouchDispatcher.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/scene/Scene.h"
#include "tests/tessera/frame/FrameTestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

namespace menu_test {

// Kind 2; appends "script:<item tag>" for every menu event.
class MenuScriptEngine : public tessera::ScriptEngineProtocol {
public:
    explicit MenuScriptEngine(std::vector<std::string>* log) : _log(log) {}
    int getScriptKind() override { return tessera::kScriptKindJavaScript; }
    void removeProxiesOfObject(tessera::Object*) override {}
    void dropScriptHandler(int) override {}
    int dispatchEvent(tessera::ScriptEvent* event) override {
        auto* data = event->as<tessera::ScriptEventMenuItemData>();
        if (data == nullptr) return 0;
        auto* node = dynamic_cast<tessera::Node*>(data->item);
        _log->push_back("script:" + std::to_string(node ? node->getTag() : -1));
        return 0;
    }

private:
    std::vector<std::string>* _log;
};

class MenuFixture : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        if (!frametest::mainView()) GTEST_SKIP() << "no GL";
        tessera::EGLView* view = tessera::EGLView::getInstance();
        view->setScreenFrameSize(640, 960);
        view->setDesignResolutionSize(640, 960, tessera::DesignScalePolicy::Cover);
    }
    // A touch at GL (x, y) in the given phase, as the view would deliver it.
    void touchAt(void (tessera::TouchDispatcher::*phase)(tessera::Set*, void*), float x, float y) {
        touch->setTouchInfo(0, x, 960 - y);
        tessera::Set* set = tessera::Set::create();
        set->addObject(touch);
        (director->getTouchDispatcher()->*phase)(set, nullptr);
    }
    void began(float x, float y) { touchAt(&tessera::TouchDispatcher::touchesBegan, x, y); }
    void moved(float x, float y) { touchAt(&tessera::TouchDispatcher::touchesMoved, x, y); }
    void ended(float x, float y) { touchAt(&tessera::TouchDispatcher::touchesEnded, x, y); }
    void cancelled(float x, float y) { touchAt(&tessera::TouchDispatcher::touchesCancelled, x, y); }

    tessera::Scene* runScene(tessera::Node* child) {
        tessera::Scene* scene = tessera::Scene::create();
        scene->addChild(child);
        director->runWithScene(scene);
        frame();
        return scene;
    }
    tessera::Retained<tessera::Touch> touch = tessera::adoptRetained(new tessera::Touch());
};

}  // namespace menu_test
