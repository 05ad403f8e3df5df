/*
 * Turns a texture, a rectangle in points and node properties into one textured quad.
 * setTextureRect computes content size, texture coordinates and trimmed offset, and updateColor
 * fills the vertex colours. A sprite without a batch node keeps its vertices in local space and
 * issues its own GL draw. A batched sprite marks itself and its descendants dirty instead;
 * updateTransform then computes the corners in batch space and writes the quad to its slot in the
 * shared texture atlas. Sprite frames and animations enter through setDisplayFrame, which sets
 * offset, texture and rotation before the rectangle.
 */
#include "tessera/sprites/Sprite.h"

#include <GLES2/gl2.h>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Log.h"
#include "tessera/director/Director.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/sprites/Animation.h"
#include "tessera/sprites/AnimationCache.h"
#include "tessera/sprites/AnimationFrame.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tessera/platform/Image.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

namespace {

// The cache key of the shared placeholder texture.
constexpr const char* kWhiteTextureKey = "cc_2x2_white_image";

float contentScale() { return Director::getInstance()->getContentScaleFactor(); }

// Rectangles are kept in points, while texture coordinates are worked out from pixel sizes. At a
// content scale of 2, (10, 20, 30, 40) becomes (20, 40, 60, 80).
Rect toPixels(const Rect& r) {
    float s = contentScale();
    return Rect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

// The cached 2x2 opaque white texture, made on first use.
Texture2D* whiteTexture() {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* texture = cache->textureForKey(kWhiteTextureKey)) return texture;
    static const unsigned char kWhite[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Retained<Image> image(newAutoreleased<Image>());
    if (!image->initWithImageData(kWhite, sizeof(kWhite), Image::Format::RAW_DATA, 2, 2, 8)) return nullptr;
    return cache->addUIImage(image, kWhiteTextureKey);
}

}  // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

// ---- creation ----

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::create(const char* file) {
    return makeAutoreleased<Sprite>(static_cast<bool (Sprite::*)(const char*)>(&Sprite::initWithFile), file);
}

Sprite* Sprite::create(const char* file, const Rect& rect) {
    return makeAutoreleased<Sprite>(static_cast<bool (Sprite::*)(const char*, const Rect&)>(&Sprite::initWithFile),
                                    file, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeAutoreleased<Sprite>(static_cast<bool (Sprite::*)(Texture2D*)>(&Sprite::initWithTexture), texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeAutoreleased<Sprite>(
        static_cast<bool (Sprite::*)(Texture2D*, const Rect&)>(&Sprite::initWithTexture), texture, rect);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return makeAutoreleased<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const char* name) {
    return createWithSpriteFrame(name ? SpriteFrameCache::getInstance()->getSpriteFrameByName(name) : nullptr);
}

// The null texture selects the white placeholder, and the empty rectangle gives a quad without
// area until a texture rectangle is set.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!NodeRGBA::init()) return false;
    // Must be null before setTexture below, which leaves the texture alone for a batched sprite.
    _batchNode = nullptr;
    _recursiveDirty = false;
    setDirty(false);
    _opacityModifyRGB = true;
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    _flipX = _flipY = false;
    setAnchorPoint(Point(0.5f, 0.5f));
    _offsetPosition = Point::ZERO;
    _hasChildren = false;

    _quad = TexturedQuad{};
    const Color4B white(255, 255, 255, 255);
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = white;

    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    // The texture comes before the rectangle, because setTextureCoords divides by the texture's
    // pixel size and does nothing without one.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    setBatchNode(nullptr);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    // Sets the sprite up as if the frame were untrimmed and unrotated; setDisplayFrame then
    // applies its offset, rotation and original size.
    bool ok = initWithTexture(frame->getTexture(), frame->getRect());
    setDisplayFrame(frame);
    return ok;
}

bool Sprite::initWithSpriteFrameName(const char* name) {
    SpriteFrame* frame = name ? SpriteFrameCache::getInstance()->getSpriteFrameByName(name) : nullptr;
    return frame && initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const char* file) {
    Texture2D* texture = file ? TextureCache::getInstance()->addImage(file) : nullptr;
    if (!texture) return false;
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height), false);
}

