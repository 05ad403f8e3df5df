#include "tessera/labels/LabelBMFont.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"
#include "tessera/labels/CCBMFontConfiguration.h"
#include "tessera/platform/TextEncoding.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

namespace {

using Units = std::vector<unsigned short>;

constexpr unsigned short kNewline = '\n';

// `to` made the units of the zero-terminated `text` (none when null), in the room it has.
void assignUnits(Units& to, const unsigned short* text) {
    to.clear();
    if (!text) return;
    const unsigned short* end = text;
    while (*end) ++end;
    to.assign(text, end);
}

// The units of `units` with the terminator the UTF-16 calls expect.
Units terminated(Units units) {
    units.push_back(0);
    return units;
}

// Calls f on every child node.
template <typename F>
void eachChildNode(Array* children, F f) {
    if (!children) return;
    for (unsigned int k = 0; k < children->count(); ++k) f(static_cast<Node*>(children->getObjectAtIndex(k)));
}

void append(Units& to, const Units& from) { to.insert(to.end(), from.begin(), from.end()); }

// Trailing white space off, then a newline: a finished line.
void endLine(Units& word) {
    utf16_trim_trailing_space(word);
    word.push_back(kNewline);
}

}  // namespace

LabelBMFont::LabelBMFont() = default;

LabelBMFont::~LabelBMFont() = default;

LabelBMFont* LabelBMFont::create() { return makeAutoreleased<LabelBMFont>(); }

LabelBMFont* LabelBMFont::create(const char* text, const char* fntFile, float width, TextHAlignment alignment,
                                 const Point& imageOffset) {
    return makeAutoreleased<LabelBMFont>(&LabelBMFont::initWithString, text, fntFile, width, alignment, imageOffset);
}

void LabelBMFont::purgeCachedData() { purgeFontConfigurationCache(); }

bool LabelBMFont::init() {
    return initWithString(nullptr, nullptr, kLabelAutomaticWidth, TextHAlignment::LEFT, Point(0, 0));
}

bool LabelBMFont::initWithString(const char* text, const char* fntFile, float width, TextHAlignment alignment,
                                 const Point& imageOffset) {
    Retained<Texture2D> texture;
    if (fntFile) {
        CCBMFontConfiguration* configuration = loadFontConfiguration(fntFile);
        if (!configuration) return false;
        _configuration = configuration;
        _fntFile = fntFile;
        texture = TextureCache::getInstance()->addImage(configuration->getAtlasName().c_str());
    } else {
        texture = newAutoreleased<Texture2D>();
    }
    if (!text) text = "";
    if (!SpriteBatchNode::initWithTexture(texture, static_cast<int>(std::strlen(text)))) return false;
    // No glyph sprites until someone asks for the children.
    _children = nullptr;
    _glyphs.clear();
    _width = width;
    _alignment = alignment;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = Color3B::WHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = true;
    setContentSize(Size(0, 0));
    _isOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
    Node::setAnchorPoint(Point(0.5f, 0.5f));
    _imageOffset = imageOffset;
    setString(text, true);
    return true;
}

// ---- text ----

void LabelBMFont::setString(const char* text) { setString(text, true); }

void LabelBMFont::setCString(const char* text) { setString(text); }

void LabelBMFont::setString(const char* text, bool needUpdateLabel) {
    if (!text) text = "";
    if (needUpdateLabel) _initialStringUTF8 = text;
    std::unique_ptr<unsigned short[]> units(utf8_to_utf16(text, -1, nullptr));
    setStringUTF16(units.get(), needUpdateLabel);
}

void LabelBMFont::setStringUTF16(const unsigned short* text, bool needUpdateLabel) {
    if (needUpdateLabel) {
        // The new text is laid out by updateLabel, which hides every glyph first: laying out the
        // text shown so far once more before it (what the last layout already made) is skipped.
        assignUnits(_initialString, text);
        updateLabel();
        return;
    }
    assignUnits(_string, text);
    showLaidOutString();
    if (!hasSprites()) writeGlyphQuads();
}

