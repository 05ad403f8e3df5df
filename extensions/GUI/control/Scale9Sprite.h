#pragma once
// A nine-slice sprite: a rectangle of a texture cut by cap insets into four corners, four edges and
// a centre, drawn through one batch node, so the node takes any content size while the corners keep
// theirs and the edges and centre stretch. The parts are placed lazily, at the next visit after a
// size change.
#include "tessera/base/Rect.h"
#include "tessera/base/Retained.h"
#include "tessera/scene/NodeRGBA.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"

namespace tessera {
class SpriteFrame;
}  // namespace tessera

namespace tessera::extension {

class Scale9Sprite : public tessera::NodeRGBA {
public:
    Scale9Sprite() = default;
    ~Scale9Sprite() override;

    // Each null when its initialiser fails.
    static Scale9Sprite* create(const char* file, const tessera::Rect& rect, const tessera::Rect& capInsets);
    static Scale9Sprite* create(const char* file, const tessera::Rect& rect);
    static Scale9Sprite* create(const tessera::Rect& capInsets, const char* file);
    static Scale9Sprite* create(const char* file);
    static Scale9Sprite* create();
    static Scale9Sprite* createWithSpriteFrame(tessera::SpriteFrame* frame, const tessera::Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(tessera::SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrameName(const char* name, const tessera::Rect& capInsets);
    // Logs "Could not allocate Scale9Sprite()" when the frame cache has no frame of that name.
    static Scale9Sprite* createWithSpriteFrameName(const char* name);

    // A new sprite over this one's batch node and sprite rect, cut as not rotated.
    Scale9Sprite* resizableSpriteWithCapInsets(const tessera::Rect& capInsets);

    // Empty: no batch node, no parts.
    bool init() override;
    virtual bool initWithFile(const char* file, const tessera::Rect& rect, const tessera::Rect& capInsets);
    virtual bool initWithFile(const char* file, const tessera::Rect& rect);
    virtual bool initWithFile(const tessera::Rect& capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(tessera::SpriteFrame* frame, const tessera::Rect& capInsets);
    virtual bool initWithSpriteFrame(tessera::SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* name, const tessera::Rect& capInsets);
    virtual bool initWithSpriteFrameName(const char* name);
    virtual bool initWithBatchNode(tessera::SpriteBatchNode* batchNode, const tessera::Rect& rect, bool rotated,
                                   const tessera::Rect& capInsets);
    virtual bool initWithBatchNode(tessera::SpriteBatchNode* batchNode, const tessera::Rect& rect,
                                   const tessera::Rect& capInsets);
    // Rebuilds the nine parts; the preferred size becomes the rect's size.
    virtual bool updateWithBatchNode(tessera::SpriteBatchNode* batchNode, const tessera::Rect& rect, bool rotated,
                                     const tessera::Rect& capInsets);
    // Rebuilds over the frame with zero insets and sets the four inset values to 0.
    virtual void setSpriteFrame(tessera::SpriteFrame* frame);

    virtual tessera::Size getOriginalSize() const { return _originalSize; }
    virtual tessera::Size getPreferredSize() const { return _preferredSize; }
    virtual void setPreferredSize(const tessera::Size& size);
    virtual tessera::Rect getCapInsets() const { return _capInsets; }
    // Rebuilds with the new insets, keeping the content size.
    virtual void setCapInsets(const tessera::Rect& capInsets);
    virtual float getInsetLeft() const { return _insetLeft; }
    virtual void setInsetLeft(float inset);
    virtual float getInsetTop() const { return _insetTop; }
    virtual void setInsetTop(float inset);
    virtual float getInsetRight() const { return _insetRight; }
    virtual void setInsetRight(float inset);
    virtual float getInsetBottom() const { return _insetBottom; }
    virtual void setInsetBottom(float inset);

    void setContentSize(const tessera::Size& size) override;
    void visit() override;

    uint8_t getOpacity() const override { return _realOpacity; }
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    const tessera::Color3B& getColor() const override { return _realColor; }
    void setColor(const tessera::Color3B& color) override;
    void updateDisplayedColor(const tessera::Color3B& parentColor) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // The parts and their batch node (null before an image is given).
    tessera::SpriteBatchNode* getBatchNode() const { return _scale9Image; }
    tessera::Sprite* getCentre() const { return _centre; }
    tessera::Sprite* getTopLeft() const { return _topLeft; }
    tessera::Sprite* getTopRight() const { return _topRight; }
    tessera::Sprite* getBottomLeft() const { return _bottomLeft; }
    tessera::Sprite* getBottomRight() const { return _bottomRight; }
    tessera::Sprite* getTop() const { return _top; }
    tessera::Sprite* getBottom() const { return _bottom; }
    tessera::Sprite* getLeft() const { return _left; }
    tessera::Sprite* getRight() const { return _right; }
    const tessera::Rect& getSpriteRect() const { return _spriteRect; }
    bool isSpriteFrameRotated() const { return _spriteFrameRotated; }
    const tessera::Rect& getInternalCapInsets() const { return _capInsetsInternal; }

protected:
    void updateCapInset();
    void updatePositions();
    // Applies `apply` to every part of the batch node that has colour and opacity.
    template <typename F>
    void forEachPart(F apply);

    bool _spritesGenerated = false;
    tessera::Rect _spriteRect;
    bool _spriteFrameRotated = false;
    tessera::Rect _capInsetsInternal;
    bool _positionsAreDirty = false;
    tessera::Retained<tessera::SpriteBatchNode> _scale9Image;
    tessera::Retained<tessera::Sprite> _topLeft;
    tessera::Retained<tessera::Sprite> _top;
    tessera::Retained<tessera::Sprite> _topRight;
    tessera::Retained<tessera::Sprite> _left;
    tessera::Retained<tessera::Sprite> _centre;
    tessera::Retained<tessera::Sprite> _right;
    tessera::Retained<tessera::Sprite> _bottomLeft;
    tessera::Retained<tessera::Sprite> _bottom;
    tessera::Retained<tessera::Sprite> _bottomRight;
    bool _opacityModifyRGB = false;
    tessera::Size _originalSize;
    tessera::Size _preferredSize;
    tessera::Rect _capInsets;
    float _insetLeft = 0;
    float _insetTop = 0;
    float _insetRight = 0;
    float _insetBottom = 0;
};

}  // namespace tessera::extension
