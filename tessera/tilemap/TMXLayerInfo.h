#pragma once
// One tile layer as read from a TMX map: its name, size, flags and the GID of every cell, row by
// row from the top row, left to right. The tiles are empty when the layer's data did not decode.
#include <cstdint>
#include <string>
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"

namespace tessera {

class Dictionary;

class TMXLayerInfo : public Object {
public:
    TMXLayerInfo();
    ~TMXLayerInfo() override;

    static TMXLayerInfo* create();

    Dictionary* getProperties() const { return _properties; }
    void setProperties(Dictionary* properties);

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    const Size& getLayerSize() const { return _layerSize; }
    void setLayerSize(const Size& layerSize) { _layerSize = layerSize; }
    const std::vector<std::uint32_t>& getTiles() const { return _tiles; }
    void setTiles(std::vector<std::uint32_t> tiles) { _tiles = std::move(tiles); }
    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    std::uint8_t getOpacity() const { return _opacity; }
    void setOpacity(std::uint8_t opacity) { _opacity = opacity; }
    // Cleared when a layer node takes the tiles over; the info then holds none.
    bool getOwnTiles() const { return _ownTiles; }
    void setOwnTiles(bool ownTiles);
    unsigned int getMinGID() const { return _minGID; }
    void setMinGID(unsigned int minGID) { _minGID = minGID; }
    unsigned int getMaxGID() const { return _maxGID; }
    void setMaxGID(unsigned int maxGID) { _maxGID = maxGID; }
    const Point& getOffset() const { return _offset; }
    void setOffset(const Point& offset) { _offset = offset; }

private:
    Retained<Dictionary> _properties;
    std::string _name;
    Size _layerSize;
    std::vector<std::uint32_t> _tiles;
    bool _visible = true;
    std::uint8_t _opacity = 255;
    bool _ownTiles = true;
    unsigned int _minGID = 100000;
    unsigned int _maxGID = 0;
    Point _offset;
};

}  // namespace tessera