void LabelBMFont::showLaidOutString() {
    // Every child ends hidden but the glyphs of the text: the glyphs are shown as they are
    // placed, the rest hidden after (a glyph reused is not hidden and shown again).
    if (!hasSprites()) {
        for (Glyph& glyph : _glyphs) glyph.shown = false;
        placeGlyphs(nullptr);
        return;
    }
    _shownGlyphs.clear();
    placeGlyphs(&_shownGlyphs);
    if (!_children) return;
    const unsigned int count = _children->count();
    std::size_t shown = _shownGlyphs.size();
    bool prefix = shown <= count;
    for (std::size_t k = 0; prefix && k < shown; ++k) prefix = _children->getObjectAtIndex(static_cast<unsigned int>(k)) == _shownGlyphs[k];
    if (prefix) {
        // The usual case: the shown glyphs are the first children, in order.
        for (unsigned int k = static_cast<unsigned int>(shown); k < count; ++k)
            static_cast<Node*>(_children->getObjectAtIndex(k))->setVisible(false);
        return;
    }
    std::sort(_shownGlyphs.begin(), _shownGlyphs.end());
    eachChildNode(_children, [this](Node* child) {
        if (!std::binary_search(_shownGlyphs.begin(), _shownGlyphs.end(), child)) child->setVisible(false);
    });
}

Sprite* LabelBMFont::glyphAt(int tag) { return static_cast<Sprite*>(getChildByTag(tag)); }

void LabelBMFont::createFontChars() {
    placeGlyphs(nullptr);
    if (!hasSprites()) writeGlyphQuads();
}

void LabelBMFont::placeGlyphs(std::vector<Node*>* shown) {
    auto len = static_cast<int>(_string.size());
    if (len == 0 || !_configuration) return;
    const float scale = Director::getInstance()->getContentScaleFactor();
    const int commonHeight = _configuration->getCommonHeight();
    // A trailing newline does not start a line of its own.
    int quantityOfLines = 1 + static_cast<int>(std::count(_string.begin(), _string.end() - 1, kNewline));
    int totalHeight = commonHeight * quantityOfLines;
    int nextX = 0;
    int nextY = totalHeight - commonHeight;
    unsigned short prev = 0xFFFF;
    int longestLine = 0;
    BMFontDef lastDef;
    const auto& characterSet = _configuration->getCharacterSet();
    // Glyph sprites are children in the order of their tags, as the layout adds them: the child
    // after the last one found is tried first. Once a tag is not where expected, every look-up
    // searches all children, as getChildByTag does.
    unsigned int next = 0;
    bool inOrder = true;
    auto glyphOf = [&](int tag) -> Sprite* {
        if (inOrder && _children && next < _children->count()) {
            auto* child = static_cast<Node*>(_children->getObjectAtIndex(next));
            // Every child before `next` has a smaller tag: this is the first child with `tag`.
            if (child->getTag() == tag) {
                ++next;
                return static_cast<Sprite*>(child);
            }
        }
        Sprite* sprite = glyphAt(tag);
        inOrder = inOrder && !sprite;  // not there: a new sprite goes to the end, at `next` when all came in order
        return sprite;
    };
    for (int i = 0; i < len; ++i) {
        unsigned short c = _string[static_cast<size_t>(i)];
        if (c == kNewline) {
            nextX = 0;
            nextY -= commonHeight;
            continue;
        }
        const BMFontDef* def = characterSet.count(c) ? _configuration->glyphForCharacter(c) : nullptr;
        if (!def) continue;
        int kerning = _configuration->kerningAmountForPair(prev, c);
        Rect rect(def->rect.origin.x / scale + _imageOffset.x, def->rect.origin.y / scale + _imageOffset.y,
                  def->rect.size.width / scale, def->rect.size.height / scale);
        float x = static_cast<float>(nextX + def->xOffset) + def->rect.size.width * 0.5f + static_cast<float>(kerning);
        float y = static_cast<float>(nextY + (commonHeight - def->yOffset)) - rect.size.height * 0.5f * scale;
        const Point position(x / scale, y / scale);
        nextX += def->xAdvance + kerning;
        prev = c;
        longestLine = std::max(longestLine, nextX);
        lastDef = *def;
        if (!hasSprites()) {
            if (_glyphs.size() <= static_cast<size_t>(i)) _glyphs.resize(static_cast<size_t>(i) + 1);
            Glyph& glyph = _glyphs[static_cast<size_t>(i)];
            glyph.rect = rect;
            glyph.position = position;
            glyph.made = glyph.shown = true;
            continue;
        }
        Sprite* sprite = glyphOf(i);
        if (!sprite) {
            sprite = Sprite::createWithTexture(_textureAtlas->getTexture(), rect);
            if (!sprite) continue;
            const unsigned int before = _children ? _children->count() : 0;
            addChild(sprite, i, i);
            if (sprite->getParent() != this) continue;  // the atlas could not make room (logged)
            if (inOrder && next == before) ++next;
            else inOrder = false;
            sprite->setOpacityModifyRGB(_isOpacityModifyRGB);
            sprite->updateDisplayedColor(_displayedColor);
            sprite->updateDisplayedOpacity(_displayedOpacity);
        } else if (!sprite->isVisible()) {
            sprite->setVisible(true);  // (setPosition below marks it for the batch's redraw either way)
        }
        if (shown) shown->push_back(sprite);
        sprite->setTextureRect(rect, false, rect.size);
        sprite->setPosition(position);
    }
    // A last glyph wider than its advance is not cut off.
    float width = static_cast<float>(longestLine);
    if (lastDef.xAdvance < lastDef.rect.size.width) width += lastDef.rect.size.width - lastDef.xAdvance;
    setContentSize(Size(width / scale, static_cast<float>(totalHeight) / scale));
}

