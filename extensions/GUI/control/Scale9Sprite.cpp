/*
 * Draws a texture rectangle stretched to the node's content size without distorting its corners,
 * by cutting it into nine sprites held by a batch node that is this node's child. The initialisers
 * reduce their arguments to a batch node, a rectangle, a rotation flag and cap insets, from which
 * updateWithBatchNode builds the parts. Changing the insets or the frame goes through the same
 * method and replaces the parts. A size change marks the layout dirty, and visit() places the
 * parts before drawing. Opacity and colour are copied to the parts.
 */
#include "extensions/GUI/control/Scale9Sprite.h"

#include "tessera/base/AffineTransform.h"
#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Log.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tessera/textures/Texture2D.h"

namespace tessera::extension {

namespace {

// Tags of the parts inside the batch node.
enum Scale9PartTag {
    kScale9Centre,
    kScale9Top,
    kScale9Left,
    kScale9Right,
    kScale9Bottom,
    kScale9TopRight,
    kScale9TopLeft,
    kScale9BottomRight,
    kScale9BottomLeft
};

// The batch node capacity of the nine parts.
constexpr int kScale9Capacity = 9;

// A quarter turn as the float nearest to pi/2, as rotated frames are cut.
constexpr float kScale9QuarterTurn = 1.57079633f;

// The rect's width and height are the unturned ones even when rotated is true. The sprite is
// autoreleased, so the caller must add it to a parent or retain it.
tessera::Sprite* scale9Part(tessera::Texture2D* texture, const tessera::Rect& rect, bool rotated) {
    auto* sprite = new tessera::Sprite();
    sprite->initWithTexture(texture, rect, rotated);
    sprite->autorelease();
    return sprite;
}

}  // namespace

Scale9Sprite::~Scale9Sprite() = default;

// ---- creation ----

Scale9Sprite* Scale9Sprite::create(const char* file, const tessera::Rect& rect, const tessera::Rect& capInsets) {
    return tessera::makeAutoreleased<Scale9Sprite>(
        static_cast<bool (Scale9Sprite::*)(const char*, const tessera::Rect&, const tessera::Rect&)>(
            &Scale9Sprite::initWithFile),
        file, rect, capInsets);
}

Scale9Sprite* Scale9Sprite::create(const char* file, const tessera::Rect& rect) {
    return tessera::makeAutoreleased<Scale9Sprite>(
        static_cast<bool (Scale9Sprite::*)(const char*, const tessera::Rect&)>(&Scale9Sprite::initWithFile), file,
        rect);
}

// With the rect first, it means the cap insets and the whole image is used; with the file first, a
// lone rect is the area to cut.
Scale9Sprite* Scale9Sprite::create(const tessera::Rect& capInsets, const char* file) {
    return tessera::makeAutoreleased<Scale9Sprite>(
        static_cast<bool (Scale9Sprite::*)(const tessera::Rect&, const char*)>(&Scale9Sprite::initWithFile), capInsets,
        file);
}

Scale9Sprite* Scale9Sprite::create(const char* file) {
    return tessera::makeAutoreleased<Scale9Sprite>(
        static_cast<bool (Scale9Sprite::*)(const char*)>(&Scale9Sprite::initWithFile), file);
}

Scale9Sprite* Scale9Sprite::create() { return tessera::makeAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(tessera::SpriteFrame* frame, const tessera::Rect& capInsets) {
    return tessera::makeAutoreleased<Scale9Sprite>(
        static_cast<bool (Scale9Sprite::*)(tessera::SpriteFrame*, const tessera::Rect&)>(
            &Scale9Sprite::initWithSpriteFrame),
        frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(tessera::SpriteFrame* frame) {
    return tessera::makeAutoreleased<Scale9Sprite>(
        static_cast<bool (Scale9Sprite::*)(tessera::SpriteFrame*)>(&Scale9Sprite::initWithSpriteFrame), frame);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const char* name, const tessera::Rect& capInsets) {
    return tessera::makeAutoreleased<Scale9Sprite>(
        static_cast<bool (Scale9Sprite::*)(const char*, const tessera::Rect&)>(&Scale9Sprite::initWithSpriteFrameName),
        name, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const char* name) {
    Scale9Sprite* sprite = tessera::makeAutoreleased<Scale9Sprite>(
        static_cast<bool (Scale9Sprite::*)(const char*)>(&Scale9Sprite::initWithSpriteFrameName), name);
    if (!sprite) tessera::log("Could not allocate Scale9Sprite()");
    return sprite;
}

Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const tessera::Rect& capInsets) {
    // A batch node of its own on the same texture: this sprite's is its child and holds its parts.
    tessera::SpriteBatchNode* batchNode =
        _scale9Image && _scale9Image->getTexture()
            ? tessera::SpriteBatchNode::createWithTexture(_scale9Image->getTexture(), kScale9Capacity)
            : nullptr;
    // With no image the batch node is null, which initWithBatchNode accepts, so the caller gets an
    // empty sprite rather than null.
    return tessera::makeAutoreleased<Scale9Sprite>(
        static_cast<bool (Scale9Sprite::*)(tessera::SpriteBatchNode*, const tessera::Rect&, bool,
                                           const tessera::Rect&)>(&Scale9Sprite::initWithBatchNode),
        batchNode, _spriteRect, false, capInsets);
}

// ---- initialisers ----

bool Scale9Sprite::init() { return initWithBatchNode(nullptr, tessera::Rect::ZERO, tessera::Rect::ZERO); }

// A null batch node is not a failure: nothing is cut and the result is an empty sprite, which
// setSpriteFrame can fill later.
bool Scale9Sprite::initWithBatchNode(tessera::SpriteBatchNode* batchNode, const tessera::Rect& rect, bool rotated,
                                     const tessera::Rect& capInsets) {
    if (batchNode) updateWithBatchNode(batchNode, rect, rotated, capInsets);
    setAnchorPoint(tessera::Point(0.5f, 0.5f));
    _positionsAreDirty = true;
    return true;
}

bool Scale9Sprite::initWithBatchNode(tessera::SpriteBatchNode* batchNode, const tessera::Rect& rect,
                                     const tessera::Rect& capInsets) {
    return initWithBatchNode(batchNode, rect, false, capInsets);
}

bool Scale9Sprite::initWithFile(const char* file, const tessera::Rect& rect, const tessera::Rect& capInsets) {
    // An image that cannot be loaded gives no batch node (and so no sprite), as for a plain sprite.
    tessera::SpriteBatchNode* batchNode = file ? tessera::SpriteBatchNode::create(file, kScale9Capacity) : nullptr;
    if (!batchNode) return false;
    return initWithBatchNode(batchNode, rect, capInsets);
}

bool Scale9Sprite::initWithFile(const char* file, const tessera::Rect& rect) {
    return initWithFile(file, rect, tessera::Rect::ZERO);
}

// A zero rect stands for the whole texture, so the insets are measured from the image's top-left
// corner.
bool Scale9Sprite::initWithFile(const tessera::Rect& capInsets, const char* file) {
    return initWithFile(file, tessera::Rect::ZERO, capInsets);
}

bool Scale9Sprite::initWithFile(const char* file) { return initWithFile(file, tessera::Rect::ZERO); }

bool Scale9Sprite::initWithSpriteFrame(tessera::SpriteFrame* frame, const tessera::Rect& capInsets) {
    tessera::Texture2D* texture = frame ? frame->getTexture() : nullptr;
    if (!texture) return false;
    tessera::SpriteBatchNode* batchNode = tessera::SpriteBatchNode::createWithTexture(texture, kScale9Capacity);
    if (!batchNode) return false;
    return initWithBatchNode(batchNode, frame->getRect(), frame->isRotated(), capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(tessera::SpriteFrame* frame) {
    return initWithSpriteFrame(frame, tessera::Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrameName(const char* name, const tessera::Rect& capInsets) {
    tessera::SpriteFrame* frame = name ? tessera::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) : nullptr;
    if (!frame) return false;
    return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const char* name) {
    return initWithSpriteFrameName(name, tessera::Rect::ZERO);
}

// ---- building the parts ----

bool Scale9Sprite::updateWithBatchNode(tessera::SpriteBatchNode* batchNode, const tessera::Rect& givenRect,
                                       bool rotated, const tessera::Rect& capInsets) {
    // Read first and given to the new parts at the end, because freshly made sprites know nothing
    // of the values set on this node.
    const uint8_t opacity = getOpacity();
    const tessera::Color3B color = getColor();

    // Detaches the batch node too, which has to be without a parent when addChild puts it back
    // below.
    removeAllChildrenWithCleanup(true);
    // Cleared before the early return below, so that without a batch node updatePositions finds no
    // parts and leaves at once.
    _centre = nullptr;
    _top = nullptr;
    _topLeft = nullptr;
    _topRight = nullptr;
    _left = nullptr;
    _right = nullptr;
    _bottomLeft = nullptr;
    _bottom = nullptr;
    _bottomRight = nullptr;

    // Kept alive across the swap: the caller may pass the batch node this sprite already holds.
    tessera::Retained<tessera::SpriteBatchNode> keep(batchNode);
    if (_scale9Image != batchNode) _scale9Image = batchNode;
    if (!_scale9Image) return false;
    // When setCapInsets passes the batch node already in use, the old parts are still inside it
    // and would be drawn along with the new ones.
    _scale9Image->removeAllChildrenWithCleanup(true);

    _capInsets = capInsets;
    _spriteFrameRotated = rotated;

    tessera::Texture2D* texture = _scale9Image->getTexture();
    tessera::Rect rect = givenRect;
    if (rect.equals(tessera::Rect::ZERO)) {
        tessera::Size textureSize = texture ? texture->getContentSize() : tessera::Size();
        rect = tessera::Rect(0, 0, textureSize.width, textureSize.height);
    }

    _spriteRect = rect;
    _originalSize = rect.size;
    _preferredSize = _originalSize;
    const float w = rect.size.width;
    const float h = rect.size.height;
    // The insets describe the centre piece, relative to the rect and not to the texture. Zero
    // insets give equal thirds: a 30 by 60 rect gets (10, 20, 10, 20).
    _capInsetsInternal = capInsets.equals(tessera::Rect::ZERO) ? tessera::Rect(w / 3, h / 3, w / 3, h / 3) : capInsets;

    // The borders are what the centre leaves over. For a 100 by 60 rect with insets (20, 10, 50,
    // 30), left is 20 and right is 100 - 70 = 30, top is 10 and bottom is 60 - 40 = 20. The centre
    // has to lie within the rect, or a border comes out negative.
    const float left = _capInsetsInternal.origin.x;
    const float centreWidth = _capInsetsInternal.size.width;
    const float right = w - (left + centreWidth);
    const float top = _capInsetsInternal.origin.y;
    const float centreHeight = _capInsetsInternal.size.height;
    const float bottom = h - (top + centreHeight);

    // Relative to the rect's origin, y growing downwards in the texture.
    tessera::Rect centreRect(left, top, centreWidth, centreHeight);
    tessera::Rect topRect(left, 0, centreWidth, top);
    tessera::Rect bottomRect(left, top + centreHeight, centreWidth, bottom);
    tessera::Rect leftRect(0, top, left, centreHeight);
    tessera::Rect rightRect(left + centreWidth, top, right, centreHeight);
    tessera::Rect topLeftRect(0, 0, left, top);
    tessera::Rect topRightRect(left + centreWidth, 0, right, top);
    tessera::Rect bottomLeftRect(0, top + centreHeight, left, bottom);
    tessera::Rect bottomRightRect(left + centreWidth, top + centreHeight, right, bottom);

    tessera::Rect* pieces[] = {&centreRect,  &topRect,      &bottomRect,     &leftRect,       &rightRect,
                               &topLeftRect, &topRightRect, &bottomLeftRect, &bottomRightRect};
    if (!rotated) {
        for (tessera::Rect* piece : pieces) {
            piece->origin.x += rect.origin.x;
            piece->origin.y += rect.origin.y;
        }
    } else {
        // A rotated frame lies turned by a quarter in the texture. The turn sends (x, y) to (-y,
        // x), and the shift by the height brings x back into the frame's area. With a 30 by 60
        // rect at (100, 50), the top-left piece (0, 0, 10, 20) gets its origin at (100 + 60 - 20,
        // 50) = (140, 50).
        tessera::AffineTransform t = tessera::AffineTransformMakeIdentity();
        t = tessera::AffineTransformTranslate(t, rect.size.height + rect.origin.x, rect.origin.y);
        t = tessera::AffineTransformRotate(t, kScale9QuarterTurn);
        for (tessera::Rect* piece : pieces) {
            tessera::Rect turned = tessera::RectApplyAffineTransform(*piece, t);
            // Only the origin is taken from the turned box, whose width and height are swapped;
            // the piece keeps its unturned size and the sprite is told of the rotation by the
            // flag.
            piece->origin = turned.origin;
        }
    }

    // In this order, with their z-orders and tags.
    _centre = scale9Part(texture, centreRect, rotated);
    _scale9Image->addChild(_centre, 0, kScale9Centre);
    _top = scale9Part(texture, topRect, rotated);
    _scale9Image->addChild(_top, 1, kScale9Top);
    _bottom = scale9Part(texture, bottomRect, rotated);
    _scale9Image->addChild(_bottom, 1, kScale9Bottom);
    _left = scale9Part(texture, leftRect, rotated);
    _scale9Image->addChild(_left, 1, kScale9Left);
    _right = scale9Part(texture, rightRect, rotated);
    _scale9Image->addChild(_right, 1, kScale9Right);
    _topLeft = scale9Part(texture, topLeftRect, rotated);
    _scale9Image->addChild(_topLeft, 2, kScale9TopLeft);
    _topRight = scale9Part(texture, topRightRect, rotated);
    _scale9Image->addChild(_topRight, 2, kScale9TopRight);
    _bottomLeft = scale9Part(texture, bottomLeftRect, rotated);
    _scale9Image->addChild(_bottomLeft, 2, kScale9BottomLeft);
    _bottomRight = scale9Part(texture, bottomRightRect, rotated);
    _scale9Image->addChild(_bottomRight, 2, kScale9BottomRight);

    // Back to the natural size, whatever the node was stretched to before; this also marks the
    // layout dirty, so the new parts are placed at the next visit.
    setContentSize(rect.size);
    addChild(_scale9Image);

    // False during the first build. On a rebuild the setters reach the new parts through
    // forEachPart, so the parts must already be in the batch node.
    if (_spritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    _spritesGenerated = true;
    return true;
}

// Without a texture the sprite stays as it was. Otherwise the content size becomes the frame's, so
// a stretched size has to be set again afterwards.
void Scale9Sprite::setSpriteFrame(tessera::SpriteFrame* frame) {
    tessera::Texture2D* texture = frame ? frame->getTexture() : nullptr;
    if (!texture) return;
    tessera::SpriteBatchNode* batchNode = tessera::SpriteBatchNode::createWithTexture(texture, kScale9Capacity);
    if (!batchNode) return;
    updateWithBatchNode(batchNode, frame->getRect(), frame->isRotated(), tessera::Rect::ZERO);
    // Written directly, since each inset setter would rebuild the parts. Zeroes match the thirds
    // just cut and keep the old frame's insets out of a later change.
    _insetLeft = 0;
    _insetTop = 0;
    _insetRight = 0;
    _insetBottom = 0;
}

// ---- sizes and insets ----

void Scale9Sprite::setContentSize(const tessera::Size& size) {
    // Only flags the layout, so several size changes before a visit cost one pass over the parts.
    NodeRGBA::setContentSize(size);
    _positionsAreDirty = true;
}

void Scale9Sprite::setPreferredSize(const tessera::Size& size) {
    setContentSize(size);
    _preferredSize = size;
}

void Scale9Sprite::setCapInsets(const tessera::Rect& capInsets) {
    // Without an image there is nothing to cut again.
    if (!_scale9Image) return;
    // The rebuild resets the content size to that of _spriteRect, so the current one is saved and
    // put back to keep the sprite stretched.
    tessera::Size contentSize = getContentSize();
    updateWithBatchNode(_scale9Image, _spriteRect, _spriteFrameRotated, capInsets);
    setContentSize(contentSize);
}

void Scale9Sprite::updateCapInset() {
    if (_insetLeft == 0 && _insetTop == 0 && _insetRight == 0 && _insetBottom == 0) {
        setCapInsets(tessera::Rect::ZERO);
    } else {
        // Turns distances from the four edges into the centre rect: on a 100 by 60 rect, insets of
        // left 20, top 10, right 30 and bottom 20 give (20, 10, 50, 30).
        setCapInsets(tessera::Rect(_insetLeft, _insetTop, _spriteRect.size.width - _insetLeft - _insetRight,
                                   _spriteRect.size.height - _insetTop - _insetBottom));
    }
}

void Scale9Sprite::setInsetLeft(float inset) {
    _insetLeft = inset;
    updateCapInset();
}

void Scale9Sprite::setInsetTop(float inset) {
    _insetTop = inset;
    updateCapInset();
}

void Scale9Sprite::setInsetRight(float inset) {
    _insetRight = inset;
    updateCapInset();
}

void Scale9Sprite::setInsetBottom(float inset) {
    _insetBottom = inset;
    updateCapInset();
}

// ---- layout ----

void Scale9Sprite::updatePositions() {
    // Corners keep their size, the top and bottom edges stretch along x, the left and right edges
    // along y, and the centre along both. Without an image there are no parts to place.
    if (!(_topLeft && _topRight && _bottomRight && _bottomLeft && _centre)) return;
    const tessera::Size size = getContentSize();
    // What the corners leave is divided by the centre's own size. With borders of 20 and 30
    // across, 10 and 20 down, a 50 by 30 centre and a content size of 200 by 90, the scales are
    // 150 / 50 = 3 and 60 / 30 = 2. The right column then starts at x = 20 + 150 = 170 and the top
    // row at y = 20 + 60 = 80.
    const float sizableWidth = size.width - _topLeft->getContentSize().width - _topRight->getContentSize().width;
    const float sizableHeight = size.height - _topLeft->getContentSize().height - _bottomRight->getContentSize().height;
    const float horizontalScale = sizableWidth / _centre->getContentSize().width;
    const float verticalScale = sizableHeight / _centre->getContentSize().height;
    _centre->setScaleX(horizontalScale);
    _centre->setScaleY(verticalScale);
    const float rescaledWidth = _centre->getContentSize().width * horizontalScale;
    const float rescaledHeight = _centre->getContentSize().height * verticalScale;
    const float leftWidth = _bottomLeft->getContentSize().width;
    const float bottomHeight = _bottomLeft->getContentSize().height;

    // With the anchor in the lower left corner, scaling grows a part only right and up from its
    // position, which the positions below rely on.
    for (tessera::Sprite* part : {_bottomLeft.get(), _bottomRight.get(), _topLeft.get(), _topRight.get(), _left.get(),
                                  _right.get(), _top.get(), _bottom.get(), _centre.get()}) {
        part->setAnchorPoint(tessera::Point(0, 0));
    }
    _bottomLeft->setPosition(tessera::Point(0, 0));
    _bottomRight->setPosition(tessera::Point(leftWidth + rescaledWidth, 0));
    _topLeft->setPosition(tessera::Point(0, bottomHeight + rescaledHeight));
    _topRight->setPosition(tessera::Point(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
    _left->setPosition(tessera::Point(0, bottomHeight));
    _left->setScaleY(verticalScale);
    _right->setPosition(tessera::Point(leftWidth + rescaledWidth, bottomHeight));
    _right->setScaleY(verticalScale);
    _bottom->setPosition(tessera::Point(leftWidth, 0));
    _bottom->setScaleX(horizontalScale);
    _top->setPosition(tessera::Point(leftWidth, bottomHeight + rescaledHeight));
    _top->setScaleX(horizontalScale);
    _centre->setPosition(tessera::Point(leftWidth, bottomHeight));
}

void Scale9Sprite::visit() {
    // Must come before the base visit, which draws the children where they stand.
    if (_positionsAreDirty) {
        updatePositions();
        _positionsAreDirty = false;
    }
    NodeRGBA::visit();
}

// ---- colour and opacity ----

template <typename F>
void Scale9Sprite::forEachPart(F apply) {
    // Works on the batch node's children through the RGBA interface rather than on the nine
    // members; without an image nothing happens.
    if (!_scale9Image) return;
    tessera::Array* children = _scale9Image->getChildren();
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* rgba = dynamic_cast<tessera::RGBAProtocol*>(children->getObjectAtIndex(i))) apply(rgba);
    }
}

void Scale9Sprite::setOpacity(uint8_t opacity) {
    NodeRGBA::setOpacity(opacity);
    forEachPart([opacity](tessera::RGBAProtocol* part) { part->setOpacity(opacity); });
}

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    NodeRGBA::updateDisplayedOpacity(parentOpacity);
    // The parts get the parent's opacity and not this node's result: setOpacity copies this node's
    // own value to them, so passing the product would count it twice.
    forEachPart([parentOpacity](tessera::RGBAProtocol* part) { part->updateDisplayedOpacity(parentOpacity); });
}

void Scale9Sprite::setColor(const tessera::Color3B& color) {
    NodeRGBA::setColor(color);
    forEachPart([&color](tessera::RGBAProtocol* part) { part->setColor(color); });
}

void Scale9Sprite::updateDisplayedColor(const tessera::Color3B& parentColor) {
    NodeRGBA::updateDisplayedColor(parentColor);
    forEachPart([&parentColor](tessera::RGBAProtocol* part) { part->updateDisplayedColor(parentColor); });
}

void Scale9Sprite::setOpacityModifyRGB(bool value) {
    _opacityModifyRGB = value;
    forEachPart([value](tessera::RGBAProtocol* part) { part->setOpacityModifyRGB(value); });
}

}  // namespace tessera::extension
