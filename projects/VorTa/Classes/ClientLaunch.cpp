#include "projects/VorTa/Classes/ClientLaunch.h"

#include "os/foundation/Settings.h"
#include "os/gl/Context.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/platform/linux/CCES2Renderer.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/Sprite.h"

namespace vorta {

tessera::Scene* createClientScene() {
    tessera::Scene* scene = tessera::Scene::create();
    if (!scene) return nullptr;
    const tessera::Size& win = tessera::Director::getInstance()->getWinSize();
    // A scene without its emblem still runs: the director's black is shown.
    if (tessera::Sprite* emblem = tessera::Sprite::create(kClientEmblem)) {
        emblem->setPosition(tessera::Point(win.width / 2, win.height / 2));
        scene->addChild(emblem);
    }
    return scene;
}

tessera::CCEAGLView* launchEngine(tessera::Scene* (*createScene)()) {
    auto& settings = os::Settings::instance();
    float scale = static_cast<float>(settings.getDouble("device.scale", 2.0));
    float width = static_cast<float>(settings.getInt("device.width", 640));
    float height = static_cast<float>(settings.getInt("device.height", 960));
    // The view's frame is in points; its drawable in pixels.
    tessera::CCEAGLView* view =
        tessera::CCEAGLView::viewWithFrame(tessera::Rect(0, 0, width / scale, height / scale),
                                           tessera::kEAGLColorFormatRGBA8, tessera::CCEAGLView::launchDepthFormat());
    if (!view) return nullptr;
    view->addToWindow();

    tessera::Director* director = tessera::Director::getInstance();
    director->setOpenGLView(tessera::EGLView::getInstance());
    director->setAnimationInterval(1.0 / 60);
    if (tessera::Scene* scene = createScene ? createScene() : nullptr) director->runWithScene(scene);
    return view;
}

std::vector<std::uint8_t> readLastFrame(tessera::CCEAGLView* view) {
    if (!view || !view->context() || !view->renderer()) return {};
    return view->context()->readPixels(view->renderer()->defaultFrameBuffer());
}

}  // namespace vorta
