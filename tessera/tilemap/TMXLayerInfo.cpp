/*
 * Keeps one parsed layer's data and drops the tiles once ownership is given up.
 */
#include "tessera/tilemap/TMXLayerInfo.h"

#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"

namespace tessera {

TMXLayerInfo::TMXLayerInfo() : _properties(Dictionary::create()) {}

TMXLayerInfo::~TMXLayerInfo() = default;

TMXLayerInfo* TMXLayerInfo::create() { return newAutoreleased<TMXLayerInfo>(); }

void TMXLayerInfo::setProperties(Dictionary* properties) { _properties = properties; }

void TMXLayerInfo::setOwnTiles(bool ownTiles) {
    _ownTiles = ownTiles;
    // Swapping with an empty temporary gives the memory back, which clear() need not do.
    if (!ownTiles) std::vector<std::uint32_t>().swap(_tiles);
}

}  // namespace tessera
