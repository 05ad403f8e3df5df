/*
 * Shows one layer of a tile map as a batch of quads, one per non-empty cell. _tiles holds the gid
 * and flip flags of each cell in row order, 0 for empty; _atlasIndexArray holds the cell numbers
 * of the quads in ascending order, so entry i belongs to quad i. Real sprites exist only for cells
 * asked for through getTileAt and carry the cell number as their tag; other quads are written
 * through one reused sprite. Initialise first, then call setupTiles; each later change must keep
 * both lists, the atlas and the sprites' atlas indices in step. After releaseMap the cells can be
 * neither read nor changed.
 */
#include "tessera/tilemap/TMXLayer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Log.h"
#include "tessera/base/String.h"
#include "tessera/director/Director.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/textures/TextureCache.h"
#include "tessera/tilemap/TMXLayerInfo.h"
#include "tessera/tilemap/TMXMapInfo.h"
#include "tessera/tilemap/TMXTileFlags.h"
#include "tessera/tilemap/TMXTilesetInfo.h"

namespace tessera {

namespace {

// Cells of a layer size that is negative, not a number or absurdly large count as none.
double cellCount(const Size& size) {
    // The negated form also catches NaN, for which each comparison is false. The product is formed
    // in double, so large sizes do not overflow an int.
    if (!(size.width >= 0 && size.height >= 0) || !std::isfinite(size.width) || !std::isfinite(size.height)) return 0;
    return static_cast<double>(size.width) * static_cast<double>(size.height);
}

}  // namespace

TMXLayer::TMXLayer() = default;

TMXLayer::~TMXLayer() = default;

TMXLayer* TMXLayer::create(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    return makeAutoreleased<TMXLayer>(&TMXLayer::initWithTilesetInfo, tileset, layerInfo, mapInfo);
}

// Fails without layer or map info, or when the batch node cannot be set up. A null tileset only
// means a null texture here; setupTiles then logs that the tiles are not shown. A 100 x 100 layer
// asks for 10000 * 0.35 + 1 = 3501 quads.
bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo) return false;
    const Size size = layerInfo->getLayerSize();
    const double cells = cellCount(size);
    // The atlas starts at about a third of the cells; setupTiles grows it to the tiles there are.
    const int capacity = static_cast<int>(std::min<double>(cells * 0.35 + 1, TextureAtlas::kMaxLargeCapacity));
    Texture2D* texture = tileset ? TextureCache::getInstance()->addImage(tileset->getSourceImage().c_str()) : nullptr;
    if (!SpriteBatchNode::initWithTexture(texture, capacity)) return false;

    _layerName = layerInfo->getName();
    _layerSize = size;
    _tiles = layerInfo->getTiles();
    _minGID = layerInfo->getMinGID();
    _maxGID = layerInfo->getMaxGID();
    _opacity = layerInfo->getOpacity();
    _properties = Dictionary::createWithDictionary(layerInfo->getProperties());
    _contentScaleFactor = Director::getInstance()->getContentScaleFactor();
    _tileSet = tileset;
    _mapTileSize = mapInfo->getTileSize();
    _layerOrientation = mapInfo->getOrientation();

    // Needs _layerOrientation and _mapTileSize, so it must come after they are set. The result is
    // in pixels, and dividing by the content scale factor turns it into points.
    Point offset = calculateLayerOffset(layerInfo->getOffset());
    setPosition(Point(offset.x / _contentScaleFactor, offset.y / _contentScaleFactor));
    _atlasIndexArray.reserve(std::min<std::size_t>(_tiles.size(), TextureAtlas::kMaxCapacity));
    setContentSize(Size(_layerSize.width * _mapTileSize.width / _contentScaleFactor,
                        _layerSize.height * _mapTileSize.height / _contentScaleFactor));
    _useAutomaticVertexZ = false;
    _vertexZvalue = 0;
    return true;
}

void TMXLayer::setTileSet(TMXTilesetInfo* tileSet) { _tileSet = tileSet; }

void TMXLayer::setProperties(Dictionary* properties) { _properties = properties; }

// Gives null for a value that is not a String as well, so callers need only one test.
String* TMXLayer::getProperty(const char* name) const {
    if (!name || !_properties) return nullptr;
    return dynamic_cast<String*>(_properties->objectForKey(name));
}

