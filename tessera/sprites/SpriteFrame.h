#pragma once
// One image inside a texture: its rectangle, whether it is stored rotated by 90 degrees, the trim
// offset from the centre of its untrimmed size and that untrimmed size, each kept in points and in
// pixels (pixels = points x the director's content scale factor). A frame may name its texture file
// instead of holding the texture.
#include <string>

#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"
#include "tessera/base/Point.h"
#include "tessera/base/Rect.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"

namespace tessera {

class Texture2D;

class SpriteFrame : public Object, public Clonable {
public:
    SpriteFrame();
    ~SpriteFrame() override;

    // rect in points.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTextureFilename(const char* filename, const Rect& rect);
    // Everything in pixels.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                          const Point& offsetInPixels, const Size& originalSizeInPixels);
    static SpriteFrame* createWithTextureFilename(const char* filename, const Rect& rectInPixels, bool rotated,
                                                  const Point& offsetInPixels, const Size& originalSizeInPixels);

    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTextureFilename(const char* filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Point& offsetInPixels,
                         const Size& originalSizeInPixels);
    bool initWithTextureFilename(const char* filename, const Rect& rectInPixels, bool rotated,
                                 const Point& offsetInPixels, const Size& originalSizeInPixels);

    // A new frame with the same values and texture, autoreleased.
    SpriteFrame* clone() override;

    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect);
    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& rectInPixels);
    const Point& getOffset() const { return _offset; }
    void setOffset(const Point& offset);
    const Point& getOffsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(const Point& offsetInPixels);
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& originalSize);
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& originalSizeInPixels);
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }

    void setTexture(Texture2D* texture);
    // The texture, or the one the texture cache loads for the file name (not kept here).
    Texture2D* getTexture();
    const std::string& getTextureFilename() const { return _textureFilename; }

private:
    Point _offset;
    Size _originalSize;
    Rect _rectInPixels;
    bool _rotated = false;
    Rect _rect;
    Point _offsetInPixels;
    Size _originalSizeInPixels;
    Retained<Texture2D> _texture;
    std::string _textureFilename;
};

}  // namespace tessera
