/*
 * Draws the quads of one texture atlas with a single colour uniform. Init creates the atlas first,
 * since the blend function and the item counts are both worked out from its texture, then selects
 * the shader and looks up the uniform. When the texture has premultiplied alpha, opacity has to
 * scale the colour as well, so the node keeps the colour as set beside the one passed to NodeRGBA.
 */
#include "tessera/textures/AtlasNode.h"

#include "tessera/base/Create.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

AtlasNode::AtlasNode() = default;

AtlasNode::~AtlasNode() = default;

AtlasNode* AtlasNode::create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                             unsigned int itemsToRender) {
    return makeAutoreleased<AtlasNode>(&AtlasNode::initWithTileFile, tile, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                 unsigned int itemsToRender) {
    Texture2D* texture = TextureCache::getInstance()->addImage(tile);
    if (!texture) return false;
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                unsigned int itemsToRender) {
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    _colorUnmodified = Color3B::WHITE;
    _isOpacityModifyRGB = true;
    // The starting values suit premultiplied alpha; updateBlendFunc replaces them when the texture
    // has none.
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    _textureAtlas = makeAutoreleased<TextureAtlas>(&TextureAtlas::initWithTexture, texture,
                                                   static_cast<int>(itemsToRender));
    if (!_textureAtlas) return false;
    updateBlendFunc();
    calculateMaxItems();
    _quadsToDraw = static_cast<int>(itemsToRender);
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTexture_uColor));
    // Needs the program set just before. Without one the location is -1, and draw returns early.
    _uniformColor = _shaderProgram ? glGetUniformLocation(_shaderProgram->getProgram(), "u_color") : -1;
    return true;
}

void AtlasNode::updateAtlasValues() {}

void AtlasNode::calculateMaxItems() {
    Texture2D* texture = getTexture();
    // A zero item size would divide by zero; the counts then keep their earlier values.
    if (!texture || _itemWidth == 0 || _itemHeight == 0) return;
    Size s = _ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    // The cast drops a partial item: a height of 100 with items of 32 gives 3.
    _itemsPerColumn = static_cast<int>(s.height / static_cast<float>(_itemHeight));
    _itemsPerRow = static_cast<int>(s.width / static_cast<float>(_itemWidth));
}

void AtlasNode::updateBlendFunc() {
    Texture2D* texture = getTexture();
    bool premultiplied = texture && texture->hasPremultipliedAlpha();
    // Straight alpha needs the source multiplied by its alpha while blending; premultiplied
    // colours already contain it.
    if (!premultiplied) _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    _isOpacityModifyRGB = premultiplied;
}

Texture2D* AtlasNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) return;
    _textureAtlas->setTexture(texture);
    updateBlendFunc();
}

void AtlasNode::setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas = textureAtlas; }

void AtlasNode::draw() {
    if (!_shaderProgram || !_textureAtlas) return;
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(_blendFunc.src, _blendFunc.dst);
    // Bytes become the 0 to 1 range that the uniform takes, so 255 gives 1.0.
    GLfloat color[4] = {_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                        _displayedOpacity / 255.0f};
    _shaderProgram->setUniformLocationWith4fv(_uniformColor, color, 1);
    _textureAtlas->drawNumberOfQuads(_quadsToDraw, 0);
}

void AtlasNode::setColor(const Color3B& color) {
    // Kept unscaled so that each opacity change starts from the full colour instead of one already
    // darkened.
    _colorUnmodified = color;
    Color3B shown = color;
    if (_isOpacityModifyRGB) {
        // The product is computed as int, so it does not overflow a byte: 200 at opacity 128 is
        // 25600 / 255, stored as 100.
        shown.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255);
        shown.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255);
        shown.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255);
    }
    NodeRGBA::setColor(shown);
}

const Color3B& AtlasNode::getColor() const { return _isOpacityModifyRGB ? _colorUnmodified : _realColor; }

void AtlasNode::setOpacity(uint8_t opacity) {
    // Comes first, so that setColor scales by the new opacity.
    NodeRGBA::setOpacity(opacity);
    if (_isOpacityModifyRGB) setColor(_colorUnmodified);
}

void AtlasNode::setOpacityModifyRGB(bool value) {
    // Copied before the flag changes, because getColor chooses its source by that flag.
    Color3B color = getColor();
    _isOpacityModifyRGB = value;
    setColor(color);
}

}  // namespace tessera
