// "Texture2D": one GL texture, filled from a PVR or ETC file or from rendered text, and the
// class-wide pixel-format defaults.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/textures/Texture2D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::Texture2D;
using Format = tessera::Texture2D::PixelFormat;
using tessera::FontDefinition;
using tessera::Size;
using tessera::TextHAlignment;
using tessera::TextVAlignment;
using jsb::pick;
// Joined to each name given to JSB_FN, as in "js_tessera_Texture2D_initWithString", so it must be
// defined before the tables and stay a string literal.
#define JSB_PREFIX "js_tessera_Texture2D_"

// Format bit counts travel unsigned: an unknown format's -1 reaches scripts as 4294967295.
constexpr auto kOwnBits = [](Self* texture) -> uint32_t {
    // Asks about this texture's own format. The conversion wraps modulo 2^32, so a script testing
    // for failure has to compare with 4294967295, not with -1.
    return static_cast<uint32_t>(texture->getBitsPerPixelForFormat());
};
// Called on a texture, but the object goes unused: the answer depends on the format argument
// alone.
constexpr auto kFormatBits = [](Self*, int32_t format) -> uint32_t {
    // The number becomes a Format without a range check here; a value naming no format is left for
    // the engine to answer.
    return static_cast<uint32_t>(Self::getBitsPerPixelForFormat(static_cast<Format>(format)));
};

// The text forms without a font definition: no box, centred, top, unless given.
constexpr auto kText3 = [](Self* t, const char* text, const char* font, float size) {
    // For example, initWithString("Hi", font, 24) arrives here and is completed with a 0 by 0 box,
    // centred and at the top. The engine's bool is passed back to the script.
    return t->initWithString(text, font, size, Size(0, 0), TextHAlignment::CENTER, TextVAlignment::TOP);
};
// A member function pointer carries no C++ default arguments, so each shorter argument list needs
// a lambda that fills in the rest.
constexpr auto kText4 = [](Self* t, const char* text, const char* font, float size, const Size& box) {
    return t->initWithString(text, font, size, box, TextHAlignment::CENTER, TextVAlignment::TOP);
};
// Only the vertical alignment is still filled in; with a sixth argument the call goes to the
// engine's full signature directly.
constexpr auto kText5 = [](Self* t, const char* text, const char* font, float size, const Size& box,
                           TextHAlignment h) {
    return t->initWithString(text, font, size, box, h, TextVAlignment::TOP);
};

// No script object is an image (there is no script class for images).
constexpr auto kInitWithImage = [](Self*, jsb::NoScriptClass<tessera::Image>) { return false; };

// The initWithString arms take two to six arguments, one arm for each count, so their order does
// not decide between them; a second arm with an equal count would make it matter. Likewise
// getBitsPerPixelForFormat asks about a given format with one argument and about the texture's own
// with none. The const in getStringForFormat's signature is part of the type that pick matches.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(getShaderProgram),
    JSB_METHOD(initWithETCFile),
    JSB_FN("getStringForFormat", jsb::Method, JSB_PREFIX "getStringForFormat",
           pick<const char*() const>(&Self::getStringForFormat)),
    JSB_FN("initWithImage", jsb::Method, JSB_PREFIX "initWithImage", kInitWithImage),
    JSB_METHOD(setShaderProgram),
    JSB_METHOD(getMaxS),
    JSB_METHOD(hasPremultipliedAlpha),
    JSB_METHOD(getPixelsHigh),
    JSB_FN("getBitsPerPixelForFormat", jsb::Overloaded, JSB_PREFIX "getBitsPerPixelForFormat",
           kFormatBits, kOwnBits),
    JSB_METHOD(getName),
    JSB_FN("initWithString", jsb::Overloaded, JSB_PREFIX "initWithString",
           pick<bool(const char*, const FontDefinition&)>(&Self::initWithString), kText3, kText4,
           kText5,
           pick<bool(const char*, const char*, float, const Size&, TextHAlignment, TextVAlignment)>(
               &Self::initWithString)),
    JSB_METHOD(setMaxT),
    JSB_METHOD(drawInRect),
    JSB_METHOD(getContentSize),
    JSB_METHOD(getMaxT),
    JSB_METHOD(setAliasTexParameters),
    JSB_METHOD(setAntiAliasTexParameters),
    JSB_METHOD(generateMipmap),
    JSB_METHOD(getPixelFormat),
    JSB_METHOD(getContentSizeInPixels),
    JSB_METHOD(getPixelsWide),
    JSB_METHOD(drawAtPoint),
    JSB_METHOD(hasMipmaps),
    JSB_METHOD(initWithPVRFile),
    JSB_METHOD(setMaxS),
    JSB_CTOR(Self),
    JS_FS_END,
};

// Called on the class, not on a texture: the default alpha format and the PVR premultiplied
// setting are shared, so a script that changes one for a single load should put it back
// afterwards.
const JSFunctionSpec kStatics[] = {
    JSB_FN("setDefaultAlphaPixelFormat", jsb::StaticChecked, JSB_PREFIX "setDefaultAlphaPixelFormat",
           &Self::setDefaultAlphaPixelFormat),
    JSB_FN("getDefaultAlphaPixelFormat", jsb::Static, JSB_PREFIX "getDefaultAlphaPixelFormat",
           &Self::getDefaultAlphaPixelFormat),
    JSB_FN("PVRImagesHavePremultipliedAlpha", jsb::StaticChecked,
           JSB_PREFIX "PVRImagesHavePremultipliedAlpha", &Self::PVRImagesHavePremultipliedAlpha),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// No parent is named, so scripts find only the methods in the table above, with no inherited
// engine ones.
JSB_CLASS(tessera::Texture2D, Texture2D, {
    .name = "Texture2D",
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