bool Sprite::initWithFile(const char* file, const Rect& rect) {
    Texture2D* texture = file ? TextureCache::getInstance()->addImage(file) : nullptr;
    if (!texture) return false;
    return initWithTexture(texture, rect, false);
}

// ---- texture and rectangle ----

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) texture = whiteTexture();
    // A batched sprite draws with its batch node's texture.
    if (_batchNode) return;
    if (texture == _texture.get()) return;
    _texture = texture;
    updateBlendFunc();
}

void Sprite::updateBlendFunc() {
    // Premultiplied texels already carry their alpha, so the source factor is one and the vertex
    // colour has to be scaled by opacity too. Otherwise the blend stage multiplies by alpha and
    // the vertex colour must stay unscaled, or opacity would count twice.
    if (_texture && _texture->hasPremultipliedAlpha()) {
        _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(true);
    } else {
        _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(false);
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // Later steps read what earlier ones store: the texture coordinates need the rotation flag,
    // and the offset needs both the content size and _rect.
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    // The offset runs between the centres of the untrimmed and the trimmed picture. Adding half
    // the size difference turns it into the lower left corner: for an untrimmed width of 100, a
    // trimmed width of 60 and an offset of 5, x is 5 + 20 = 25, or -5 + 20 = 15 when flipped.
    Point relative = _unflippedOffsetPositionFromCenter;
    if (_flipX) relative.x = -relative.x;
    if (_flipY) relative.y = -relative.y;
    _offsetPosition.x = relative.x + (_contentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = relative.y + (_contentSize.height - _rect.size.height) / 2;

    // A batched sprite needs corners in batch space, which updateTransform computes later.
    if (_batchNode) {
        setDirty(true);
    } else {
        updateVertexPositions();
    }
}

void Sprite::updateVertexPositions() {
    // The corners start at the trimmed offset, so borders cut from the picture still count in the
    // content size but not in the quad.
    float x1 = _offsetPosition.x;
    float y1 = _offsetPosition.y;
    float x2 = x1 + _rect.size.width;
    float y2 = y1 + _rect.size.height;
    _quad.bl.vertices = {x1, y1, 0};
    _quad.br.vertices = {x2, y1, 0};
    _quad.tl.vertices = {x1, y2, 0};
    _quad.tr.vertices = {x2, y2, 0};
}

void Sprite::setVertexRect(const Rect& rect) { _rect = rect; }

void Sprite::setTextureCoords(Rect rect) {
    rect = toPixels(rect);
    // A batched sprite samples the atlas texture, not its own; with no texture to measure, the old
    // coordinates stay.
    Texture2D* texture = _batchNode ? (_textureAtlas ? _textureAtlas->getTexture() : nullptr) : _texture.get();
    if (!texture) return;
    auto W = static_cast<float>(texture->getPixelsWide());
    auto H = static_cast<float>(texture->getPixelsHigh());
    float left, right, top, bottom;
    // The picture lies turned by 90 degrees in the texture, so its height runs along the texture's
    // x axis and its width along y. A 30 x 10 rectangle at the origin of a 100 x 100 texture, at
    // content scale 1, covers 0 to 0.1 across and 0 to 0.3 down. For the same reason a horizontal
    // flip swaps top and bottom.
    if (_rectRotated) {
        left = rect.origin.x / W;
        right = (rect.origin.x + rect.size.height) / W;
        top = rect.origin.y / H;
        bottom = (rect.origin.y + rect.size.width) / H;
        if (_flipX) std::swap(top, bottom);
        if (_flipY) std::swap(left, right);
        _quad.bl.texCoords = {left, top};
        _quad.br.texCoords = {left, bottom};
        _quad.tl.texCoords = {right, top};
        _quad.tr.texCoords = {right, bottom};
    } else {
        left = rect.origin.x / W;
        right = (rect.origin.x + rect.size.width) / W;
        top = rect.origin.y / H;
        bottom = (rect.origin.y + rect.size.height) / H;
        // Flipping swaps the sampled edges and leaves the corner order alone. With left 0.2 and
        // right 0.5, the left corners sample 0.5.
        if (_flipX) std::swap(left, right);
        if (_flipY) std::swap(top, bottom);
        _quad.bl.texCoords = {left, bottom};
        _quad.br.texCoords = {right, bottom};
        _quad.tl.texCoords = {left, top};
        _quad.tr.texCoords = {right, top};
    }
}

void Sprite::setFlipX(bool flipX) {
    if (_flipX == flipX) return;
    _flipX = flipX;
    // Passing the current values again recomputes coordinates and offset. The offset is derived
    // from the stored unflipped one, so flipping twice returns to the start.
    setTextureRect(_rect, _rectRotated, _contentSize);
}

void Sprite::setFlipY(bool flipY) {
    if (_flipY == flipY) return;
    _flipY = flipY;
    setTextureRect(_rect, _rectRotated, _contentSize);
}

// ---- batching ----

void Sprite::setBatchNode(SpriteBatchNode* batchNode) {
    _batchNode = batchNode;
    if (batchNode) {
        _transformToBatch = AffineTransformMakeIdentity();
        _textureAtlas = batchNode->getTextureAtlas();
    } else {
        _textureAtlas = nullptr;
        _atlasIndex = kSpriteIndexNotInitialized;
        _recursiveDirty = false;
        setDirty(false);
        // updateTransform may have left batch space corners in the quad; drawing alone needs local
        // ones.
        updateVertexPositions();
    }
}

void Sprite::markBatchedDirty() {
    // A set _recursiveDirty means the descendants are marked already, so several property changes
    // before the next update walk the tree once.
    if (!_batchNode || _recursiveDirty) return;
    _recursiveDirty = true;
    setDirty(true);
    // Descendants build their corners from this sprite's _transformToBatch, so they go stale with
    // it.
    if (_hasChildren) setDirtyRecursively(true);
}

void Sprite::setDirtyRecursively(bool value) {
    _recursiveDirty = value;
    setDirty(value);
    if (!_hasChildren || !_children) return;
    for (unsigned int i = 0; i < _children->count(); ++i) {
        if (auto* child = dynamic_cast<Sprite*>(_children->getObjectAtIndex(i))) child->setDirtyRecursively(true);
    }
}

void Sprite::setReorderChildDirtyRecursively() {
    if (_reorderChildDirty) return;
    _reorderChildDirty = true;
    // Ancestors need the flag because sortAllChildren returns at once without it and would not
    // reach a reordered grandchild.
    for (Node* node = _parent; node && node != static_cast<Node*>(_batchNode); node = node->getParent()) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        if (!sprite) break;
        sprite->setReorderChildDirtyRecursively();
    }
}

void Sprite::updateTransform() {
    if (isDirty()) {
        auto* parentSprite = _parent != static_cast<Node*>(_batchNode) ? dynamic_cast<Sprite*>(_parent) : nullptr;
        if (!_visible || (parentSprite && parentSprite->_shouldBeHidden)) {
            // The quad keeps its atlas slot, and corners on one point draw nothing. Child sprites
            // see _shouldBeHidden and collapse as well.
            _quad.br.vertices = _quad.tl.vertices = _quad.tr.vertices = _quad.bl.vertices = {0, 0, 0};
            _shouldBeHidden = true;
        } else {
            _shouldBeHidden = false;
            if (!parentSprite) {
                _transformToBatch = getNodeToParentTransform();
            } else {
                // The sprite's own transform goes first, then the parent's, so the parent must be
                // up to date. With plain moves of (5, 0) and (100, 50), the sprite's origin lands
                // at (105, 50).
                _transformToBatch = AffineTransformConcat(getNodeToParentTransform(), parentSprite->_transformToBatch);
            }
            const AffineTransform& t = _transformToBatch;
            float x1 = _offsetPosition.x;
            float y1 = _offsetPosition.y;
            float x2 = x1 + _rect.size.width;
            float y2 = y1 + _rect.size.height;
            float z = _vertexZ;
            // Transforms the four corners of the local rectangle. With a = d = 2, b = c = 0 and tx
            // = 10, x values 0 and 30 become 10 and 70.
            _quad.bl.vertices = {t.a * x1 + t.c * y1 + t.tx, t.b * x1 + t.d * y1 + t.ty, z};
            _quad.br.vertices = {t.a * x2 + t.c * y1 + t.tx, t.b * x2 + t.d * y1 + t.ty, z};
            _quad.tl.vertices = {t.a * x1 + t.c * y2 + t.tx, t.b * x1 + t.d * y2 + t.ty, z};
            _quad.tr.vertices = {t.a * x2 + t.c * y2 + t.tx, t.b * x2 + t.d * y2 + t.ty, z};
        }
        if (_textureAtlas) _textureAtlas->updateQuad(&_quad, _atlasIndex);
        _recursiveDirty = false;
        setDirty(false);
    }
    NodeRGBA::updateTransform();
}

// ---- property overrides: a batched sprite's quad is rewritten at the next batch draw ----

void Sprite::setVertexZ(float vertexZ) {
    // The setters from here to setRotationY store the value in the base class and then mark;
    // without a batch node the marking does nothing.
    NodeRGBA::setVertexZ(vertexZ);
    markBatchedDirty();
}

void Sprite::setScaleX(float scaleX) {
    NodeRGBA::setScaleX(scaleX);
    markBatchedDirty();
}

void Sprite::setScaleY(float scaleY) {
    NodeRGBA::setScaleY(scaleY);
    markBatchedDirty();
}

void Sprite::setScale(float scale) {
    NodeRGBA::setScale(scale);
    markBatchedDirty();
}

void Sprite::setPosition(const Point& position) {
    NodeRGBA::setPosition(position);
    markBatchedDirty();
}

void Sprite::setSkewX(float skewX) {
    NodeRGBA::setSkewX(skewX);
    markBatchedDirty();
}

void Sprite::setSkewY(float skewY) {
    NodeRGBA::setSkewY(skewY);
    markBatchedDirty();
}

void Sprite::setAnchorPoint(const Point& anchorPoint) {
    NodeRGBA::setAnchorPoint(anchorPoint);
    markBatchedDirty();
}

void Sprite::setVisible(bool visible) {
    NodeRGBA::setVisible(visible);
    markBatchedDirty();
}

void Sprite::setRotation(float rotation) {
    NodeRGBA::setRotation(rotation);
    markBatchedDirty();
}

void Sprite::setRotationX(float rotationX) {
    NodeRGBA::setRotationX(rotationX);
    markBatchedDirty();
}

void Sprite::setRotationY(float rotationY) {
    NodeRGBA::setRotationY(rotationY);
    markBatchedDirty();
}

void Sprite::ignoreAnchorPointForPosition(bool ignore) { NodeRGBA::ignoreAnchorPointForPosition(ignore); }

// ---- children ----

void Sprite::addChild(Node* child, int zOrder, int tag) {
    // Null children and children with a parent are refused (and logged) by Node.
    if (!child || child->getParent()) {
        NodeRGBA::addChild(child, zOrder, tag);
        return;
    }
    if (_batchNode) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite) {
            log("Sprite::addChild: a batched sprite takes only sprites as children");
            return;
        }
        // Asked before the node tree changes, so a child the batch node refuses is not added here
        // either.
        if (!_batchNode->appendChild(sprite)) return;
        if (!_reorderChildDirty) setReorderChildDirtyRecursively();
    }
    NodeRGBA::addChild(child, zOrder, tag);
    _hasChildren = true;
}

