/*
 * Builds sprite frames and keeps their point and pixel values in step. The factories hand an init
 * method to makeAutoreleased, and each init ends in the five-argument initWithTexture, which
 * stores the geometry through the pixel setters. Each geometry setter writes both copies with the
 * scale factor in force at that moment, so a later change of the factor leaves stored values as
 * they are. A frame made from a file name holds no texture, and getTexture asks the texture cache
 * for it on each call.
 */
#include "tessera/sprites/SpriteFrame.h"

#include "tessera/base/Create.h"
#include "tessera/director/Director.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

namespace {

float contentScale() { return Director::getInstance()->getContentScaleFactor(); }

Rect scaled(const Rect& r, float s) { return Rect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s); }
Point scaled(const Point& p, float s) { return Point(p.x * s, p.y * s); }
Size scaled(const Size& size, float s) { return Size(size.width * s, size.height * s); }
// Divides by the factor, so the factor must not be zero. At factor 2 a rectangle of (20, 40, 64,
// 32) pixels becomes (10, 20, 32, 16) points.
Rect unscaled(const Rect& r, float s) { return Rect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s); }
Point unscaled(const Point& p, float s) { return Point(p.x / s, p.y / s); }
Size unscaled(const Size& size, float s) { return Size(size.width / s, size.height / s); }

using PointsInit = bool (SpriteFrame::*)(Texture2D*, const Rect&);
using PointsFileInit = bool (SpriteFrame::*)(const char*, const Rect&);
using PixelsInit = bool (SpriteFrame::*)(Texture2D*, const Rect&, bool, const Point&, const Size&);
using PixelsFileInit = bool (SpriteFrame::*)(const char*, const Rect&, bool, const Point&, const Size&);

}  // namespace

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame() = default;

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // The cast picks the two-argument overload; the bare name stands for two functions and a
    // template could not deduce which one is meant.
    return makeAutoreleased<SpriteFrame>(static_cast<PointsInit>(&SpriteFrame::initWithTexture), texture, rect);
}

SpriteFrame* SpriteFrame::createWithTextureFilename(const char* filename, const Rect& rect) {
    return makeAutoreleased<SpriteFrame>(static_cast<PointsFileInit>(&SpriteFrame::initWithTextureFilename),
                                         filename, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                            const Point& offsetInPixels, const Size& originalSizeInPixels) {
    return makeAutoreleased<SpriteFrame>(static_cast<PixelsInit>(&SpriteFrame::initWithTexture), texture,
                                         rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
}

SpriteFrame* SpriteFrame::createWithTextureFilename(const char* filename, const Rect& rectInPixels, bool rotated,
                                                    const Point& offsetInPixels, const Size& originalSizeInPixels) {
    return makeAutoreleased<SpriteFrame>(static_cast<PixelsFileInit>(&SpriteFrame::initWithTextureFilename),
                                         filename, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
}

// Takes the rectangle as an untrimmed, unrotated image: no offset, and an original size equal to
// its own. At factor 2 a 32 x 16 point rectangle passes on 64 x 32 pixels for both sizes, and the
// pixel setters derive the points again.
bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    Rect inPixels = scaled(rect, contentScale());
    return initWithTexture(texture, inPixels, false, Point::ZERO, inPixels.size);
}

bool SpriteFrame::initWithTextureFilename(const char* filename, const Rect& rect) {
    Rect inPixels = scaled(rect, contentScale());
    return initWithTextureFilename(filename, inPixels, false, Point::ZERO, inPixels.size);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                  const Point& offsetInPixels, const Size& originalSizeInPixels) {
    _texture = texture;
    // Drops the name left by an earlier init, so a frame set up again with a texture no longer
    // refers to a file.
    _textureFilename.clear();
    setRectInPixels(rectInPixels);
    setOffsetInPixels(offsetInPixels);
    setOriginalSizeInPixels(originalSizeInPixels);
    _rotated = rotated;
    return true;
}

bool SpriteFrame::initWithTextureFilename(const char* filename, const Rect& rectInPixels, bool rotated,
                                          const Point& offsetInPixels, const Size& originalSizeInPixels) {
    // Has to run before the name is stored, because it clears _textureFilename.
    initWithTexture(nullptr, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    // A std::string must not be built from a null pointer, so null becomes an empty name, for
    // which getTexture returns null.
    _textureFilename = filename ? filename : "";
    return true;
}

SpriteFrame* SpriteFrame::clone() {
    auto* copy = newAutoreleased<SpriteFrame>();
    // Only the pixel values are passed; the copy's point values are derived from them again.
    copy->initWithTexture(_texture, _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
    // Copied after the init, which has just cleared it.
    copy->_textureFilename = _textureFilename;
    return copy;
}

// The value given is kept exactly and the other unit is derived from it; the offset and original
// size setters work the same way.
void SpriteFrame::setRect(const Rect& rect) {
    _rect = rect;
    _rectInPixels = scaled(rect, contentScale());
}

void SpriteFrame::setRectInPixels(const Rect& rectInPixels) {
    _rectInPixels = rectInPixels;
    _rect = unscaled(rectInPixels, contentScale());
}

void SpriteFrame::setOffset(const Point& offset) {
    _offset = offset;
    _offsetInPixels = scaled(offset, contentScale());
}

void SpriteFrame::setOffsetInPixels(const Point& offsetInPixels) {
    _offsetInPixels = offsetInPixels;
    _offset = unscaled(offsetInPixels, contentScale());
}

void SpriteFrame::setOriginalSize(const Size& originalSize) {
    _originalSize = originalSize;
    _originalSizeInPixels = scaled(originalSize, contentScale());
}

void SpriteFrame::setOriginalSizeInPixels(const Size& originalSizeInPixels) {
    _originalSizeInPixels = originalSizeInPixels;
    _originalSize = unscaled(originalSizeInPixels, contentScale());
}

// Leaves the file name alone, so setting null on a frame with a file name makes getTexture go back
// to the file.
void SpriteFrame::setTexture(Texture2D* texture) { _texture = texture; }

// A held texture wins over the file name. The cache's texture is not stored in the frame, so the
// next call asks the cache again.
Texture2D* SpriteFrame::getTexture() {
    if (_texture) return _texture;
    if (!_textureFilename.empty()) return TextureCache::getInstance()->addImage(_textureFilename.c_str());
    return nullptr;
}

}  // namespace tessera