// Converts an offset in cells to pixels, with y turned round because map rows run down and node
// coordinates up. With 32 x 32 tiles, (2, 3) becomes (64, -96) in an orthogonal map. In an
// isometric one with 64 x 32 tiles, (2, 0) becomes (64, -32). Other orientations get no offset.
Point TMXLayer::calculateLayerOffset(const Point& offset) const {
    switch (_layerOrientation) {
        case TMXOrientationOrtho:
            return Point(offset.x * _mapTileSize.width, -offset.y * _mapTileSize.height);
        case TMXOrientationIso:
            return Point(_mapTileSize.width / 2 * (offset.x - offset.y),
                         _mapTileSize.height / 2 * (-offset.x - offset.y));
        default:
            return Point(0, 0);
    }
}

// ---- building ----

void TMXLayer::setupTiles() {
    Texture2D* texture = getTexture();
    if (texture && _tileSet) {
        // The tileset gets the image size before the first tile rectangle is asked of it.
        _tileSet->setImageSize(texture->getContentSizeInPixels());
        texture->setAliasTexParameters();
    }
    // Has to precede the tiles, since each quad's vertex z depends on the properties read here.
    readLayerProperties();
    if (!texture || !_tileSet) {
        if (!_tiles.empty())
            log("TMX: layer %s has no tileset or texture; its tiles are not shown", _layerName.c_str());
        return;
    }
    const auto width = static_cast<std::size_t>(_layerSize.width);
    // The smaller count wins, so neither a short tile list nor a surplus one is read past its end:
    // a 10 x 10 layer with 90 entries uses 90.
    const std::size_t cells = std::min(_tiles.size(), static_cast<std::size_t>(cellCount(_layerSize)));
    // One growth to the number of tiles, past the batch nodes' limit if need be, in place of many
    // steps (or a refusal per tile beyond that limit).
    const auto used = static_cast<std::size_t>(std::count_if(
        _tiles.begin(), _tiles.begin() + static_cast<std::ptrdiff_t>(cells), [](std::uint32_t gid) { return gid != 0; }));
    const int needed = static_cast<int>(std::min<std::size_t>(used, TextureAtlas::kMaxLargeCapacity));
    if (needed > _textureAtlas->getCapacity()) _textureAtlas->resizeCapacity(needed);
    _atlasIndexArray.reserve(static_cast<std::size_t>(needed));
    std::size_t dropped = 0;
    // The width test keeps the division below from dividing by zero. Cells are visited in
    // ascending order, as appendTile requires.
    for (std::size_t z = 0; width > 0 && z < cells; ++z) {
        std::uint32_t gid = _tiles[z];
        if (gid == 0) continue;
        if (_textureAtlas->getTotalQuads() >= TextureAtlas::kMaxLargeCapacity) {
            // More tiles than one atlas holds: the rest are emptied, so every non-empty cell keeps
            // a quad, and told in one line.
            _tiles[z] = 0;
            ++dropped;
            continue;
        }
        // Turns the cell number back into column and row: with a width of 10, cell 23 is (3, 2).
        appendTile(gid, Point(static_cast<float>(z % width), static_cast<float>(z / width)));
        _minGID = std::min(_minGID, gid);
        _maxGID = std::max(_maxGID, gid);
    }
    if (dropped > 0)
        log("TMX: layer %s has %zu tiles more than the %d one layer shows; they are not shown", _layerName.c_str(),
            dropped, TextureAtlas::kMaxLargeCapacity);
}

// A layer without "cc_vertexz" keeps the vertex z of 0 set at initialisation. The value
// "automatic" gives cells their own z and switches to the alpha test shader, with a threshold of 0
// unless "cc_alpha_func" is set; other values are read as one integer for the whole layer.
void TMXLayer::readLayerProperties() {
    String* vertexZ = getProperty("cc_vertexz");
    if (!vertexZ) return;
    if (vertexZ->compare("automatic") == 0) {
        _useAutomaticVertexZ = true;
        GLProgram* program = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColorAlphaTest);
        setShaderProgram(program);
        String* alphaFunc = getProperty("cc_alpha_func");
        float alpha = alphaFunc ? alphaFunc->floatValue() : 0.0f;
        if (program) {
            GLint location = glGetUniformLocation(program->getProgram(), kUniformAlphaTestValue);
            // glUniform calls act on the program in use, so it must be made current before the
            // value is set.
            program->use();
            program->setUniformLocationWith1f(location, alpha);
        }
    } else {
        _vertexZvalue = vertexZ->intValue();
    }
}

