/*
 * Makes the GL view and a simple title scene, and can start the engine with a scene of the
 * caller's choice. The three view functions build on each other: createClientView only makes the
 * view, openClientView also puts it in a window, and launchEngine then connects the director and
 * runs the scene. The application delegate uses only the first, as it has a window and controller
 * of its own.
 */
#include "projects/VorTa/Classes/ClientLaunch.h"

#include "extensions/GUI/editbox/EditBoxImplIOS.h"
#include "os/device/Profile.h"
#include "os/gl/Context.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/platform/linux/CCES2Renderer.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/labels/LabelBMFont.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/layers/LayerColor.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/Sprite.h"

namespace vorta {

namespace {

// Taking the array by reference fixes its length at three, so a colour with more or fewer parts
// doesn't compile.
tessera::Color3B color3(const unsigned char (&rgb)[3]) { return tessera::Color3B(rgb[0], rgb[1], rgb[2]); }

}  // namespace

tessera::Scene* createClientScene() {
    tessera::Scene* scene = tessera::Scene::create();
    if (!scene) return nullptr;
    const tessera::Size& win = tessera::Director::getInstance()->getWinSize();
    const tessera::Color3B background = color3(kClientBackground);
    if (tessera::LayerColor* layer =
            tessera::LayerColor::create(tessera::Color4B(background.r, background.g, background.b, 255)))
        scene->addChild(layer, 0, kClientBackgroundTag);
    // A scene without one of its pieces still runs: the rest is shown. An unknown font name (as
    // here) is drawn in the system font.
    if (tessera::Sprite* emblem = tessera::Sprite::create(kClientEmblem)) {
        // Positions are fractions of the window size: at 640 x 960 the emblem sits at (320, 480),
        // the title at (320, 720) and the bitmap-font line at (320, 240). All three have order 1
        // and so draw above the background at 0.
        emblem->setPosition(tessera::Point(win.width / 2, win.height / 2));
        scene->addChild(emblem, 1, kClientEmblemTag);
    }
    if (tessera::LabelTTF* title = tessera::LabelTTF::create("VorTa", "Helvetica", 64)) {
        title->setColor(color3(kClientTitleColour));
        title->setPosition(tessera::Point(win.width / 2, win.height * 3 / 4));
        scene->addChild(title, 1, kClientTitleTag);
    }
    if (tessera::LabelBMFont* line = tessera::LabelBMFont::create("TESSERA 2D", kClientBitmapFont)) {
        line->setColor(color3(kClientLineColour));
        line->setPosition(tessera::Point(win.width / 2, win.height / 4));
        scene->addChild(line, 1, kClientLineTag);
    }
    return scene;
}

tessera::CCEAGLView* createClientView() {
    // Edit boxes edit in the view tree's text field over this view.
    tessera::extension::useTextFieldEditBoxes();
    const os::device::Profile device = os::device::current();
    // The view's frame is in points; its drawable in pixels.
    return tessera::CCEAGLView::viewWithFrame(
        tessera::Rect(0, 0, static_cast<float>(device.widthInPoints()), static_cast<float>(device.heightInPoints())),
        tessera::kEAGLColorFormatRGBA8, tessera::CCEAGLView::launchDepthFormat());
}

tessera::CCEAGLView* openClientView() {
    tessera::CCEAGLView* view = createClientView();
    // A null view is handed back as it is, so callers have a single failure to test for.
    if (view) view->addToWindow();
    return view;
}

tessera::CCEAGLView* launchEngine(tessera::Scene* (*createScene)()) {
    tessera::CCEAGLView* view = openClientView();
    // The director is left untouched when there is no view.
    if (!view) return nullptr;
    tessera::Director* director = tessera::Director::getInstance();
    director->setOpenGLView(tessera::EGLView::getInstance());
    director->setAnimationInterval(1.0 / 60);
    // With no scene function, or one that returns null, the engine is set up without a scene and
    // the view is still returned.
    if (tessera::Scene* scene = createScene ? createScene() : nullptr) director->runWithScene(scene);
    return view;
}

std::vector<std::uint8_t> readLastFrame(tessera::CCEAGLView* view) {
    // An empty result means there was nothing to read from: no view, no context or no renderer.
    if (!view || !view->context() || !view->renderer()) return {};
    return view->context()->readPixels(view->renderer()->defaultFrameBuffer());
}

}  // namespace vorta
