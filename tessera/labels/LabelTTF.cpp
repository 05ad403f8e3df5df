/*
 * Draws a text by rendering it into a texture and showing that texture as a sprite. The factories
 * and initialisers store font, size, box and alignment, then hand the text to setString, which
 * causes the first render. Setters change one stored value and call updateTexture, which packs the
 * stored state into a font definition, renders it and either refills the current texture or puts a
 * new one in place. Because each render redraws the whole text, the setters compare values first,
 * and the effect methods can put the render off with a flag.
 */
#include "tessera/labels/LabelTTF.h"

#include "tessera/base/Create.h"
#include "tessera/base/Retained.h"
#include "tessera/director/Director.h"
#include "tessera/platform/Image.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/textures/Texture2D.h"

namespace tessera {

namespace {

using FullForm = bool (LabelTTF::*)(const char*, const char*, float, const Size&, TextHAlignment, TextVAlignment);

}  // namespace

LabelTTF::LabelTTF() = default;

LabelTTF::~LabelTTF() = default;

LabelTTF* LabelTTF::create() { return makeAutoreleased<LabelTTF>(); }

// Centres the text, whereas the three-argument initWithString aligns it left, so the two are not
// interchangeable.
LabelTTF* LabelTTF::create(const char* text, const char* fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(0, 0), TextHAlignment::CENTER, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // initWithString is overloaded, so a bare member pointer would be ambiguous here; the cast to
    // FullForm picks the six-argument overload.
    return makeAutoreleased<LabelTTF>(static_cast<FullForm>(&LabelTTF::initWithString), text, fontName, fontSize,
                                      dimensions, hAlignment, vAlignment);
}

LabelTTF* LabelTTF::createWithFontDefinition(const char* text, const FontDefinition& definition) {
    return makeAutoreleased<LabelTTF>(&LabelTTF::initWithStringAndTextDefinition, text, definition);
}

bool LabelTTF::init() {
    return initWithString("", "Helvetica", 12, Size(0, 0), TextHAlignment::LEFT, TextVAlignment::TOP);
}

bool LabelTTF::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, Size(0, 0), TextHAlignment::LEFT, TextVAlignment::TOP);
}

bool LabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                              TextHAlignment hAlignment) {
    return initWithString(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::TOP);
}

bool LabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                              TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The Sprite:: qualifier matters: a plain init() would reach LabelTTF::init, which calls this
    // method again without end.
    if (!Sprite::init()) return false;
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _fontSize = fontSize;
    _fontName = fontName ? fontName : "";
    // Comes last because setString may render at once, and the render reads the font, size, box
    // and alignment stored above.
    setString(text);
    return true;
}

bool LabelTTF::initWithStringAndTextDefinition(const char* text, const FontDefinition& definition) {
    if (!Sprite::init()) return false;
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    // Passes false so that nothing is rendered while the old text is still in place; setString
    // below then renders once with every setting applied.
    applyTextDefinition(definition, false);
    setString(text);
    return true;
}

// Null counts as the empty text. An unchanged text returns without rendering, but a change to the
// empty text does render, so that the previous text does not stay on screen.
void LabelTTF::setString(const char* text) {
    if (!text) text = "";
    if (_string == text) return;
    _string = text;
    updateTexture();
}

// ---- settings ----

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == _hAlignment) return;
    _hAlignment = alignment;
    // With an empty text the new value is only stored; the next setString with a different text
    // renders with it. The other setters in this group do the same.
    if (!_string.empty()) updateTexture();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == _vAlignment) return;
    _vAlignment = alignment;
    if (!_string.empty()) updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions.width == _dimensions.width && dimensions.height == _dimensions.height) return;
    _dimensions = dimensions;
    if (!_string.empty()) updateTexture();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize == _fontSize) return;
    _fontSize = fontSize;
    if (!_string.empty()) updateTexture();
}

void LabelTTF::setFontName(const char* fontName) {
    // Null keeps the current font here, while initWithString turns null into an empty name.
    if (!fontName || _fontName == fontName) return;
    _fontName = fontName;
    if (!_string.empty()) updateTexture();
}

// ---- effects ----

void LabelTTF::enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture) {
    // Compared before the fields are overwritten. Values stored earlier with mustUpdateTexture
    // false count as unchanged, so repeating them with true does not render.
    bool changed = !_shadowEnabled || _shadowOffset.width != shadowOffset.width ||
                   _shadowOffset.height != shadowOffset.height || _shadowOpacity != shadowOpacity ||
                   _shadowBlur != shadowBlur;
    _shadowEnabled = true;
    _shadowOffset = shadowOffset;
    _shadowOpacity = shadowOpacity;
    _shadowBlur = shadowBlur;
    if (changed && mustUpdateTexture) updateTexture();
}

void LabelTTF::disableShadow(bool mustUpdateTexture) {
    if (!_shadowEnabled) return;
    _shadowEnabled = false;
    if (mustUpdateTexture) updateTexture();
}