// The tileset works in pixels and sprites in points, hence the division by the scale factor.
Rect TMXLayer::tileRect(unsigned int gid) const {
    Rect rect = _tileSet->rectForGID(gid);
    float scale = Director::getInstance()->getContentScaleFactor();
    return Rect(rect.origin.x / scale, rect.origin.y / scale, rect.size.width / scale, rect.size.height / scale);
}

// One sprite serves all quads that have no sprite of their own. The result is valid only until the
// next call, which overwrites its rectangle. It is taken off the batch node while the rectangle
// changes and put back afterwards.
Sprite* TMXLayer::tileSpriteForRect(const Rect& rect) {
    if (!_reusedTile) {
        _reusedTile = Sprite::createWithTexture(getTexture(), rect);
    } else {
        _reusedTile->setBatchNode(nullptr);
        _reusedTile->setTextureRect(rect, false, rect.size);
    }
    _reusedTile->setBatchNode(this);
    return _reusedTile;
}

// Sets position, anchor, opacity, flips and rotation even where they are defaults, because the
// reused sprite still carries those of the previous tile.
void TMXLayer::prepareTileSprite(Sprite* sprite, const Point& cell, unsigned int gid) {
    const Point position = getPositionAt(cell);
    sprite->setPosition(position);
    sprite->setVertexZ(static_cast<float>(vertexZForPos(cell)));
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setOpacity(_opacity);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0);
    if (gid & TileFlipDiagonal) {
        // A diagonal flip swaps the tile's axes: a quarter turn about its centre, mirrored as needed.
        const Size& size = sprite->getContentSize();
        sprite->setAnchorPoint(Point(0.5f, 0.5f));
        // After a quarter turn the tile is as wide as it was high, so the centre moves by the
        // swapped halves: a 32 x 16 tile at (0, 0) is centred on (8, 16) and covers 16 x 32.
        sprite->setPosition(Point(position.x + size.height / 2, position.y + size.width / 2));
        const std::uint32_t flips = gid & (TileFlipHorizontal | TileFlipVertical);
        if (flips == TileFlipHorizontal) {
            sprite->setRotation(90);
        } else if (flips == TileFlipVertical) {
            sprite->setRotation(270);
        } else if (flips == (TileFlipHorizontal | TileFlipVertical)) {
            sprite->setRotation(90);
            sprite->setFlipX(true);
        } else {
            // Reached when the diagonal flag stands alone: swapping the axes without another flip
            // is a mirror image, which rotation alone cannot give.
            sprite->setRotation(270);
            sprite->setFlipX(true);
        }
    } else {
        if (gid & TileFlipHorizontal) sprite->setFlipX(true);
        if (gid & TileFlipVertical) sprite->setFlipY(true);
    }
}

// Adds a quad at the end of the atlas, so cells must come in ascending order; otherwise
// _atlasIndexArray would lose the sorting that the binary searches rely on. Changes after the
// build go through insertTile.
void TMXLayer::appendTile(unsigned int gid, const Point& cell) {
    const int z = static_cast<int>(cell.x + cell.y * _layerSize.width);
    Sprite* sprite = tileSpriteForRect(tileRect(gid));
    prepareTileSprite(sprite, cell, gid);
    const int index = static_cast<int>(_atlasIndexArray.size());
    // A refused insertion shows only in an unchanged quad count, so the count is taken before and
    // compared after.
    const int before = _textureAtlas->getTotalQuads();
    insertQuadFromSprite(sprite, index);
    if (_textureAtlas->getTotalQuads() == before) {
        // The atlas is full (logged there): the cell cannot be shown and is emptied, so every
        // non-empty cell keeps a quad.
        _tiles[static_cast<std::size_t>(z)] = 0;
        return;
    }
    _atlasIndexArray.push_back(z);
}

// ---- queries ----

