/*
 * Draws a tile map whose cells are the pixels of a TGA image, using one atlas quad per non-empty
 * cell. Initialisation loads the image, counts the non-empty cells to size the atlas, then writes
 * a quad for each and records its index in _posToAtlasIndex under an "x,y" key. setTile later uses
 * that key to rewrite a single quad in place, so the image, the key table and the atlas must keep
 * describing the same map. The image record is owned here and freed with tgaDestroy.
 */
#include "tessera/tilemap/TileMapAtlas.h"

#include <cmath>
#include <string>

#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Integer.h"
#include "tessera/base/Log.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"

namespace tessera {

namespace {

std::string cellKey(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

TileMapAtlas::TileMapAtlas() = default;

TileMapAtlas::~TileMapAtlas() { tgaDestroy(_TGAInfo); }

TileMapAtlas* TileMapAtlas::create(const char* tileFile, const char* mapFile, int tileWidth, int tileHeight) {
    return makeAutoreleased<TileMapAtlas>(&TileMapAtlas::initWithTileFile, tileFile, mapFile, tileWidth, tileHeight);
}

bool TileMapAtlas::initWithTileFile(const char* tileFile, const char* mapFile, int tileWidth, int tileHeight) {
    if (!tileFile || !mapFile || tileWidth <= 0 || tileHeight <= 0) return false;
    if (!loadMapImage(mapFile)) return false;
    // The count has to be known before the base class is initialised, because it is passed on as
    // the number of quads to make room for.
    countTiles();
    if (!AtlasNode::initWithTileFile(tileFile, static_cast<unsigned int>(tileWidth),
                                     static_cast<unsigned int>(tileHeight),
                                     static_cast<unsigned int>(_itemsToRender))) {
        return false;
    }
    _posToAtlasIndex = Dictionary::create();
    updateAtlasValues();
    setContentSize(
        Size(static_cast<float>(_itemWidth) * _TGAInfo->width, static_cast<float>(_itemHeight) * _TGAInfo->height));
    return true;
}

bool TileMapAtlas::loadMapImage(const char* mapFile) {
    tgaDestroy(_TGAInfo);
    _TGAInfo = tgaLoad(FileUtils::getInstance()->fullPathForFilename(mapFile).c_str());
    if (!_TGAInfo || _TGAInfo->status != TGA_OK) return false;
    // Cells are 3-byte pixels; any other depth would be read past its data.
    if (_TGAInfo->pixelDepth != 24) {
        log("TileMapAtlas: the map %s has %d-bit pixels, not 24; it is refused", mapFile, _TGAInfo->pixelDepth);
        return false;
    }
    return true;
}

void TileMapAtlas::setTGAInfo(tImageTGA* info) {
    // Setting the current record again must not free it, as the pointer would then be left
    // dangling.
    if (info == _TGAInfo) return;
    tgaDestroy(_TGAInfo);
    _TGAInfo = info;
}

void TileMapAtlas::countTiles() {
    _itemsToRender = 0;
    const int cells = _TGAInfo->width * _TGAInfo->height;
    for (int i = 0; i < cells; ++i) {
        if (_TGAInfo->imageData[i * 3] != 0) ++_itemsToRender;
    }
}

unsigned char* TileMapAtlas::cellBytes(const Point& cell, const char* operation) const {
    if (!_TGAInfo || !_TGAInfo->imageData || _TGAInfo->pixelDepth != 24) {
        log("TileMapAtlas: %s without a map does nothing", operation);
        return nullptr;
    }
    const bool inside = cell.x >= 0 && cell.y >= 0 && cell.x < _TGAInfo->width && cell.y < _TGAInfo->height;
    // Cells are stored row after row, so in a map 10 cells wide cell (2, 1) has index 12 and
    // starts at byte 36. The index is computed in double, which holds exactly the large products
    // that float would round. A NaN coordinate fails the comparisons above and is refused as
    // outside.
    const double index =
        inside ? std::floor(static_cast<double>(cell.x) + static_cast<double>(cell.y) * _TGAInfo->width) : -1;
    if (!inside || index < 0 || index >= static_cast<double>(_TGAInfo->width) * _TGAInfo->height) {
        log("TileMapAtlas: %s of cell (%g, %g) outside the map does nothing", operation, static_cast<double>(cell.x),
            static_cast<double>(cell.y));
        return nullptr;
    }
    return _TGAInfo->imageData + static_cast<std::size_t>(index) * 3;
}

Color3B TileMapAtlas::getTileAt(const Point& cell) const {
    const unsigned char* bytes = cellBytes(cell, "getTileAt");
    return bytes ? Color3B(bytes[0], bytes[1], bytes[2]) : Color3B(0, 0, 0);
}

void TileMapAtlas::setTile(const Color3B& tile, const Point& cell) {
    unsigned char* bytes = cellBytes(cell, "setTile");
    // An empty cell has no quad to rewrite, and without the key table the quad cannot be found; in
    // both cases the pixel is left untouched.
    if (!bytes || bytes[0] == 0 || !_posToAtlasIndex) return;
    auto* index = dynamic_cast<Integer*>(
        _posToAtlasIndex->objectForKey(cellKey(static_cast<int>(cell.x), static_cast<int>(cell.y))));
    if (!index) return;
    bytes[0] = tile.r;
    bytes[1] = tile.g;
    bytes[2] = tile.b;
    writeTileQuad(cell, tile, index->getValue());
}

void TileMapAtlas::releaseMap() {
    tgaDestroy(_TGAInfo);
    _TGAInfo = nullptr;
    _posToAtlasIndex = nullptr;
}

void TileMapAtlas::updateAtlasValues() {
    if (!_TGAInfo || !_TGAInfo->imageData || !_posToAtlasIndex) return;
    int total = 0;
    // Cells are visited column by column and total doubles as the next quad index: if (0,0), (0,1)
    // and (1,0) are filled, they get quads 0, 1 and 2. The bound on _itemsToRender keeps the
    // indices within the number counted at load time.
    for (int x = 0; x < _TGAInfo->width; ++x) {
        for (int y = 0; y < _TGAInfo->height && total < _itemsToRender; ++y) {
            const unsigned char* bytes = _TGAInfo->imageData + (x + y * _TGAInfo->width) * 3;
            if (bytes[0] == 0) continue;
            writeTileQuad(Point(static_cast<float>(x), static_cast<float>(y)), Color3B(bytes[0], bytes[1], bytes[2]),
                          total);
            _posToAtlasIndex->setObject(Integer::create(total), cellKey(x, y));
            ++total;
        }
    }
}

void TileMapAtlas::writeTileQuad(const Point& cell, const Color3B& value, int index) {
    if (!_textureAtlas || index < 0 || index >= _textureAtlas->getCapacity() || !getTexture()) return;
    // A tile image narrower than one tile still has one column.
    const int perRow = _itemsPerRow > 0 ? _itemsPerRow : 1;
    // Despite its name, row is the position across the tile image and col the line down: with 8
    // tiles per row, red 10 gives row 2 and col 1. For 32-pixel tiles in a 256-pixel-wide texture,
    // left is then 64 / 256 = 0.25 and right 0.375.
    const int row = value.r % perRow;
    const int col = value.r / perRow;
    const float scale = Director::getInstance()->getContentScaleFactor();
    const float w = static_cast<float>(_itemWidth) * scale;
    const float h = static_cast<float>(_itemHeight) * scale;
    const auto textureWide = static_cast<float>(getTexture()->getPixelsWide());
    const auto textureHigh = static_cast<float>(getTexture()->getPixelsHigh());
    const float left = static_cast<float>(row) * w / textureWide;
    const float right = left + w / textureWide;
    const float top = static_cast<float>(col) * h / textureHigh;
    const float bottom = top + h / textureHigh;

    TexturedQuad& quad = _textureAtlas->getQuads()[index];
    quad.tl.texCoords = {left, top};
    quad.tr.texCoords = {right, top};
    quad.bl.texCoords = {left, bottom};
    quad.br.texCoords = {right, bottom};
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    const auto iw = static_cast<int>(_itemWidth), ih = static_cast<int>(_itemHeight);
    // Cell y counts upwards: with 16 by 16 tiles, cell (3, 2) covers x 48 to 64 and y 32 to 48.
    quad.bl.vertices = {static_cast<float>(x * iw), static_cast<float>(y * ih), 0};
    quad.br.vertices = {static_cast<float>(x * iw + iw), static_cast<float>(y * ih), 0};
    quad.tl.vertices = {static_cast<float>(x * iw), static_cast<float>(y * ih + ih), 0};
    quad.tr.vertices = {static_cast<float>(x * iw + iw), static_cast<float>(y * ih + ih), 0};
    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = color;
    _textureAtlas->setDirty(true);
    const int total = _textureAtlas->getTotalQuads();
    // The total grows only when index lies past the quads in use, so rewriting an existing quad
    // leaves it alone.
    if (index + 1 > total) _textureAtlas->increaseTotalQuadsWith(index + 1 - total);
}

}  // namespace tessera