void Sprite::reorderChild(Node* child, int zOrder) {
    if (!child || zOrder == child->getZOrder()) return;
    if (_batchNode && !_reorderChildDirty) {
        setReorderChildDirtyRecursively();
        _batchNode->reorderBatch(true);
    }
    NodeRGBA::reorderChild(child, zOrder);
}

void Sprite::removeChild(Node* child, bool cleanup) {
    if (_batchNode && child && child->getParent() == this) {
        // Done while the child is still attached; the parent test keeps a sprite of another parent
        // in the atlas.
        if (auto* sprite = dynamic_cast<Sprite*>(child)) _batchNode->removeSpriteFromAtlas(sprite);
    }
    NodeRGBA::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (_batchNode && _children) {
        for (unsigned int i = 0; i < _children->count(); ++i) {
            if (auto* sprite = dynamic_cast<Sprite*>(_children->getObjectAtIndex(i))) {
                _batchNode->removeSpriteFromAtlas(sprite);
            }
        }
    }
    NodeRGBA::removeAllChildrenWithCleanup(cleanup);
    _hasChildren = false;
}

void Sprite::sortAllChildren() {
    if (!_reorderChildDirty) return;
    NodeRGBA::sortAllChildren();
    // In a batch the sort also goes down into the children; a child sprite without the flag
    // returns at once.
    if (_batchNode && _children) {
        for (unsigned int i = 0; i < _children->count(); ++i) {
            static_cast<Node*>(_children->getObjectAtIndex(i))->sortAllChildren();
        }
    }
    _reorderChildDirty = false;
}