bool TMXLayer::cellIndex(const Point& cell, const char* operation, unsigned int* z) const {
    // Turns a cell into its index in _tiles, writing *z only on success. A cell within the layer
    // size but beyond the end of a short tile list is refused too. Callers may index _tiles with
    // the result unchecked.
    if (_released) {
        log("TMXLayer %s: %s after releaseMap does nothing", _layerName.c_str(), operation);
        return false;
    }
    bool inside = cell.x >= 0 && cell.y >= 0 && cell.x < _layerSize.width && cell.y < _layerSize.height;
    double index =
        inside ? std::floor(static_cast<double>(cell.x) + static_cast<double>(cell.y) * _layerSize.width) : -1;
    if (!inside || index < 0 || index >= static_cast<double>(_tiles.size())) {
        log("TMXLayer %s: %s of cell (%g, %g) outside the layer does nothing", _layerName.c_str(), operation,
            static_cast<double>(cell.x), static_cast<double>(cell.y));
        return false;
    }
    *z = static_cast<unsigned int>(index);
    return true;
}

// A tile's rectangle comes from the tileset and its sprite from the texture, so changing or
// creating tiles needs both; reading gids does not.
bool TMXLayer::canChangeTiles(const char* operation) const {
    if (_tileSet && getTexture()) return true;
    log("TMXLayer %s: %s on a layer without tileset or texture does nothing", _layerName.c_str(), operation);
    return false;
}

Point TMXLayer::getPositionAt(const Point& cell) {
    Point p;
    switch (_layerOrientation) {
        // Both axes run diagonally, and the lowest row ends at y = 0. In a 10 x 10 layer with 64 x
        // 32 tiles, cell (0, 0) lies at (288, 288) and cell (9, 9) at (288, 0), before scaling.
        case TMXOrientationIso:
            p = Point(_mapTileSize.width / 2 * (_layerSize.width + cell.x - cell.y - 1),
                      _mapTileSize.height / 2 * (_layerSize.height * 2 - cell.x - cell.y - 2));
            break;
        case TMXOrientationHex: {
            // Columns overlap by a quarter of the tile width, and odd columns sit half a tile
            // lower.
            float diffY = static_cast<int>(cell.x) % 2 == 1 ? -_mapTileSize.height / 2 : 0;
            p = Point(cell.x * _mapTileSize.width * 3 / 4,
                      (_layerSize.height - cell.y - 1) * _mapTileSize.height + diffY);
            break;
        }
        default:
            // Row 0 is the top one: with 10 rows of 32 x 32 tiles, cell (3, 2) lies at (96, 224).
            p = Point(cell.x * _mapTileSize.width, (_layerSize.height - cell.y - 1) * _mapTileSize.height);
            break;
    }
    return Point(p.x / _contentScaleFactor, p.y / _contentScaleFactor);
}

// In automatic mode cells nearer the bottom of the map get a greater z and so lie in front. With
// 10 rows, orthogonal cells run from -10 in row 0 to -1 in row 9; a 10 x 10 isometric layer runs
// from -20 at (0, 0) to -2 at (9, 9).
int TMXLayer::vertexZForPos(const Point& cell) const {
    if (!_useAutomaticVertexZ) return _vertexZvalue;
    switch (_layerOrientation) {
        case TMXOrientationIso: {
            auto diagonal = static_cast<float>(static_cast<unsigned int>(_layerSize.width + _layerSize.height));
            return static_cast<int>(-(diagonal - (cell.x + cell.y)));
        }
        case TMXOrientationOrtho:
            return static_cast<int>(-(_layerSize.height - cell.y));
        default:
            return 0;
    }
}

unsigned int TMXLayer::getTileGIDAt(const Point& cell, unsigned int* flags) {
    // Cleared before the cell is checked, so the caller reads 0 and not an old value when the cell
    // is refused.
    if (flags) *flags = 0;
    unsigned int z = 0;
    if (!cellIndex(cell, "getTileGIDAt", &z)) return 0;
    std::uint32_t value = _tiles[z];
    if (flags) *flags = value & TileFlipAll;
    return value & TileGidMask;
}

// Finds the quad of a cell by binary search; with cells {0, 3, 7}, cell 3 gives 1. The cell must
// be non-empty, for otherwise the result is the quad of the next tile or the end.
int TMXLayer::atlasIndexForExistingZ(int z) const {
    auto it = std::lower_bound(_atlasIndexArray.begin(), _atlasIndexArray.end(), z);
    return static_cast<int>(it - _atlasIndexArray.begin());
}

