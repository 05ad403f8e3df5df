#include "tessera/tilemap/TMXTilesetInfo.h"

#include "tessera/base/Create.h"
#include "tessera/tilemap/TMXTileFlags.h"

namespace tessera {

TMXTilesetInfo* TMXTilesetInfo::create() { return newAutoreleased<TMXTilesetInfo>(); }

Rect TMXTilesetInfo::rectForGID(unsigned int gid) const {
    Rect rect;
    rect.size = _tileSize;
    unsigned int n = (gid & TileGidMask) - _firstGid;
    auto spacing = static_cast<float>(_spacing);
    float columnsRaw = (_imageSize.width - 2.0f * static_cast<float>(_margin) + spacing) / (_tileSize.width + spacing);
    // Zero columns (an image narrower than a tile, or no image size yet) would divide by zero.
    unsigned int columns =
        columnsRaw >= 1.0f && columnsRaw < 4294967296.0f ? static_cast<unsigned int>(columnsRaw) : 1u;
    rect.origin.x = static_cast<float>(n % columns) * (_tileSize.width + spacing) + static_cast<float>(_margin);
    rect.origin.y = static_cast<float>(n / columns) * (_tileSize.height + spacing) + static_cast<float>(_margin);
    return rect;
}

}  // namespace tessera