// ---- drawing ----

void Sprite::draw() {
    if (!_shaderProgram || !_texture) return;
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    // These three calls go through the state cache, so consecutive sprites with the same texture
    // and blend pair skip the GL calls.
    ccGLBlendFunc(_blendFunc.src, _blendFunc.dst);
    ccGLBindTexture2D(_texture->getName());
    ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
    // Client memory: no vertex buffer may be bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Four QuadVertex records are read in a row starting at tl, so the quad's members have to
    // follow it in memory in an order that forms a triangle strip.
    const auto* base = reinterpret_cast<const unsigned char*>(&_quad.tl);
    constexpr GLsizei stride = sizeof(QuadVertex);
    glVertexAttribPointer(kVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(QuadVertex, vertices));
    glVertexAttribPointer(kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(QuadVertex, texCoords));
    glVertexAttribPointer(kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(QuadVertex, colors));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++drawCallCount;
}

// ---- colour ----

void Sprite::updateColor() {
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_opacityModifyRGB) {
        // With opacity 128 the factor is about 0.502, and a component of 200 becomes 100 after the
        // fraction is cut off.
        float factor = static_cast<float>(_displayedOpacity / 255.0f);
        color.r = static_cast<uint8_t>(color.r * factor);
        color.g = static_cast<uint8_t>(color.g * factor);
        color.b = static_cast<uint8_t>(color.b * factor);
    }
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color;
    if (_batchNode) {
        // A colour change does not move the corners, so a sprite with a slot is rewritten at once;
        // without one it waits for updateTransform.
        if (_atlasIndex != kSpriteIndexNotInitialized && _textureAtlas) {
            _textureAtlas->updateQuad(&_quad, _atlasIndex);
        } else {
            setDirty(true);
        }
    }
}

