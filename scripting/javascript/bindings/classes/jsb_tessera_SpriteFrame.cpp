// "SpriteFrame": a rectangle of a texture with its rotation, trim offset and untrimmed size.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/textures/Texture2D.h"

namespace {
namespace JSB_FILE {

using Self = tessera::SpriteFrame;
using tessera::Point;
using tessera::Rect;
using tessera::Size;
using tessera::Texture2D;
using jsb::pick;
// Has to stand before both tables: JSB_PREFIX "create" joins two adjacent literals into
// "js_tessera_SpriteFrame_create". The #undef after the tables ends its reach.
#define JSB_PREFIX "js_tessera_SpriteFrame_"

// Two arguments: the rectangle in points. Five: rectangle, rotation, offset and size in pixels.
using Points = bool(Texture2D*, const Rect&);
using Pixels = bool(Texture2D*, const Rect&, bool, const Point&, const Size&);
using FilePoints = bool(const char*, const Rect&);
using FilePixels = bool(const char*, const Rect&, bool, const Point&, const Size&);

// Both init methods offer two or five arguments and nothing between, so a rotation cannot be
// passed without the offset and size. The unit changes with the form: where a point is two pixels,
// a width of 32 means 64 pixels in the short form but 32 in the long one. JS_FS_END must stay
// last, as it marks where the table stops.
const JSFunctionSpec kMethods[] = {
    JSB_METHOD(clone),
    JSB_METHOD(setRotated),
    JSB_METHOD(setTexture),
    JSB_FN("initWithTexture", jsb::Overloaded, JSB_PREFIX "initWithTexture",
           pick<Points>(&Self::initWithTexture), pick<Pixels>(&Self::initWithTexture)),
    JSB_METHOD(setRectInPixels),
    JSB_METHOD(getTexture),
    JSB_METHOD(getRect),
    JSB_METHOD(setOffsetInPixels),
    JSB_METHOD(getRectInPixels),
    JSB_METHOD(setOriginalSize),
    JSB_METHOD(getOriginalSizeInPixels),
    JSB_METHOD(setOriginalSizeInPixels),
    JSB_METHOD(setOffset),
    JSB_METHOD(getOffset),
    JSB_METHOD(isRotated),
    JSB_FN("initWithTextureFilename", jsb::Overloaded, JSB_PREFIX "initWithTextureFilename",
           pick<FilePoints>(&Self::initWithTextureFilename),
           pick<FilePixels>(&Self::initWithTextureFilename)),
    JSB_METHOD(setRect),
    JSB_METHOD(getOffsetInPixels),
    JSB_METHOD(getOriginalSize),
    JSB_CTOR(Self),
    JS_FS_END,
};

// Scripts see the engine's createWithTextureFilename as "create". The signatures are written out
// because the aliases above return bool, while these factories return a frame. create(file, rect)
// takes the first arm; create(file, rect, true, offset, size) takes the second.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create",
           pick<Self*(const char*, const Rect&)>(&Self::createWithTextureFilename),
           pick<Self*(const char*, const Rect&, bool, const Point&, const Size&)>(
               &Self::createWithTextureFilename)),
    JSB_FN("createWithTexture", jsb::Static, JSB_PREFIX "createWithTexture",
           pick<Self*(Texture2D*, const Rect&)>(&Self::createWithTexture),
           pick<Self*(Texture2D*, const Rect&, bool, const Point&, const Size&)>(
               &Self::createWithTexture)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// Designated initialisers must keep the order in which the fields are declared, so a new field
// goes in its place, not simply at the end.
JSB_CLASS(tessera::SpriteFrame, SpriteFrame, {
    .name = "SpriteFrame",
    .constructor = jsb::plain<Self>,
    .methods = kMethods,
    .statics = kStatics,
});
