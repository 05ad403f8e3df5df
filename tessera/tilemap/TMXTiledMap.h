#pragma once
// The node a game puts into its scene to show a TMX map: one TMXLayer child per visible tile
// layer (z-order and tag = its index among the visible layers), and the map's object groups,
// properties and tile properties for the game to query.
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"
#include "tessera/scene/Node.h"

namespace tessera {

class Array;
class Dictionary;
class String;
class TMXLayer;
class TMXLayerInfo;
class TMXMapInfo;
class TMXObjectGroup;
class TMXTilesetInfo;

class TMXTiledMap : public Node {
public:
    TMXTiledMap();
    ~TMXTiledMap() override;

    // Null when the map cannot be read.
    static TMXTiledMap* create(const char* tmxFile);
    static TMXTiledMap* createWithXML(const char* tmxString, const char* resourcePath);
    bool initWithTMXFile(const char* tmxFile);
    bool initWithXML(const char* tmxString, const char* resourcePath);

    TMXLayer* getLayer(const char* name) const;
    TMXObjectGroup* getObjectGroup(const char* name) const;
    String* getProperty(const char* name) const;
    Dictionary* getPropertiesForGID(int gid) const;

    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& mapSize) { _mapSize = mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }
    int getMapOrientation() const { return _mapOrientation; }
    void setMapOrientation(int orientation) { _mapOrientation = orientation; }
    Array* getObjectGroups() const { return _objectGroups; }
    void setObjectGroups(Array* objectGroups);
    Dictionary* getProperties() const { return _properties; }
    void setProperties(Dictionary* properties);

private:
    void buildWithMapInfo(TMXMapInfo* info);
    TMXLayer* makeLayer(TMXLayerInfo* layerInfo, TMXMapInfo* info);
    // The last tileset that any of the layer's GIDs reaches, or null.
    TMXTilesetInfo* tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* info) const;

    Size _mapSize;
    Size _tileSize;
    int _mapOrientation = 0;
    Retained<Array> _objectGroups;
    Retained<Dictionary> _properties;
    Retained<Dictionary> _tileProperties;
};

}  // namespace tessera