void Sprite::setOpacity(uint8_t opacity) {
    // updateColor reads the displayed opacity and colour, so the base class has to update them
    // first. The three methods below follow the same order.
    NodeRGBA::setOpacity(opacity);
    updateColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    NodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Sprite::setColor(const Color3B& color) {
    NodeRGBA::setColor(color);
    updateColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    NodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void Sprite::setOpacityModifyRGB(bool value) {
    if (_opacityModifyRGB == value) return;
    _opacityModifyRGB = value;
    updateColor();
}

// ---- frames ----

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Has to be stored before setTextureRect, which builds the quad's offset from it.
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    Texture2D* texture = frame->getTexture();
    if (texture != _texture.get()) setTexture(texture);
    _rectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), _rectRotated, frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    Texture2D* texture = frame->getTexture();
    return frame->getRect().equals(_rect) && texture && _texture && texture->getName() == _texture->getName() &&
           frame->getOffset().equals(_unflippedOffsetPositionFromCenter);
}

SpriteFrame* Sprite::getDisplayFrame() {
    float s = contentScale();
    // Builds a new frame from the current state, with lengths in pixels: at a content scale of 2,
    // a content size of 50 x 20 is passed as 100 x 40.
    return SpriteFrame::createWithTexture(_texture, toPixels(_rect), _rectRotated,
                                          Point(_unflippedOffsetPositionFromCenter.x * s,
                                                _unflippedOffsetPositionFromCenter.y * s),
                                          Size(_contentSize.width * s, _contentSize.height * s));
}

void Sprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex) {
    if (!animationName) return;
    Animation* animation = AnimationCache::getInstance()->animationByName(animationName);
    if (!animation || !animation->getFrames()) return;
    Array* frames = animation->getFrames();
    // With three frames the indices 0, 1 and 2 pass; others leave the sprite as it is.
    if (frameIndex < 0 || static_cast<unsigned int>(frameIndex) >= frames->count()) return;
    auto* frame = static_cast<AnimationFrame*>(frames->getObjectAtIndex(static_cast<unsigned int>(frameIndex)));
    setDisplayFrame(frame->getSpriteFrame());
}

}  // namespace tessera
