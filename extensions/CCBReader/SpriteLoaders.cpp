/*
 * Creates sprites, bitmap font labels and TTF labels and sets their properties by name. Each
 * loader makes a bare node in createNode; the apply methods then take one value each, compare the
 * property name and call the matching setter. A null result from nodeAs and an unknown name end
 * alike in unexpectedProperty, except that sizes on TTF labels go on to NodeLoader. Font sizes and
 * dimensions of TTF labels are checked before use and refused through reader->fail.
 */
#include "extensions/CCBReader/SpriteLoaders.h"

#include <cmath>
#include <cstring>
#include <string>

#include "extensions/CCBReader/NodeCast.h"
#include "tessera/base/Create.h"
#include "tessera/labels/LabelBMFont.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/platform/FontDefinition.h"
#include "tessera/sprites/Sprite.h"

namespace tessera::extension {

using tessera::Node;

// The loader is autoreleased, so a caller that keeps it must retain it.
SpriteLoader* SpriteLoader::loader() { return tessera::newAutoreleased<SpriteLoader>(); }

// The sprite starts without a frame; applySpriteFrame supplies one later.
Node* SpriteLoader::createNode(Node*, CCBReader*) { return tessera::Sprite::create(); }

void SpriteLoader::applySpriteFrame(Node* node, Node*, const char* name, tessera::SpriteFrame* value, CCBReader*) {
    auto* sprite = nodeAs<tessera::Sprite>(node);
    if (sprite && is(name, "displayFrame")) {
        // A null frame is accepted without a report and leaves the sprite as it was. The test sits
        // inside the name check so that a known property with no frame does not count as
        // unexpected.
        if (value) sprite->setDisplayFrame(value);
    } else {
        unexpectedProperty(name);
    }
}

// Both flips come in one pair: first is horizontal, second is vertical. A pair of (true, false)
// mirrors the sprite left to right only.
void SpriteLoader::applyFlip(Node* node, Node*, const char* name, BoolPair value, CCBReader*) {
    auto* sprite = nodeAs<tessera::Sprite>(node);
    if (sprite && is(name, "flip")) {
        sprite->setFlipX(value.first);
        sprite->setFlipY(value.second);
    } else {
        unexpectedProperty(name);
    }
}

void SpriteLoader::applyColor3(Node* node, Node*, const char* name, tessera::Color3B value, CCBReader*) {
    auto* sprite = nodeAs<tessera::Sprite>(node);
    if (sprite && is(name, "color"))
        sprite->setColor(value);
    else
        unexpectedProperty(name);
}

// The byte is the opacity itself, from 0 for transparent to 255 for opaque, with no scaling.
void SpriteLoader::applyByte(Node* node, Node*, const char* name, unsigned char value, CCBReader*) {
    auto* sprite = nodeAs<tessera::Sprite>(node);
    if (sprite && is(name, "opacity"))
        sprite->setOpacity(value);
    else
        unexpectedProperty(name);
}

void SpriteLoader::applyBlendFunc(Node* node, Node*, const char* name, tessera::BlendFunc value, CCBReader*) {
    auto* sprite = nodeAs<tessera::Sprite>(node);
    if (sprite && is(name, "blendFunc"))
        sprite->setBlendFunc(value);
    else
        unexpectedProperty(name);
}

LabelBMFontLoader* LabelBMFontLoader::loader() { return tessera::newAutoreleased<LabelBMFontLoader>(); }

// Made with neither font nor text; applyFntFile and applyText fill those in, each from its own
// property.
Node* LabelBMFontLoader::createNode(Node*, CCBReader*) { return tessera::LabelBMFont::create(); }

void LabelBMFontLoader::applyColor3(Node* node, Node*, const char* name, tessera::Color3B value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelBMFont>(node);
    if (label && is(name, "color"))
        label->setColor(value);
    else
        unexpectedProperty(name);
}

void LabelBMFontLoader::applyByte(Node* node, Node*, const char* name, unsigned char value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelBMFont>(node);
    if (label && is(name, "opacity"))
        label->setOpacity(value);
    else
        unexpectedProperty(name);
}

void LabelBMFontLoader::applyBlendFunc(Node* node, Node*, const char* name, tessera::BlendFunc value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelBMFont>(node);
    if (label && is(name, "blendFunc"))
        label->setBlendFunc(value);
    else
        unexpectedProperty(name);
}

// The font file and the text are separate properties, and neither method depends on the other
// having run.
void LabelBMFontLoader::applyFntFile(Node* node, Node*, const char* name, const std::string& value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelBMFont>(node);
    if (label && is(name, "fntFile"))
        label->setFntFile(value.c_str());
    else
        unexpectedProperty(name);
}

void LabelBMFontLoader::applyText(Node* node, Node*, const char* name, const std::string& value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelBMFont>(node);
    if (label && is(name, "string"))
        label->setString(value.c_str());
    else
        unexpectedProperty(name);
}

LabelTTFLoader* LabelTTFLoader::loader() { return tessera::newAutoreleased<LabelTTFLoader>(); }

// Made without text or font settings, which arrive as separate properties.
Node* LabelTTFLoader::createNode(Node*, CCBReader*) { return tessera::LabelTTF::create(); }

void LabelTTFLoader::applyColor3(Node* node, Node*, const char* name, tessera::Color3B value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelTTF>(node);
    if (label && is(name, "color"))
        label->setColor(value);
    else
        unexpectedProperty(name);
}

void LabelTTFLoader::applyByte(Node* node, Node*, const char* name, unsigned char value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelTTF>(node);
    if (label && is(name, "opacity"))
        label->setOpacity(value);
    else
        unexpectedProperty(name);
}

void LabelTTFLoader::applyBlendFunc(Node* node, Node*, const char* name, tessera::BlendFunc value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelTTF>(node);
    if (label && is(name, "blendFunc"))
        label->setBlendFunc(value);
    else
        unexpectedProperty(name);
}

// Text sizes become whole pixels: a value that is not finite or lies outside the int range
// cannot be one.
bool LabelTTFLoader::fitsTextMetric(float value) {
    // The limit is 2^31, which a float holds exactly, while 2147483647 would round up to it; hence
    // the strict comparison. The largest float accepted is 2147483520. Because fabs drops the
    // sign, -2147483648 is refused too. NaN and the infinities already fail isfinite.
    return std::isfinite(value) && std::fabs(value) < 2147483648.0f;
}

void LabelTTFLoader::applyFontTTF(Node* node, Node*, const char* name, const std::string& value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelTTF>(node);
    if (label && is(name, "fontName"))
        label->setFontName(value.c_str());
    else
        unexpectedProperty(name);
}

void LabelTTFLoader::applyText(Node* node, Node*, const char* name, const std::string& value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelTTF>(node);
    if (label && is(name, "string"))
        label->setString(value.c_str());
    else
        unexpectedProperty(name);
}

// The refusal has to be tested before the plain name check, which would otherwise accept any
// value. A size of 3e9 or NaN reaches reader->fail and the label keeps its old size; 24.5 is
// passed on with its fraction.
void LabelTTFLoader::applyFloatScale(Node* node, Node*, const char* name, float value, CCBReader* reader) {
    auto* label = nodeAs<tessera::LabelTTF>(node);
    if (label && is(name, "fontSize") && !fitsTextMetric(value))
        reader->fail("CCBReader: refused a label fontSize of " + std::to_string(value));
    else if (label && is(name, "fontSize"))
        label->setFontSize(value);
    else
        unexpectedProperty(name);
}

// The integer is taken as the numeric value of the enumerator, so renumbering TextHAlignment or
// TextVAlignment would change how existing data is laid out.
void LabelTTFLoader::applyIntegerLabeled(Node* node, Node*, const char* name, int value, CCBReader*) {
    auto* label = nodeAs<tessera::LabelTTF>(node);
    if (label && is(name, "horizontalAlignment"))
        label->setHorizontalAlignment(static_cast<tessera::TextHAlignment>(value));
    else if (label && is(name, "verticalAlignment"))
        label->setVerticalAlignment(static_cast<tessera::TextVAlignment>(value));
    else
        unexpectedProperty(name);
}

// Width and height must both fit: 200 x NaN is refused as a whole and neither side is applied. Any
// other property name goes to the base method instead of unexpectedProperty, so sizes that
// NodeLoader handles still work on labels; parent and reader are needed for that call.
void LabelTTFLoader::applySize(Node* node, Node* parent, const char* name, tessera::Size value, CCBReader* reader) {
    auto* label = nodeAs<tessera::LabelTTF>(node);
    if (label && is(name, "dimensions") && !(fitsTextMetric(value.width) && fitsTextMetric(value.height)))
        reader->fail("CCBReader: refused label dimensions of " + std::to_string(value.width) + " x " +
                     std::to_string(value.height));
    else if (label && is(name, "dimensions"))
        label->setDimensions(value);
    else
        NodeLoader::applySize(node, parent, name, value, reader);
}

}  // namespace tessera::extension