void LabelTTF::enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture) {
    bool changed = !_strokeEnabled || _strokeColor != strokeColor || _strokeSize != strokeSize;
    _strokeEnabled = true;
    _strokeColor = strokeColor;
    _strokeSize = strokeSize;
    if (changed && mustUpdateTexture) updateTexture();
}

void LabelTTF::disableStroke(bool mustUpdateTexture) {
    if (!_strokeEnabled) return;
    _strokeEnabled = false;
    if (mustUpdateTexture) updateTexture();
}

void LabelTTF::setFontFillColor(const Color3B& tintColor, bool mustUpdateTexture) {
    if (_textFillColor == tintColor) return;
    _textFillColor = tintColor;
    if (mustUpdateTexture) updateTexture();
}

// ---- definitions ----

void LabelTTF::setTextDefinition(const FontDefinition& definition) { applyTextDefinition(definition, true); }

FontDefinition LabelTTF::getTextDefinition() const { return buildTextDefinition(false); }

// Shadow and stroke are enabled with their own render switched off, so a call costs at most one
// render, at the end. That render is not skipped when the definition equals the current state.
void LabelTTF::applyTextDefinition(const FontDefinition& definition, bool mustUpdateTexture) {
    _dimensions = definition.fontDimensions;
    _hAlignment = definition.fontAlignmentH;
    _vAlignment = definition.fontAlignmentV;
    _fontName = definition.fontName;
    _fontSize = static_cast<float>(definition.fontSize);
    // A definition without shadow or stroke leaves the label's own on.
    if (definition.shadowEnabled)
        enableShadow(definition.shadowOffset, definition.shadowOpacity, definition.shadowBlur, false);
    if (definition.strokeEnabled) enableStroke(definition.strokeColor, definition.strokeSize, false);
    if (_textFillColor != definition.fontFillColor) _textFillColor = definition.fontFillColor;
    if (mustUpdateTexture) updateTexture();
}

// With adjustForResolution the lengths are multiplied by the content scale factor for rendering;
// without it the caller gets them in the label's own units. At a factor of 2, a shadow offset of 3
// becomes 6 while an opacity of 0.5 stays 0.5.
FontDefinition LabelTTF::buildTextDefinition(bool adjustForResolution) const {
    const float s = adjustForResolution ? Director::getInstance()->getContentScaleFactor() : 1.0f;
    FontDefinition definition;
    // The fraction is dropped after scaling: a size of 12.5 gives 12 at a factor of 1 but 25 at a
    // factor of 2.
    definition.fontSize = static_cast<int>(_fontSize * s);
    definition.fontName = _fontName;
    definition.fontAlignmentH = _hAlignment;
    definition.fontAlignmentV = _vAlignment;
    definition.fontDimensions = Size(_dimensions.width * s, _dimensions.height * s);
    definition.strokeEnabled = _strokeEnabled;
    if (_strokeEnabled) {
        definition.strokeColor = _strokeColor;
        definition.strokeSize = _strokeSize * s;
    }
    definition.shadowEnabled = _shadowEnabled;
    if (_shadowEnabled) {
        // Blur and opacity are not sizes: only the offset follows the resolution.
        definition.shadowBlur = _shadowBlur;
        definition.shadowOpacity = _shadowOpacity;
        definition.shadowOffset = Size(_shadowOffset.width * s, _shadowOffset.height * s);
    }
    definition.fontFillColor = _textFillColor;
    return definition;
}

bool LabelTTF::updateTexture() {
    FontDefinition definition = buildTextDefinition(true);
    Image image;  // lives only for this call; the texture copies its pixels
    const bool rendered = Texture2D::renderString(_string.c_str(), definition, &image);
    // Counts every attempt, including failed renders and those that refill the existing texture.
    ++_textureRenders;
    // The texture this label rendered last, still shown and held by nobody else, takes a text of
    // its size in place.
    Texture2D* current = getTexture();
    // The two expected references are the sprite's and _renderedTexture's. A higher count means
    // another holder, whose picture would change too if the pixels were overwritten. A texture set
    // from outside fails the comparison with _renderedTexture and is left alone.
    if (rendered && current && current == _renderedTexture.get() && current->retainCount() == 2 &&
        current->replaceWithImage(&image)) {
        // The size is unchanged, so the texture rectangle set by the earlier render still fits.
        return true;
    }
    Retained<Texture2D> texture(newAutoreleased<Texture2D>());
    // A text that cannot be rendered leaves the texture empty: the label then shows nothing.
    if (rendered) texture->initWithImage(&image);
    setTexture(texture);
    // Remembered so that the next render can tell the label's own texture from one set by other
    // code.
    _renderedTexture = texture;
    const Size size = texture->getContentSize();
    // A new texture may differ in size from the last one, so the rectangle is reset to cover all
    // of it; otherwise the new text would be cropped or drawn with the old bounds.
    setTextureRect(Rect(0, 0, size.width, size.height));
    return true;
}

}  // namespace tessera
