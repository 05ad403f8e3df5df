#pragma once
// One tile layer of a TMX map, drawn as a batch: every non-empty cell is one quad of the layer's
// texture atlas, placed for the map's orientation (orthogonal, isometric or hexagonal) and
// flipped or rotated by the GID's flags. A cell becomes a real Sprite child only when asked for
// with getTileAt; that sprite shares the cell's quad. Quads are kept in ascending cell order
// (z = x + y x width), so the atlas index of a cell is found by bisection.
//
// Tile operations check their cell: outside the layer, after releaseMap, or on a layer that has
// no tileset or texture, queries answer 0 or null and changes do nothing (one log line).
#include <cstdint>
#include <string>
#include <vector>

#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"
#include "tessera/sprites/SpriteBatchNode.h"

namespace tessera {

class Dictionary;
class String;
class TMXLayerInfo;
class TMXMapInfo;
class TMXTilesetInfo;

class TMXLayer : public SpriteBatchNode {
public:
    TMXLayer();
    ~TMXLayer() override;

    // `tileset` may be null: the layer then has no texture and shows nothing.
    static TMXLayer* create(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    bool initWithTilesetInfo(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    // Builds the quads of all cells; called once after creation.
    void setupTiles();
    // Frees the tiles and the quad index for a map that will not change again; drawing still works.
    void releaseMap();

    // The cell's sprite (made on the first call), or null for an empty cell.
    Sprite* getTileAt(const Point& cell);
    // The GID without its flags; `flags` receives the flags.
    unsigned int getTileGIDAt(const Point& cell, unsigned int* flags = nullptr);
    void setTileGID(unsigned int gid, const Point& cell);
    void setTileGID(unsigned int gid, const Point& cell, unsigned int flags);
    void removeTileAt(const Point& cell);
    // The cell's bottom-left corner in points.
    Point getPositionAt(const Point& cell);
    String* getProperty(const char* name) const;

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& layerName) { _layerName = layerName; }
    const Size& getLayerSize() const { return _layerSize; }
    void setLayerSize(const Size& layerSize) { _layerSize = layerSize; }
    const Size& getMapTileSize() const { return _mapTileSize; }
    void setMapTileSize(const Size& mapTileSize) { _mapTileSize = mapTileSize; }
    // Empty after releaseMap.
    const std::vector<std::uint32_t>& getTiles() const { return _tiles; }
    void setTiles(std::vector<std::uint32_t> tiles) { _tiles = std::move(tiles); }
    TMXTilesetInfo* getTileSet() const { return _tileSet; }
    void setTileSet(TMXTilesetInfo* tileSet);
    int getLayerOrientation() const { return _layerOrientation; }
    void setLayerOrientation(int orientation) { _layerOrientation = orientation; }
    Dictionary* getProperties() const { return _properties; }
    void setProperties(Dictionary* properties);
    // The cell z of every quad, ascending: entry i belongs to atlas quad i.
    const std::vector<int>& getAtlasIndexArray() const { return _atlasIndexArray; }
    unsigned int getMinGID() const { return _minGID; }
    unsigned int getMaxGID() const { return _maxGID; }

    // Tiles are added only through the tile operations.
    using SpriteBatchNode::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    // Removes one of the layer's tile sprites and empties its cell; any other node is left alone.
    using SpriteBatchNode::removeChild;
    void removeChild(Node* child, bool cleanup) override;
    // Orders the children only: the quads stay in cell order whatever the tile sprites' z-orders.
    void sortAllChildren() override;

private:
    // The cell's index in the tiles; false (with one log line naming `operation`) when the cell
    // is outside the layer or the tiles are gone.
    bool cellIndex(const Point& cell, const char* operation, unsigned int* z) const;
    // Whether tiles can be changed (a tileset and a texture); logs once per call when not.
    bool canChangeTiles(const char* operation) const;
    Point calculateLayerOffset(const Point& offset) const;
    void readLayerProperties();
    int vertexZForPos(const Point& cell) const;
    Rect tileRect(unsigned int gid) const;
    Sprite* tileSpriteForRect(const Rect& rect);
    void prepareTileSprite(Sprite* sprite, const Point& cell, unsigned int gid);
    // Builds the quad of a cell during setup; the cell is emptied when the atlas is full.
    void appendTile(unsigned int gid, const Point& cell);
    void insertTile(unsigned int value, const Point& cell);
    void replaceTile(unsigned int value, const Point& cell);
    int atlasIndexForExistingZ(int z) const;
    // Takes a tile sprite out of the atlas and the children; the quads behind it move down.
    void removeTileSprite(Sprite* sprite, bool cleanup);
    // Every tile sprite whose quad is at `from` or later moves by `delta`.
    void shiftTileSprites(int from, int delta);

    std::string _layerName;
    std::uint8_t _opacity = 0;
    unsigned int _minGID = 0;
    unsigned int _maxGID = 0;
    int _vertexZvalue = 0;
    bool _useAutomaticVertexZ = false;
    Retained<Sprite> _reusedTile;
    std::vector<int> _atlasIndexArray;
    float _contentScaleFactor = 1.0f;
    Size _layerSize;
    Size _mapTileSize;
    std::vector<std::uint32_t> _tiles;
    Retained<TMXTilesetInfo> _tileSet;
    int _layerOrientation = 0;
    Retained<Dictionary> _properties;
    bool _released = false;
};

}  // namespace tessera
