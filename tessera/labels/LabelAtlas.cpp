/*
 * Lays out a string as a row of equal cells cut from one character-map image. The file-based
 * initializers resolve a texture and pass it to the texture-based one, which sets up the atlas
 * node and first character before calling setString. That call makes room in the atlas, stores the
 * text and has updateAtlasValues write one quad per byte. Cell sizes are held in points and turned
 * into pixels only for texture coordinates.
 */
#include "tessera/labels/LabelAtlas.h"

#include <cstring>

#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

namespace {

using TextureForm = bool (LabelAtlas::*)(const char*, const char*, unsigned int, unsigned int, unsigned int);
using FileForm = bool (LabelAtlas::*)(const char*, const char*);

}  // namespace

LabelAtlas* LabelAtlas::create(const char* text, const char* charMapFile, unsigned int itemWidth,
                               unsigned int itemHeight, unsigned int startCharMap) {
    // initWithString is overloaded, so the cast is what picks the form whose address is passed.
    return makeAutoreleased<LabelAtlas>(static_cast<TextureForm>(&LabelAtlas::initWithString), text, charMapFile,
                                        itemWidth, itemHeight, startCharMap);
}

LabelAtlas* LabelAtlas::create(const char* text, const char* fntFile) {
    return makeAutoreleased<LabelAtlas>(static_cast<FileForm>(&LabelAtlas::initWithString), text, fntFile);
}

bool LabelAtlas::initWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap) {
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    return initWithString(text, texture, itemWidth, itemHeight, startCharMap);
}

bool LabelAtlas::initWithString(const char* text, Texture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                                unsigned int startCharMap) {
    if (!text) text = "";
    // The file-based forms do not check the loaded image themselves; a null texture from them is
    // turned into a failure here.
    if (!texture) return false;
    if (!AtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(std::strlen(text))))
        return false;
    _mapStartChar = static_cast<char>(startCharMap);
    // Has to come last: setString uses the atlas and cell size set by initWithTexture, and the
    // quads depend on _mapStartChar.
    setString(text);
    return true;
}

bool LabelAtlas::initWithString(const char* text, const char* fntFile) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    // Keeps the trailing slash: "fonts/digits.plist" gives "fonts/". Without a slash, npos + 1
    // wraps to 0 and the folder is empty.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    Dictionary* dict = Dictionary::createWithContentsOfFile(path.c_str());
    if (!dict) return false;
    // All four values are needed to cut the map; a description without one of them fails.
    for (const char* key : {"textureFilename", "itemWidth", "itemHeight", "firstChar"})
        if (!dynamic_cast<String*>(dict->objectForKey(key))) return false;
    std::string texturePath = folder + dict->valueForKey("textureFilename")->getCString();
    float scale = Director::getInstance()->getContentScaleFactor();
    // The description gives pixels, the node wants points. At scale 2 an itemWidth of 32 becomes
    // 16; the fraction is dropped, so 33 also becomes 16.
    auto width = static_cast<unsigned int>(dict->valueForKey("itemWidth")->intValue() / scale);
    auto height = static_cast<unsigned int>(dict->valueForKey("itemHeight")->intValue() / scale);
    auto start = static_cast<unsigned int>(dict->valueForKey("firstChar")->intValue());
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath.c_str());
    return initWithString(text, texture, width, height, start);
}

void LabelAtlas::setString(const char* text) {
    if (!text) text = "";
    auto len = static_cast<int>(std::strlen(text));
    // Grown to the longest text so far, never shrunk.
    if (len > _textureAtlas->getCapacity()) _textureAtlas->resizeCapacity(len);
    _string = text;
    // Reads _string and writes into the atlas, so both the new text and the larger capacity must
    // be in place by now.
    updateAtlasValues();
    setContentSize(Size(static_cast<float>(len * _itemWidth), static_cast<float>(_itemHeight)));
    _quadsToDraw = len;
}

void LabelAtlas::updateAtlasValues() {
    auto n = static_cast<int>(_string.size());
    Texture2D* texture = _textureAtlas->getTexture();
    auto texW = static_cast<float>(texture->getPixelsWide());
    auto texH = static_cast<float>(texture->getPixelsHigh());
    float scale = _ignoreContentScaleFactor ? 1.0f : Director::getInstance()->getContentScaleFactor();
    // Back to pixels, to match the texture size that the coordinates are divided by.
    float itemW = static_cast<float>(_itemWidth) * scale;
    float itemH = static_cast<float>(_itemHeight) * scale;
    if (n > _textureAtlas->getCapacity()) return;  // the atlas could not grow: nothing to write into
    TexturedQuad* quads = _textureAtlas->getQuads();
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    auto w = static_cast<float>(_itemWidth);
    auto h = static_cast<float>(_itemHeight);
    for (int i = 0; i < n; ++i) {
        // The cell index is the distance from the first character. With a map starting at 32 and
        // 16 cells per row, 'A' (65) gives 33, which is column 1, row 2. A byte below the start
        // wraps: 31 gives 255.
        auto a = static_cast<unsigned char>(_string[static_cast<size_t>(i)] - _mapStartChar);
        // With no whole cell in a row the guards avoid dividing by zero, and each character takes
        // cell 0.
        int column = _itemsPerRow > 0 ? a % _itemsPerRow : 0;
        int row = _itemsPerRow > 0 ? a / _itemsPerRow : 0;
        float left = static_cast<float>(column) * itemW / texW;
        float right = left + itemW / texW;
        float top = static_cast<float>(row) * itemH / texH;
        float bottom = top + itemH / texH;
        TexturedQuad& quad = quads[i];
        quad.tl.texCoords = {left, top};
        quad.bl.texCoords = {left, bottom};
        quad.tr.texCoords = {right, top};
        quad.br.texCoords = {right, bottom};
        float x = static_cast<float>(i) * w;
        // Vertices are in points with y upward, while texture rows count downward, so the upper
        // corners at h pair with the smaller coordinate, top.
        quad.bl.vertices = {x, 0, 0};
        quad.br.vertices = {x + w, 0, 0};
        quad.tl.vertices = {x, h, 0};
        quad.tr.vertices = {x + w, h, 0};
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
    }
    if (n > 0) {
        _textureAtlas->setDirty(true);
        int total = _textureAtlas->getTotalQuads();
        // The total only grows: with 8 quads present, a text of 10 adds 2 and a text of 5 adds
        // none. setString records the shorter length in _quadsToDraw.
        if (n > total) _textureAtlas->increaseTotalQuadsWith(n - total);
    }
}

}  // namespace tessera
