#pragma once
// The simple tile map: a 24-bit TGA image is the map, one pixel per cell, and a pixel's red value
// picks a tile of the tile image (counted row by row); red 0 is an empty cell. Every non-empty
// cell is one quad of the atlas. Cells outside the map, or after releaseMap, read as black and
// cannot be changed (one log line).
#include "tessera/base/Color.h"
#include "tessera/base/Retained.h"
#include "tessera/textures/AtlasNode.h"
#include "tessera/textures/TGAlib.h"

namespace tessera {

class Dictionary;

class TileMapAtlas : public AtlasNode {
public:
    TileMapAtlas();
    ~TileMapAtlas() override;

    // Null when the tile image or the map cannot be loaded, or the map is not a 24-bit TGA.
    static TileMapAtlas* create(const char* tileFile, const char* mapFile, int tileWidth, int tileHeight);
    bool initWithTileFile(const char* tileFile, const char* mapFile, int tileWidth, int tileHeight);

    Color3B getTileAt(const Point& cell) const;
    // Only cells that were non-empty when the map was loaded have a quad; other cells are left.
    void setTile(const Color3B& tile, const Point& cell);
    // Frees the map image and the quad index; the map can no longer be read or changed.
    void releaseMap();

    tImageTGA* getTGAInfo() const { return _TGAInfo; }
    // Takes the record over (the previous one is freed).
    void setTGAInfo(tImageTGA* info);

    void updateAtlasValues() override;

private:
    bool loadMapImage(const char* mapFile);
    void countTiles();
    // The cell's three bytes, or null (with one log line naming `operation`) outside the map.
    unsigned char* cellBytes(const Point& cell, const char* operation) const;
    void writeTileQuad(const Point& cell, const Color3B& value, int index);

    Retained<Dictionary> _posToAtlasIndex;
    int _itemsToRender = 0;
    tImageTGA* _TGAInfo = nullptr;
};

}  // namespace tessera