Sprite* TMXLayer::getTileAt(const Point& cell) {
    unsigned int z = 0;
    if (!cellIndex(cell, "getTileAt", &z)) return nullptr;
    const std::uint32_t value = _tiles[z];
    if ((value & TileGidMask) == 0) return nullptr;
    const int tag = static_cast<int>(z);
    // A sprite made by an earlier call is found by its tag, so repeated calls return the same
    // object.
    if (auto* existing = dynamic_cast<Sprite*>(getChildByTag(tag))) return existing;
    if (!canChangeTiles("getTileAt")) return nullptr;

    Sprite* tile = Sprite::createWithTexture(getTexture(), tileRect(value));
    if (!tile) return nullptr;
    tile->setBatchNode(this);
    // The cell's flags too, so that the sprite shows what its quad showed.
    prepareTileSprite(tile, cell, value);
    // The cell already has its quad from the build or a later change; the sprite only takes over
    // that index, and adding it the usual way would insert a second quad.
    addSpriteWithoutQuad(tile, atlasIndexForExistingZ(tag), tag);
    return tile;
}

// ---- changes ----

void TMXLayer::setTileGID(unsigned int gid, const Point& cell) { setTileGID(gid, cell, 0); }

// Compares the old and new contents and takes one of four ways: an empty gid removes the tile, an
// empty cell gets a new quad, a cell with a sprite is changed through that sprite, and any other
// has its quad rewritten. Setting what is already there does nothing.
void TMXLayer::setTileGID(unsigned int gid, const Point& cell, unsigned int flags) {
    unsigned int z = 0;
    if (!cellIndex(cell, "setTileGID", &z) || !canChangeTiles("setTileGID")) return;
    const std::uint32_t current = _tiles[z];
    if (gid == (current & TileGidMask) && flags == (current & TileFlipAll)) return;
    const unsigned int value = gid | flags;
    if ((gid & TileGidMask) == 0) {
        removeTileAt(cell);
    } else if ((current & TileGidMask) == 0) {
        insertTile(value, cell);
    } else if (auto* sprite = dynamic_cast<Sprite*>(getChildByTag(static_cast<int>(z)))) {
        Rect rect = tileRect(gid);
        sprite->setTextureRect(rect, false, rect.size);
        // Also when the new value has no flags, so that old flags do not stay on the sprite.
        prepareTileSprite(sprite, cell, value);
        _tiles[z] = value;
    } else {
        replaceTile(value, cell);
    }
}

// Keeps the sprites' indices in line after quads moved by delta. When a quad is inserted at 2,
// sprites at 2 and 3 move to 3 and 4.
void TMXLayer::shiftTileSprites(int from, int delta) {
    if (!_children) return;
    for (unsigned int i = 0; i < _children->count(); ++i) {
        auto* sprite = dynamic_cast<Sprite*>(_children->getObjectAtIndex(i));
        if (sprite && sprite->getAtlasIndex() >= from) sprite->setAtlasIndex(sprite->getAtlasIndex() + delta);
    }
}

void TMXLayer::insertTile(unsigned int value, const Point& cell) {
    const int z = static_cast<int>(cell.x + cell.y * _layerSize.width);
    Sprite* sprite = tileSpriteForRect(tileRect(value));
    prepareTileSprite(sprite, cell, value);
    // The place that keeps the cells sorted: with {0, 3, 7}, cell 5 goes to index 2 and the list
    // becomes {0, 3, 5, 7}.
    const int index = static_cast<int>(std::upper_bound(_atlasIndexArray.begin(), _atlasIndexArray.end(), z) -
                                       _atlasIndexArray.begin());
    const int before = _textureAtlas->getTotalQuads();
    if (before == _textureAtlas->getCapacity() && before >= TextureAtlas::kMaxCapacity) {
        // Past the batch nodes' limit the layer grows its atlas itself, up to the largest one.
        const int grown = static_cast<int>(std::min<long>(before + before / 3 + 1, TextureAtlas::kMaxLargeCapacity));
        if (grown > before) _textureAtlas->resizeCapacity(grown);
    }
    insertQuadFromSprite(sprite, index);
    // Lists, sprites and cell are touched only after the quad is known to exist, so a refused tile
    // leaves the layer as it was.
    if (_textureAtlas->getTotalQuads() == before) return;  // the atlas is full (logged there)
    shiftTileSprites(index, 1);
    _atlasIndexArray.insert(_atlasIndexArray.begin() + index, z);
    _tiles[static_cast<std::size_t>(z)] = value;
}

