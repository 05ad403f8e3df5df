#pragma once
// The textured rectangle of the scene graph: one quad cut from a texture by a rectangle, possibly
// stored rotated by 90 degrees in a sprite sheet, trimmed and flipped. A free sprite draws itself
// with one triangle strip; a batched one keeps its quad in its batch node's atlas and only marks
// itself dirty when it changes. A sprite without a texture shows a shared 2x2 white texture.
#include "tessera/base/AffineTransform.h"
#include "tessera/base/Retained.h"
#include "tessera/scene/NodeRGBA.h"
#include "tessera/textures/TextureProtocol.h"
#include "tessera/textures/TexturedQuad.h"

namespace tessera {

class SpriteBatchNode;
class SpriteFrame;
class TextureAtlas;

// atlasIndex of a sprite that has no quad in an atlas.
inline constexpr int kSpriteIndexNotInitialized = -1;

class Sprite : public NodeRGBA, public TextureProtocol {
public:
    Sprite();
    ~Sprite() override;

    // Each null when its init fails (missing texture, file or frame).
    static Sprite* create();
    static Sprite* create(const char* file);
    static Sprite* create(const char* file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const char* name);

    // No texture: the white placeholder with a zero rectangle.
    bool init() override;
    // The whole texture (its content size in points); false for a null texture.
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* name);
    virtual bool initWithFile(const char* file);
    virtual bool initWithFile(const char* file, const Rect& rect);

    virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(SpriteBatchNode* batchNode);

    // Points; the untrimmed size is the rect's size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect);
    virtual void setDisplayFrame(SpriteFrame* frame);
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new autoreleased frame of what is shown.
    virtual SpriteFrame* getDisplayFrame();
    // Nothing for an unknown animation or an index out of range.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    virtual bool isDirty() const { return _dirty; }
    virtual void setDirty(bool dirty) { _dirty = dirty; }

    // Null: the shared white texture. Ignored while batched (the batch node's texture is used).
    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return _texture; }
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    virtual void setTextureCoords(Rect rect);
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);

    // ---- Node ----
    void setVertexZ(float vertexZ) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    using NodeRGBA::setPosition;
    void setPosition(const Point& position) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setAnchorPoint(const Point& anchorPoint) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationX(float rotationX) override;
    void setRotationY(float rotationY) override;
    void ignoreAnchorPointForPosition(bool ignore) override;
    using NodeRGBA::addChild;
    // A batched sprite takes only sprites as children.
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup) override;
    using NodeRGBA::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void updateTransform() override;

    // ---- NodeRGBA ----
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    void setFlipX(bool flipX);
    bool isFlipX() const { return _flipX; }
    void setFlipY(bool flipY);
    bool isFlipY() const { return _flipY; }

    int getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(int atlasIndex) { _atlasIndex = atlasIndex; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas = textureAtlas; }
    const Point& getOffsetPosition() const { return _offsetPosition; }
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const TexturedQuad& getQuad() const { return _quad; }
    bool hasChildren() const { return _hasChildren; }
    bool isShouldBeHidden() const { return _shouldBeHidden; }

protected:
    // Writes the displayed colour (premultiplied when the opacity modifies it) into the quad.
    void updateColor();
    // The four vertex positions from offsetPosition and rect (free sprites).
    void updateVertexPositions();
    // After a property change of a batched sprite: its quad (and its subtree's) needs a refresh.
    void markBatchedDirty();

    TextureAtlas* _textureAtlas = nullptr;  // the batch node's, while batched
    int _atlasIndex = kSpriteIndexNotInitialized;
    SpriteBatchNode* _batchNode = nullptr;  // not retained
    bool _dirty = false;
    bool _recursiveDirty = false;
    bool _hasChildren = false;
    bool _shouldBeHidden = false;
    AffineTransform _transformToBatch{};
    BlendFunc _blendFunc{0, 0};
    Retained<Texture2D> _texture;
    Rect _rect;
    bool _rectRotated = false;
    Point _offsetPosition;
    Point _unflippedOffsetPositionFromCenter;
    TexturedQuad _quad{};
    bool _opacityModifyRGB = false;
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace tessera
