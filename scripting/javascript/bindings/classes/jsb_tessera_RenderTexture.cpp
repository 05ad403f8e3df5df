// "RenderTexture": a node that renders into an off-screen texture, shows it through its own
// sprite and saves it as an image file. Drawing into one that has no texture yet is refused
// before the engine is called.
#include <memory>

#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/misc/RenderTexture.h"
#include "tessera/platform/Image.h"
#include "tessera/sprites/Sprite.h"

namespace {
namespace JSB_FILE {

using Self = tessera::RenderTexture;
using jsb::pick;
using jsb::Checked;
using tessera::Image;
using PixelFormat = tessera::Texture2D::PixelFormat;
#define JSB_PREFIX "js_tessera_RenderTexture_"

// Calls `draw` on the render texture when it has its texture; the refusal names `native`.
template <jsb::Name Native, class Draw>
Checked<void> whenReady(Self* texture, Draw draw) {
    if (!texture->hasTexture()) {
        return jsb::refuse(Native.text, jsb::kInvalidNative);
    }
    draw(texture);
    return {};
}

constexpr auto kBegin = [](Self* t) { return whenReady<JSB_PREFIX "begin">(t, [](Self* s) { s->begin(); }); };
constexpr auto kDraw = [](Self* t) { return whenReady<JSB_PREFIX "draw">(t, [](Self* s) { s->draw(); }); };
constexpr auto kVisit = [](Self* t) { return whenReady<JSB_PREFIX "visit">(t, [](Self* s) { s->visit(); }); };
constexpr auto kClear = [](Self* t, float r, float g, float b, float a) {
    return whenReady<JSB_PREFIX "clear">(t, [=](Self* s) { s->clear(r, g, b, a); });
};
constexpr auto kClearDepth = [](Self* t, float depth) {
    return whenReady<JSB_PREFIX "clearDepth">(t, [=](Self* s) { s->clearDepth(depth); });
};
constexpr auto kBeginWithClear4 = [](Self* t, float r, float g, float b, float a) {
    return whenReady<JSB_PREFIX "beginWithClear">(t, [=](Self* s) { s->beginWithClear(r, g, b, a); });
};
constexpr auto kBeginWithClear5 = [](Self* t, float r, float g, float b, float a, float depth) {
    return whenReady<JSB_PREFIX "beginWithClear">(t, [=](Self* s) { s->beginWithClear(r, g, b, a, depth); });
};
constexpr auto kBeginWithClear6 = [](Self* t, float r, float g, float b, float a, float depth, int stencil) {
    return whenReady<JSB_PREFIX "beginWithClear">(
        t, [=](Self* s) { s->beginWithClear(r, g, b, a, depth, stencil); });
};
constexpr auto kEndToLua = [](Self* t) { t->end(); };
// No script class holds an image: the new image goes at once and scripts get null.
constexpr auto kNewImage = [](Self* t, bool flip) {
    std::unique_ptr<Image> image(t->newImage(flip));
    return jsb::Null{};
};
// Any bound object; nothing to do in this system.
constexpr auto kListenToForeground = [](Self* t, tessera::Object*) { t->listenToForeground(); };
constexpr auto kListenToBackground = [](Self* t, tessera::Object*) { t->listenToBackground(); };

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(clearStencil),
    JSB_FN("draw", jsb::Method, JSB_PREFIX "draw", kDraw),
    JSB_FN("listenToForeground", jsb::Method, JSB_PREFIX "listenToForeground", kListenToForeground),
    JSB_METHOD(getClearDepth),
    JSB_METHOD(getClearStencil),
    JSB_METHOD(end),
    JSB_METHOD(setClearStencil),
    JSB_FN("initWithWidthAndHeight", jsb::Overloaded, JSB_PREFIX "initWithWidthAndHeight",
           pick<bool(int, int, PixelFormat)>(&Self::initWithWidthAndHeight),
           pick<bool(int, int, PixelFormat, GLuint)>(&Self::initWithWidthAndHeight)),
    JSB_FN("visit", jsb::Method, JSB_PREFIX "visit", kVisit),
    JSB_METHOD(getSprite),
    JSB_METHOD(isAutoDraw),
    JSB_METHOD(setClearFlags),
    JSB_FN("begin", jsb::Method, JSB_PREFIX "begin", kBegin),
    // A path as it stands, or a name under the writable folder (the engine refuses names that
    // leave it); the format is not used, the file type follows the name.
    JSB_FN("saveToFile", jsb::Overloaded, JSB_PREFIX "saveToFile", pick<bool(const char*)>(&Self::saveToFile),
           pick<bool(const char*, Image::Format)>(&Self::saveToFile)),
    JSB_METHOD(setAutoDraw),
    JSB_METHOD(setClearColor),
    JSB_FN("endToLua", jsb::Method, JSB_PREFIX "endToLua", kEndToLua),
    JSB_FN("beginWithClear", jsb::Overloaded, JSB_PREFIX "beginWithClear", kBeginWithClear4, kBeginWithClear5,
           kBeginWithClear6),
    JSB_FN("clearDepth", jsb::Method, JSB_PREFIX "clearDepth", kClearDepth),
    JSB_METHOD(getClearColor),
    JSB_FN("listenToBackground", jsb::Method, JSB_PREFIX "listenToBackground", kListenToBackground),
    JSB_FN("clear", jsb::Method, JSB_PREFIX "clear", kClear),
    JSB_METHOD(getClearFlags),
    JSB_FN("newImage", jsb::Method, JSB_PREFIX "newImage", kNewImage, true),
    JSB_METHOD(setClearDepth),
    JSB_METHOD(setSprite),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create",
           pick<Self*(int, int, PixelFormat, GLuint)>(&Self::create),
           pick<Self*(int, int, PixelFormat)>(&Self::create), pick<Self*(int, int)>(&Self::create)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::RenderTexture, RenderTexture, {
    .name = "RenderTexture",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