// Rewrites an existing quad in place. The number and order of quads stay the same, so neither
// _atlasIndexArray nor the sprites' indices need changing.
void TMXLayer::replaceTile(unsigned int value, const Point& cell) {
    const int z = static_cast<int>(cell.x + cell.y * _layerSize.width);
    Rect rect = _tileSet->rectForGID(value);
    rect = Rect(rect.origin.x / _contentScaleFactor, rect.origin.y / _contentScaleFactor,
                rect.size.width / _contentScaleFactor, rect.size.height / _contentScaleFactor);
    Sprite* sprite = tileSpriteForRect(rect);
    prepareTileSprite(sprite, cell, value);
    sprite->setAtlasIndex(atlasIndexForExistingZ(z));
    sprite->setDirty(true);
    // Called at once because the reused sprite is not a child and may serve another tile next; its
    // atlas index must already be set.
    sprite->updateTransform();
    _tiles[static_cast<std::size_t>(z)] = value;
}

void TMXLayer::removeTileAt(const Point& cell) {
    unsigned int z = 0;
    if (!cellIndex(cell, "removeTileAt", &z) || (_tiles[z] & TileGidMask) == 0) return;
    if (!canChangeTiles("removeTileAt")) return;
    // Must be looked up before the cell is erased from _atlasIndexArray; afterwards the search
    // would give the following tile.
    const int index = atlasIndexForExistingZ(static_cast<int>(z));
    _tiles[z] = 0;
    _atlasIndexArray.erase(_atlasIndexArray.begin() + index);
    if (auto* sprite = dynamic_cast<Sprite*>(getChildByTag(static_cast<int>(z)))) {
        removeTileSprite(sprite, true);
    } else {
        _textureAtlas->removeQuadAtIndex(index);
        shiftTileSprites(index, -1);
    }
}

void TMXLayer::removeTileSprite(Sprite* sprite, bool cleanup) {
    // The batch node's lists may hold the last references, so this one keeps the sprite alive
    // until the end of the method.
    Retained<Sprite> keep(sprite);
    // Read before the sprite leaves the batch node, as the quad removal and the shift both need
    // it.
    const int index = sprite->getAtlasIndex();
    _textureAtlas->removeQuadAtIndex(index);
    _descendants->removeObject(sprite);
    sprite->setBatchNode(nullptr);
    Node::removeChild(sprite, cleanup);
    shiftTileSprites(index + 1, -1);
}

void TMXLayer::addChild(Node*, int, int) {
    log("TMXLayer::addChild: tiles are added with setTileGID; the child is not added");
}

void TMXLayer::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto* sprite = dynamic_cast<Sprite*>(child);
    const int index = sprite ? sprite->getAtlasIndex() : -1;
    // Accepts only a sprite whose atlas index leads to a cell with the same number as its tag.
    // This keeps foreign nodes, and sprites whose tag was changed, from emptying another cell.
    const bool ours = sprite && child->getParent() == this && !_released && index >= 0 &&
                      static_cast<std::size_t>(index) < _atlasIndexArray.size() &&
                      _atlasIndexArray[static_cast<std::size_t>(index)] == child->getTag();
    if (!ours) {
        log("TMXLayer %s: removeChild of a node that is not one of its tiles does nothing", _layerName.c_str());
        return;
    }
    // The cell number comes from the entry that the next line erases, so the two cannot be
    // swapped.
    _tiles[static_cast<std::size_t>(_atlasIndexArray[static_cast<std::size_t>(index)])] = 0;
    _atlasIndexArray.erase(_atlasIndexArray.begin() + index);
    removeTileSprite(sprite, cleanup);
}

// Sorts as a plain Node and bypasses the batch node's version: the quads must stay in cell order,
// which _atlasIndexArray mirrors.
void TMXLayer::sortAllChildren() { Node::sortAllChildren(); }

void TMXLayer::releaseMap() {
    // Swapping with an empty vector frees the memory, which clear() would keep. The atlas is
    // untouched, so the tiles are still drawn.
    std::vector<std::uint32_t>().swap(_tiles);
    std::vector<int>().swap(_atlasIndexArray);
    _released = true;
}

}  // namespace tessera
