#pragma once
// Reads a TMX tile map (a file, or the same XML as a string) event by event and keeps what it
// found as plain data: the map's grid, its tilesets, tile layers (base64 data, optionally zlib or
// gzip compressed), object groups, and the properties of the map, layers, groups, objects and
// single tiles. TMXTiledMap turns the result into nodes. Main thread only.
#include <string>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"
#include "tessera/platform/SAXParser.h"

namespace tessera {

class Array;
class Dictionary;

class TMXMapInfo : public Object, public SAXDelegator {
public:
    TMXMapInfo();
    ~TMXMapInfo() override;

    // Null when the file cannot be read.
    static TMXMapInfo* create(const char* tmxFile);
    // Null for a null or empty string. Relative tileset and image names are joined to
    // `resourcePath`.
    static TMXMapInfo* createWithXML(const char* tmxString, const char* resourcePath);
    bool initWithTMXFile(const char* tmxFile);
    bool initWithXML(const char* tmxString, const char* resourcePath);
    bool parseXMLFile(const char* file);
    bool parseXMLString(const char* xml);

    // ---- SAXDelegator ----
    void startElement(void* context, const char* name, const char** attributes) override;
    void endElement(void* context, const char* name) override;
    void textHandler(void* context, const char* text, int length) override;

    int getOrientation() const { return _orientation; }
    void setOrientation(int orientation) { _orientation = orientation; }
    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& mapSize) { _mapSize = mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }
    // TMXLayerInfo objects in file order.
    Array* getLayers() const { return _layers; }
    void setLayers(Array* layers);
    // TMXTilesetInfo objects in file order.
    Array* getTilesets() const { return _tilesets; }
    void setTilesets(Array* tilesets);
    // TMXObjectGroup objects in file order.
    Array* getObjectGroups() const { return _objectGroups; }
    void setObjectGroups(Array* objectGroups);
    int getParentElement() const { return _parentElement; }
    void setParentElement(int parentElement) { _parentElement = parentElement; }
    unsigned int getParentGID() const { return _parentGID; }
    void setParentGID(unsigned int parentGID) { _parentGID = parentGID; }
    int getLayerAttribs() const { return _layerAttribs; }
    void setLayerAttribs(int layerAttribs) { _layerAttribs = layerAttribs; }
    bool isStoringCharacters() const { return _storingCharacters; }
    void setStoringCharacters(bool storingCharacters) { _storingCharacters = storingCharacters; }
    // The map's properties (String values).
    Dictionary* getProperties() const { return _properties; }
    void setProperties(Dictionary* properties);
    // Full path of the map file; empty for a map read from a string.
    const std::string& getTMXFileName() const { return _TMXFileName; }
    void setTMXFileName(const std::string& fileName) { _TMXFileName = fileName; }
    const std::string& getResources() const { return _resources; }
    const std::string& getCurrentString() const { return _currentString; }
    void setCurrentString(const std::string& currentString) { _currentString = currentString; }
    // Integer GID keys, each a Dictionary of the tile's String properties.
    Dictionary* getTileProperties() const { return _tileProperties; }
    void setTileProperties(Dictionary* tileProperties);

private:
    void initParseState(const char* tmxFile, const char* resourcePath);
    // TMXFileName's folder (with its "/") followed by `name`, or resources + "/" + name when the
    // map has no file name; `slashWhenEmpty` keeps the "/" for an empty resource path.
    std::string joinToMapFolder(const std::string& name, bool slashWhenEmpty) const;
    void startTileset(const char** attributes);
    void startObject(const char** attributes);
    void startProperty(const char** attributes);
    void startPolygon(const char** attributes);
    void endData();

    int _orientation = 0;
    Size _mapSize;
    Size _tileSize;
    Retained<Array> _layers;
    Retained<Array> _tilesets;
    Retained<Array> _objectGroups;
    int _parentElement = 0;
    unsigned int _parentGID = 0;
    int _layerAttribs = 0;
    bool _storingCharacters = false;
    Retained<Dictionary> _properties;
    std::string _TMXFileName;
    std::string _resources;
    std::string _currentString;
    Retained<Dictionary> _tileProperties;
    unsigned int _currentFirstGID = 0;
    // Whether an external tileset file is being read (its own tileset references are not followed).
    bool _inExternalTileset = false;
};

}  // namespace tessera