void LabelBMFont::updateLabel() {
    // The caller's text, laid out on its own lines (as setStringUTF16(initialString, false)).
    _string = _initialString;
    showLaidOutString();
    if (_width > 0) breakLines();
    if (_alignment != TextHAlignment::LEFT) alignLines();
    if (!hasSprites()) writeGlyphQuads();
}

void LabelBMFont::breakLines() {
    const Units units = _string;
    const auto n = static_cast<int>(units.size());
    Units multiline;
    Units lastWord;
    int i = 0;
    int skip = 0;
    bool startWord = false;
    bool startLine = false;
    float startOfWord = -1;
    float startOfLine = -1;
    const float sx = getScaleX();
    const int childCount = hasSprites() ? static_cast<int>(getChildrenCount())
                                        : static_cast<int>(std::count_if(_glyphs.begin(), _glyphs.end(),
                                                                         [](const Glyph& g) { return g.made; }));
    GlyphView glyph;
    for (int j = 0; j < childCount; ++j) {
        // The next glyph: indices without a sprite (newlines, characters without a glyph) are
        // skipped, but never past the end of the text, so other children are not taken for glyphs.
        int justSkipped = 0;
        bool found = false;
        while (j + skip + justSkipped < n && !(found = viewGlyph(j + skip + justSkipped, &glyph))) ++justSkipped;
        if (!found) break;
        skip += justSkipped;
        if (!glyph.shown) continue;
        if (i >= n) break;
        unsigned short c = units[static_cast<size_t>(i)];
        const float halfWidth = glyph.width * sx * glyph.anchorX;
        const float left = glyph.x * sx - halfWidth;
        if (!startWord) {
            startOfWord = left;
            startWord = true;
        }
        if (!startLine) {
            startOfLine = startOfWord;
            startLine = true;
        }
        if (c == kNewline) {
            endLine(lastWord);
            append(multiline, lastWord);
            lastWord.clear();
            startWord = startLine = false;
            startOfWord = startOfLine = -1;
            i += justSkipped;
            if (i >= n) break;
            c = units[static_cast<size_t>(i)];
        }
        if (is_unicode_space(c)) {
            lastWord.push_back(c);
            append(multiline, lastWord);
            lastWord.clear();
            startWord = false;
            startOfWord = -1;
            ++i;
            continue;
        }
        const float right = glyph.x * sx + halfWidth;
        // A glyph wider than the whole width stays on the line it starts: moving it to a new
        // line would only meet it there again.
        const bool lineHasNothingYet = lastWord.empty() && (multiline.empty() || multiline.back() == kNewline);
        if (right - startOfLine <= _width || (_lineBreakWithoutSpaces && lineHasNothingYet)) {
            lastWord.push_back(c);
            ++i;
            continue;
        }
        if (!_lineBreakWithoutSpaces) {
            // The word moves to the next line as a whole.
            lastWord.push_back(c);
            if (utf16_find_last_not(multiline, ' ') == -1)
                multiline.clear();
            else
                utf16_trim_trailing_space(multiline);
            if (!multiline.empty()) multiline.push_back(kNewline);
            startLine = false;
            startOfLine = -1;
            ++i;
            continue;
        }
        endLine(lastWord);
        append(multiline, lastWord);
        lastWord.clear();
        startWord = startLine = false;
        startOfWord = startOfLine = -1;
        if (i >= n) break;
        --j;  // the same glyph again, as the first of the new line
    }
    append(multiline, lastWord);
    assignUnits(_string, terminated(std::move(multiline)).data());
    showLaidOutString();
}

