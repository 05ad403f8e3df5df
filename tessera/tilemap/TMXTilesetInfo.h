#pragma once
// One tileset of a TMX map: the tile image, the first GID its tiles are numbered from, and the
// grid the tiles are cut from (tile size, spacing between tiles, margin around them).
#include <string>

#include "tessera/base/Object.h"
#include "tessera/base/Rect.h"
#include "tessera/base/Size.h"

namespace tessera {

class TMXTilesetInfo : public Object {
public:
    TMXTilesetInfo() = default;
    ~TMXTilesetInfo() override = default;

    static TMXTilesetInfo* create();

    // The tile's rectangle in the image, in pixels; the GID's flip flags are ignored. An image
    // narrower than one tile counts as one column.
    Rect rectForGID(unsigned int gid) const;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    unsigned int getFirstGid() const { return _firstGid; }
    void setFirstGid(unsigned int firstGid) { _firstGid = firstGid; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }
    unsigned int getSpacing() const { return _spacing; }
    void setSpacing(unsigned int spacing) { _spacing = spacing; }
    unsigned int getMargin() const { return _margin; }
    void setMargin(unsigned int margin) { _margin = margin; }
    const std::string& getSourceImage() const { return _sourceImage; }
    void setSourceImage(const std::string& sourceImage) { _sourceImage = sourceImage; }
    // Set from the loaded texture when a layer is built.
    const Size& getImageSize() const { return _imageSize; }
    void setImageSize(const Size& imageSize) { _imageSize = imageSize; }

private:
    std::string _name;
    unsigned int _firstGid = 0;
    Size _tileSize;
    unsigned int _spacing = 0;
    unsigned int _margin = 0;
    std::string _sourceImage;
    Size _imageSize;
};

}  // namespace tessera
