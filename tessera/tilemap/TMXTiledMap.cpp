/*
 * Turns a parsed TMX map into a node with one child per drawable tile layer. Both init methods
 * reset the content size, let TMXMapInfo parse the source and hand the result to buildWithMapInfo,
 * which takes over the map data and makes a layer for each visible layer record. A layer is tied
 * to a single tileset, picked from the GIDs it contains. The lookups afterwards search the
 * children, the object groups and the property dictionaries.
 */
#include "tessera/tilemap/TMXTiledMap.h"

#include <algorithm>
#include <cstring>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Log.h"
#include "tessera/base/String.h"
#include "tessera/tilemap/TMXLayer.h"
#include "tessera/tilemap/TMXLayerInfo.h"
#include "tessera/tilemap/TMXMapInfo.h"
#include "tessera/tilemap/TMXObjectGroup.h"
#include "tessera/tilemap/TMXTileFlags.h"
#include "tessera/tilemap/TMXTilesetInfo.h"

namespace tessera {

TMXTiledMap::TMXTiledMap() = default;

TMXTiledMap::~TMXTiledMap() = default;

TMXTiledMap* TMXTiledMap::create(const char* tmxFile) {
    return makeAutoreleased<TMXTiledMap>(&TMXTiledMap::initWithTMXFile, tmxFile);
}

TMXTiledMap* TMXTiledMap::createWithXML(const char* tmxString, const char* resourcePath) {
    return makeAutoreleased<TMXTiledMap>(&TMXTiledMap::initWithXML, tmxString, resourcePath);
}

bool TMXTiledMap::initWithTMXFile(const char* tmxFile) {
    // buildWithMapInfo only ever enlarges the content size, so it has to start from zero;
    // otherwise an earlier, larger size would remain.
    setContentSize(Size(0, 0));
    TMXMapInfo* info = TMXMapInfo::create(tmxFile);
    if (!info) return false;
    buildWithMapInfo(info);
    return true;
}

bool TMXTiledMap::initWithXML(const char* tmxString, const char* resourcePath) {
    setContentSize(Size(0, 0));
    TMXMapInfo* info = TMXMapInfo::createWithXML(tmxString, resourcePath);
    if (!info) return false;
    buildWithMapInfo(info);
    return true;
}

void TMXTiledMap::setObjectGroups(Array* objectGroups) { _objectGroups = objectGroups; }

void TMXTiledMap::setProperties(Dictionary* properties) { _properties = properties; }

void TMXTiledMap::buildWithMapInfo(TMXMapInfo* info) {
    _mapSize = info->getMapSize();
    _tileSize = info->getTileSize();
    _mapOrientation = info->getOrientation();
    _objectGroups = info->getObjectGroups();
    _properties = info->getProperties();
    _tileProperties = info->getTileProperties();

    Array* layers = info->getLayers();
    int index = 0;
    for (unsigned int i = 0; layers && i < layers->count(); ++i) {
        auto* layerInfo = dynamic_cast<TMXLayerInfo*>(layers->getObjectAtIndex(i));
        if (!layerInfo || !layerInfo->isVisible()) continue;
        TMXLayer* layer = makeLayer(layerInfo, info);
        if (!layer) continue;
        // index advances only when a layer is added, so tags have no gaps: with the second of
        // three layers hidden, the first gets 0 and the third 1.
        addChild(layer, index, index);
        const Size& size = layer->getContentSize();
        const Size& current = getContentSize();
        setContentSize(Size(std::max(current.width, size.width), std::max(current.height, size.height)));
        ++index;
    }
}

TMXLayer* TMXTiledMap::makeLayer(TMXLayerInfo* layerInfo, TMXMapInfo* info) {
    TMXTilesetInfo* tileset = tilesetForLayer(layerInfo, info);
    TMXLayer* layer = TMXLayer::create(tileset, layerInfo, info);
    if (!layer) {
        log("TMX: layer %s could not be made", layerInfo->getName().c_str());
        return nullptr;
    }
    layerInfo->setOwnTiles(false);
    layer->setupTiles();
    return layer;
}

TMXTilesetInfo* TMXTiledMap::tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* info) const {
    Array* tilesets = info->getTilesets();
    const auto& tiles = layerInfo->getTiles();
    // Runs from the last tileset to the first, so with first GIDs 1 and 101 a layer holding GIDs 5
    // and 120 gets the second tileset, and one holding only 5 and 50 the first. A layer of empty
    // cells gets null.
    for (unsigned int i = tilesets ? tilesets->count() : 0; i-- > 0;) {
        auto* tileset = dynamic_cast<TMXTilesetInfo*>(tilesets->getObjectAtIndex(i));
        if (!tileset) continue;
        for (std::uint32_t gid : tiles) {
            // Flip flags are masked off before comparing: 0x80000005 counts as GID 5, while the
            // raw value would reach any tileset with a first GID below it.
            if (gid != 0 && (gid & TileGidMask) >= tileset->getFirstGid()) return tileset;
        }
    }
    return nullptr;
}

// Layers hidden in the map file were never made into children, so they are not found here.
TMXLayer* TMXTiledMap::getLayer(const char* name) const {
    if (!name || !_children) return nullptr;
    for (unsigned int i = 0; i < _children->count(); ++i) {
        auto* layer = dynamic_cast<TMXLayer*>(_children->getObjectAtIndex(i));
        if (layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const char* name) const {
    if (!name || !_objectGroups) return nullptr;
    for (unsigned int i = 0; i < _objectGroups->count(); ++i) {
        auto* group = dynamic_cast<TMXObjectGroup*>(_objectGroups->getObjectAtIndex(i));
        if (group && group->getGroupName() == name) return group;
    }
    return nullptr;
}

String* TMXTiledMap::getProperty(const char* name) const {
    if (!name || !_properties) return nullptr;
    return dynamic_cast<String*>(_properties->objectForKey(name));
}

Dictionary* TMXTiledMap::getPropertiesForGID(int gid) const {
    if (!_tileProperties) return nullptr;
    // gid is used exactly as passed; no flip flags are masked off here as they are in
    // tilesetForLayer.
    return dynamic_cast<Dictionary*>(_tileProperties->objectForKey(static_cast<intptr_t>(gid)));
}

}  // namespace tessera