void LabelBMFont::alignLines() {
    int lineNumber = 0;
    int done = 0;
    Units line;
    const auto len = static_cast<int>(_string.size());
    for (int k = 0; k <= len; ++k) {
        unsigned short unit = k < len ? _string[static_cast<size_t>(k)] : 0;
        if (unit != kNewline && unit != 0) {
            line.push_back(unit);
            continue;
        }
        if (line.empty()) {
            ++lineNumber;
            continue;
        }
        int last = done + static_cast<int>(line.size()) - 1 + lineNumber;
        GlyphView lastGlyph;
        if (last < 0 || !viewGlyph(last, &lastGlyph)) continue;  // the units are joined to the next line's
        float lineWidth = lastGlyph.x + lastGlyph.width / 2;
        float shift = _alignment == TextHAlignment::CENTER ? _contentSize.width / 2 - lineWidth / 2
                                                           : _contentSize.width - lineWidth;
        if (shift != 0) {
            for (int m = 0; m < static_cast<int>(line.size()); ++m) moveGlyphX(done + m + lineNumber, shift);
        }
        done += static_cast<int>(line.size());
        ++lineNumber;
        line.clear();
    }
}

// ---- layout settings ----

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    _alignment = alignment;
    updateLabel();
}

void LabelBMFont::setWidth(float width) {
    _width = width;
    updateLabel();
}

void LabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _lineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

void LabelBMFont::setScale(float scale) {
    SpriteBatchNode::setScale(scale);
    updateLabel();
}

void LabelBMFont::setScaleX(float scaleX) {
    SpriteBatchNode::setScaleX(scaleX);
    updateLabel();
}

void LabelBMFont::setScaleY(float scaleY) {
    SpriteBatchNode::setScaleY(scaleY);
    updateLabel();
}

void LabelBMFont::setAnchorPoint(const Point& point) {
    if (point.equals(_anchorPoint)) return;
    SpriteBatchNode::setAnchorPoint(point);
    updateLabel();
}

void LabelBMFont::setFntFile(const char* fntFile) {
    if (!fntFile || _fntFile == fntFile) return;
    if (!getTextureAtlas()) {
        // A label made without an init: the font makes it one, and it shows the text it has.
        const std::string text = _initialStringUTF8;
        initWithString(text.c_str(), fntFile, kLabelAutomaticWidth, TextHAlignment::LEFT, Point(0, 0));
        return;
    }
    CCBMFontConfiguration* configuration = loadFontConfiguration(fntFile);
    if (!configuration) return;  // unreadable: the current font stays
    _fntFile = fntFile;
    _configuration = configuration;
    setTexture(TextureCache::getInstance()->addImage(configuration->getAtlasName().c_str()));
    createFontChars();
}

// ---- colour and opacity ----

void LabelBMFont::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    if (!_cascadeColorEnabled) return;
    Color3B parentColor = Color3B::WHITE;
    if (auto* parent = dynamic_cast<RGBAProtocol*>(_parent); parent && parent->isCascadeColorEnabled())
        parentColor = parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void LabelBMFont::setOpacity(uint8_t opacity) {
    _displayedOpacity = _realOpacity = opacity;
    if (!_cascadeOpacityEnabled) return;
    uint8_t parentOpacity = 255;
    if (auto* parent = dynamic_cast<RGBAProtocol*>(_parent); parent && parent->isCascadeOpacityEnabled())
        parentOpacity = parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void LabelBMFont::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = static_cast<uint8_t>(parentColor.r * _realColor.r / 255.0);
    _displayedColor.g = static_cast<uint8_t>(parentColor.g * _realColor.g / 255.0);
    _displayedColor.b = static_cast<uint8_t>(parentColor.b * _realColor.b / 255.0);
    if (!hasSprites()) {
        writeGlyphQuads();
        return;
    }
    eachChildNode(_children,
                  [this](Node* child) { static_cast<Sprite*>(child)->updateDisplayedColor(_displayedColor); });
}

void LabelBMFont::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = static_cast<uint8_t>(parentOpacity * _realOpacity / 255.0);
    if (!hasSprites()) {
        writeGlyphQuads();
        return;
    }
    eachChildNode(_children,
                  [this](Node* child) { static_cast<Sprite*>(child)->updateDisplayedOpacity(_displayedOpacity); });
}

void LabelBMFont::setOpacityModifyRGB(bool value) {
    _isOpacityModifyRGB = value;
    if (!hasSprites()) {
        writeGlyphQuads();
        return;
    }
    eachChildNode(_children, [value](Node* child) {
        if (auto* rgba = dynamic_cast<RGBAProtocol*>(child)) rgba->setOpacityModifyRGB(value);
    });
}

// ---- glyphs with and without sprites ----

bool LabelBMFont::viewGlyph(int tag, GlyphView* view) {
    if (hasSprites()) {
        Sprite* sprite = glyphAt(tag);
        if (!sprite) return false;
        view->x = sprite->getPosition().x;
        view->width = sprite->getContentSize().width;
        view->anchorX = sprite->getAnchorPoint().x;
        view->shown = sprite->isVisible();
        return true;
    }
    if (tag < 0 || static_cast<size_t>(tag) >= _glyphs.size() || !_glyphs[static_cast<size_t>(tag)].made) return false;
    const Glyph& glyph = _glyphs[static_cast<size_t>(tag)];
    view->x = glyph.position.x;
    view->width = glyph.rect.size.width;
    view->anchorX = 0.5f;
    view->shown = glyph.shown;
    return true;
}

void LabelBMFont::moveGlyphX(int tag, float shift) {
    if (hasSprites()) {
        if (Sprite* sprite = glyphAt(tag)) sprite->setPosition(Point(sprite->getPosition().x + shift, sprite->getPosition().y));
        return;
    }
    if (tag >= 0 && static_cast<size_t>(tag) < _glyphs.size() && _glyphs[static_cast<size_t>(tag)].made)
        _glyphs[static_cast<size_t>(tag)].position.x += shift;
}

void LabelBMFont::writeGlyphQuads() {
    // The quads a glyph sprite would write: its rectangle's texture coordinates, its untransformed
    // box about its centre, the label's displayed colour (premultiplied when the label says so).
    if (!_textureAtlas) return;
    int count = static_cast<int>(std::count_if(_glyphs.begin(), _glyphs.end(), [](const Glyph& g) { return g.shown; }));
    _textureAtlas->removeAllQuads();
    if (count > _textureAtlas->getCapacity() && !reserveQuads(count)) count = _textureAtlas->getCapacity();
    Texture2D* texture = _textureAtlas->getTexture();
    if (count == 0 || !texture) return;
    const auto W = static_cast<float>(texture->getPixelsWide());
    const auto H = static_cast<float>(texture->getPixelsHigh());
    const float scale = Director::getInstance()->getContentScaleFactor();
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_isOpacityModifyRGB) {
        const float factor = static_cast<float>(_displayedOpacity / 255.0f);
        color.r = static_cast<uint8_t>(color.r * factor);
        color.g = static_cast<uint8_t>(color.g * factor);
        color.b = static_cast<uint8_t>(color.b * factor);
    }
    TexturedQuad* quads = _textureAtlas->getQuads();
    int q = 0;
    for (const Glyph& glyph : _glyphs) {
        if (!glyph.shown) continue;
        if (q == count) break;
        const Rect& r = glyph.rect;
        const float px = r.origin.x * scale, py = r.origin.y * scale;
        const float left = px / W, right = (px + r.size.width * scale) / W;
        const float top = py / H, bottom = (py + r.size.height * scale) / H;
        const float x1 = glyph.position.x + -(r.size.width * 0.5f), y1 = glyph.position.y + -(r.size.height * 0.5f);
        const float x2 = r.size.width + x1, y2 = r.size.height + y1;
        TexturedQuad& quad = quads[q++];
        quad.bl = {{x1, y1, 0}, color, {left, bottom}};
        quad.br = {{x2, y1, 0}, color, {right, bottom}};
        quad.tl = {{x1, y2, 0}, color, {left, top}};
        quad.tr = {{x2, y2, 0}, color, {right, top}};
    }
    _textureAtlas->increaseTotalQuadsWith(q);
}

bool LabelBMFont::provideChildren() {
    // The sprites the layouts so far would have left: one per glyph index that ever had a glyph,
    // with its last rectangle and place, hidden unless the text shows it.
    if (hasSprites() || !_textureAtlas) return false;
    std::vector<Glyph> glyphs;
    glyphs.swap(_glyphs);
    _textureAtlas->removeAllQuads();
    _children = Array::createWithCapacity(static_cast<unsigned int>(glyphs.size()));
    for (size_t tag = 0; tag < glyphs.size(); ++tag) {
        const Glyph& glyph = glyphs[tag];
        if (!glyph.made) continue;
        Sprite* sprite = Sprite::createWithTexture(_textureAtlas->getTexture(), glyph.rect);
        if (!sprite) continue;
        SpriteBatchNode::addChild(sprite, static_cast<int>(tag), static_cast<int>(tag));
        if (sprite->getParent() != this) continue;  // the atlas could not make room (logged)
        sprite->setOpacityModifyRGB(_isOpacityModifyRGB);
        sprite->updateDisplayedColor(_displayedColor);
        sprite->updateDisplayedOpacity(_displayedOpacity);
        sprite->setPosition(glyph.position);
        if (!glyph.shown) sprite->setVisible(false);
    }
    return true;
}

Array* LabelBMFont::getChildren() {
    provideChildren();
    return _children;
}

const Array* LabelBMFont::getChildren() const { return const_cast<LabelBMFont*>(this)->getChildren(); }

void LabelBMFont::addChild(Node* child, int zOrder, int tag) {
    provideChildren();
    SpriteBatchNode::addChild(child, zOrder, tag);
}

void LabelBMFont::removeAllChildrenWithCleanup(bool cleanup) {
    provideChildren();
    SpriteBatchNode::removeAllChildrenWithCleanup(cleanup);
}

}  // namespace tessera
