/*
 * Turns the XML of a TMX map into tilesets, layers, object groups and property dictionaries while
 * a SAX parser calls back. startElement creates an object and appends it to its array at once, so
 * later callbacks find the element they belong to as the last entry. _parentElement records which
 * kind of element receives the next property. Tile data is gathered as text by textHandler and
 * decoded in endData when the data element closes. The init functions must prepare the containers
 * before a parse, and an external tileset file is parsed in the middle of the map with the same
 * state.
 */
#include "tessera/tilemap/TMXMapInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Log.h"
#include "tessera/base/String.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/platform/ZipUtils.h"
#include "tessera/platform/base64.h"
#include "tessera/tilemap/TMXLayerInfo.h"
#include "tessera/tilemap/TMXObjectGroup.h"
#include "tessera/tilemap/TMXTileFlags.h"
#include "tessera/tilemap/TMXTilesetInfo.h"

namespace tessera {

namespace {

// The value of the first attribute called `name`; "" when there is none.
const char* attributeValue(const char** attributes, const char* name) {
    // The list is flat, name then value, and ends with a null name, hence the step of two; a null
    // list counts as empty.
    for (const char** a = attributes; a && a[0]; a += 2) {
        if (std::strcmp(a[0], name) == 0) return a[1] ? a[1] : "";
    }
    return "";
}

// A missing attribute arrives as "" and so reads as 0; atoi also drops a fraction, so "12.7" gives
// 12.
int intAttribute(const char** attributes, const char* name) { return std::atoi(attributeValue(attributes, name)); }

float floatAttribute(const char** attributes, const char* name) {
    return static_cast<float>(std::atof(attributeValue(attributes, name)));
}

// A float truncated to int, 0 when it does not fit (NaN, huge values from a broken file).
int truncated(float value) { return std::isfinite(value) && std::fabs(value) < 2.0e9f ? static_cast<int>(value) : 0; }

std::string decimal(int value) { return std::to_string(value); }

// A sum of the file's coordinates and offsets, taken wide and held to the int range: the numbers
// are valid, only their sum may not fit.
int saturated(long long value) {
    // The clamp has to come before the narrowing cast: 2147483647 + 10 stays 2147483647 instead of
    // wrapping to a negative number.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Gives null for a null or empty array and also when the last entry is of another type, so callers
// need only one check.
template <typename T>
T* lastOf(Array* array) {
    return array && array->count() > 0 ? dynamic_cast<T*>(array->getLastObject()) : nullptr;
}

// The pieces of `text` between `separator`s, empty pieces left out.
std::vector<std::string_view> split(std::string_view text, char separator) {
    // The pieces are views into `text`, so the caller's characters must outlive them.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // After the last piece `start` becomes size + 1, which ends the loop. For "0,0  8,4" with two
    // spaces, the piece between them has end == start and is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

TMXMapInfo::TMXMapInfo() = default;

TMXMapInfo::~TMXMapInfo() = default;

TMXMapInfo* TMXMapInfo::create(const char* tmxFile) {
    return makeAutoreleased<TMXMapInfo>(&TMXMapInfo::initWithTMXFile, tmxFile);
}

TMXMapInfo* TMXMapInfo::createWithXML(const char* tmxString, const char* resourcePath) {
    return makeAutoreleased<TMXMapInfo>(&TMXMapInfo::initWithXML, tmxString, resourcePath);
}

// Must run before a parse, because the element handlers add to these containers without a null
// check. It is not run again for an external tileset, whose contents have to land in the same
// arrays.
void TMXMapInfo::initParseState(const char* tmxFile, const char* resourcePath) {
    _tilesets = Array::create();
    _layers = Array::create();
    if (tmxFile) _TMXFileName = FileUtils::getInstance()->fullPathForFilename(tmxFile);
    if (resourcePath) _resources = resourcePath;
    _objectGroups = Array::createWithCapacity(4);
    _properties = Dictionary::create();
    _tileProperties = Dictionary::create();
    _currentString.clear();
    _storingCharacters = false;
    _layerAttribs = TMXLayerAttribNone;
    _parentElement = TMXPropertyNone;
    _currentFirstGID = 0;
}

bool TMXMapInfo::initWithTMXFile(const char* tmxFile) {
    if (!tmxFile) return false;
    initParseState(tmxFile, nullptr);
    return parseXMLFile(_TMXFileName.c_str());
}

bool TMXMapInfo::initWithXML(const char* tmxString, const char* resourcePath) {
    initParseState(nullptr, resourcePath);
    return parseXMLString(tmxString);
}

// Each call has its own parser but reports to this same object, which lets startTileset call it
// while the map's parse is still in progress.
bool TMXMapInfo::parseXMLFile(const char* file) {
    SAXParser parser;
    if (!file || !parser.init("UTF-8")) return false;
    parser.setDelegator(this);
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    return parser.parse(path.c_str());
}

bool TMXMapInfo::parseXMLString(const char* xml) {
    if (!xml || !*xml) return false;
    SAXParser parser;
    if (!parser.init("UTF-8")) return false;
    parser.setDelegator(this);
    return parser.parse(xml, static_cast<unsigned int>(std::strlen(xml)));
}

void TMXMapInfo::setLayers(Array* layers) { _layers = layers; }
void TMXMapInfo::setTilesets(Array* tilesets) { _tilesets = tilesets; }
void TMXMapInfo::setObjectGroups(Array* objectGroups) { _objectGroups = objectGroups; }
void TMXMapInfo::setProperties(Dictionary* properties) { _properties = properties; }
void TMXMapInfo::setTileProperties(Dictionary* tileProperties) { _tileProperties = tileProperties; }

// With the map at "maps/a.tmx", "t.png" becomes "maps/t.png". When the file name has no folder,
// the resource path is used instead; if that is empty too, slashWhenEmpty chooses between "t.png"
// and "/t.png".
std::string TMXMapInfo::joinToMapFolder(const std::string& name, bool slashWhenEmpty) const {
    std::size_t slash = _TMXFileName.rfind('/');
    if (slash != std::string::npos) return _TMXFileName.substr(0, slash + 1) + name;
    if (_resources.empty() && !slashWhenEmpty) return name;
    return _resources + "/" + name;
}

// ---- elements ----

void TMXMapInfo::startElement(void*, const char* name, const char** attributes) {
    const std::string_view element(name ? name : "");
    if (element == "map") {
        std::string_view orientation = attributeValue(attributes, "orientation");
        // An orientation not listed here leaves _orientation as it was.
        if (orientation == "orthogonal") {
            _orientation = TMXOrientationOrtho;
        } else if (orientation == "isometric") {
            _orientation = TMXOrientationIso;
        } else if (orientation == "hexagonal") {
            _orientation = TMXOrientationHex;
        }
        // Both sizes must be known before groups and objects are read: group offsets are scaled by
        // the tile size, and object y values are measured from the map's full height.
        _mapSize = Size(floatAttribute(attributes, "width"), floatAttribute(attributes, "height"));
        _tileSize = Size(floatAttribute(attributes, "tilewidth"), floatAttribute(attributes, "tileheight"));
        _parentElement = TMXPropertyMap;
    } else if (element == "tileset") {
        startTileset(attributes);
    } else if (element == "tile") {
        auto* tileset = lastOf<TMXTilesetInfo>(_tilesets);
        if (!tileset) return;
        // The id counts from the tileset's own start, so id 3 in a tileset whose first GID is 17
        // is GID 20. startProperty uses _parentGID to find the dictionary stored here.
        _parentGID = tileset->getFirstGid() + static_cast<unsigned int>(intAttribute(attributes, "id"));
        _tileProperties->setObject(Dictionary::create(), static_cast<intptr_t>(_parentGID));
        _parentElement = TMXPropertyTile;
    } else if (element == "layer") {
        auto* layer = TMXLayerInfo::create();
        layer->setName(attributeValue(attributes, "name"));
        layer->setLayerSize(Size(floatAttribute(attributes, "width"), floatAttribute(attributes, "height")));
        // Only an explicit "0" hides the layer; a missing attribute leaves it visible.
        layer->setVisible(std::string_view(attributeValue(attributes, "visible")) != "0");
        const char* opacity = attributeValue(attributes, "opacity");
        // Handled apart because atof would read the missing value as 0 and make the layer fully
        // transparent.
        if (!*opacity) {
            layer->setOpacity(255);
        } else {
            double scaled = std::atof(opacity) * 255.0;
            // Converting NaN or an out-of-range double to int is undefined, so such values become
            // 0 first. An opacity of 0.5 scales to 127.5 and is stored as 127.
            auto whole = std::isfinite(scaled) && std::fabs(scaled) < 2.0e9 ? static_cast<int>(scaled) : 0;
            layer->setOpacity(static_cast<std::uint8_t>(whole & 0xFF));
        }
        layer->setOffset(Point(floatAttribute(attributes, "x"), floatAttribute(attributes, "y")));
        _layers->addObject(layer);
        _parentElement = TMXPropertyLayer;
    } else if (element == "objectgroup") {
        auto* group = TMXObjectGroup::create();
        group->setGroupName(attributeValue(attributes, "name"));
        // The group's offset is given in tiles: x = 2 with tiles 32 wide becomes 64.
        group->setPositionOffset(Point(floatAttribute(attributes, "x") * _tileSize.width,
                                       floatAttribute(attributes, "y") * _tileSize.height));
        _objectGroups->addObject(group);
        _parentElement = TMXPropertyObjectGroup;
    } else if (element == "image") {
        auto* tileset = lastOf<TMXTilesetInfo>(_tilesets);
        if (!tileset) return;
        tileset->setSourceImage(joinToMapFolder(attributeValue(attributes, "source"), false));
    } else if (element == "data") {
        // Text is collected for base64 only; with another encoding _storingCharacters stays off
        // and textHandler drops the characters.
        if (std::string_view(attributeValue(attributes, "encoding")) == "base64") {
            _layerAttribs |= TMXLayerAttribBase64;
            _storingCharacters = true;
            // Text left behind by a layer that failed to decode must not run into this one.
            _currentString.clear();
            std::string_view compression = attributeValue(attributes, "compression");
            if (compression == "gzip") {
                _layerAttribs |= TMXLayerAttribGzip;
            } else if (compression == "zlib") {
                _layerAttribs |= TMXLayerAttribZlib;
            }
        }
    } else if (element == "object") {
        startObject(attributes);
    } else if (element == "property") {
        startProperty(attributes);
    } else if (element == "polygon") {
        startPolygon(attributes);
    }
}

// Handles both forms of the element. One with a source only names a file, which is parsed on the
// spot and brings this function back for the real tileset; one without a source is the tileset
// itself.
void TMXMapInfo::startTileset(const char** attributes) {
    const char* source = attributeValue(attributes, "source");
    if (*source) {
        if (_inExternalTileset) {
            // A tileset file naming another (or itself) would recurse without end.
            log("TMX: tileset file %s refers to another tileset file; not followed", source);
            return;
        }
        std::string path = FileUtils::getInstance()->fullPathForFilename(joinToMapFolder(source, true).c_str());
        // The first GID stands in the map's reference, not in the tileset file, so it is parked
        // here for the nested call to pick up.
        _currentFirstGID = static_cast<unsigned int>(intAttribute(attributes, "firstgid"));
        _inExternalTileset = true;
        // The nested parse finishes before this returns, so the external tileset takes its place
        // in file order. A failed parse is not passed on; the map goes on without that tileset.
        parseXMLFile(path.c_str());
        _inExternalTileset = false;
        // An unreadable file leaves the first GID unused; it belongs to no later tileset.
        _currentFirstGID = 0;
        return;
    }
    auto* tileset = TMXTilesetInfo::create();
    tileset->setName(attributeValue(attributes, "name"));
    // Non-zero only inside an external tileset file. It is cleared on use so that one tileset
    // takes it.
    if (_currentFirstGID != 0) {
        tileset->setFirstGid(_currentFirstGID);
        _currentFirstGID = 0;
    } else {
        tileset->setFirstGid(static_cast<unsigned int>(intAttribute(attributes, "firstgid")));
    }
    tileset->setSpacing(static_cast<unsigned int>(intAttribute(attributes, "spacing")));
    tileset->setMargin(static_cast<unsigned int>(intAttribute(attributes, "margin")));
    tileset->setTileSize(Size(floatAttribute(attributes, "tilewidth"), floatAttribute(attributes, "tileheight")));
    _tilesets->addObject(tileset);
}

void TMXMapInfo::startObject(const char** attributes) {
    auto* group = lastOf<TMXObjectGroup>(_objectGroups);
    if (!group) return;
    auto* object = Dictionary::create();
    // Attributes that are absent are stored as "", so these five keys exist for every object.
    for (const char* key : {"name", "type", "width", "height", "gid"}) {
        object->setObject(String::create(attributeValue(attributes, key)), key);
    }
    const Point& offset = group->getPositionOffset();
    // The sum is made in 64 bits, because two valid ints can add up to more than an int holds.
    const int x = saturated(static_cast<long long>(intAttribute(attributes, "x")) + truncated(offset.x));
    object->setObject(String::create(decimal(x)), "x");
    // The editor's y runs down to the object's top edge; the engine's runs up to its bottom edge.
    const int y = saturated(static_cast<long long>(truncated(_mapSize.height * _tileSize.height)) -
                            (static_cast<long long>(truncated(offset.y)) + intAttribute(attributes, "y")) -
                            intAttribute(attributes, "height"));
    // Worked through: a map 10 tiles high with tiles of 32 is 320 high; an object at y 64 with
    // height 32 and no group offset gets 320 - 64 - 32 = 224.
    object->setObject(String::create(decimal(y)), "y");
    // Added before its children are read, since startProperty and startPolygon look for the object
    // as the group's last one.
    group->getObjects()->addObject(object);
    _parentElement = TMXPropertyObject;
}

// Stores the pair in the dictionary of the element that _parentElement names. If there is no such
// element, or it has no dictionary, the property is dropped.
void TMXMapInfo::startProperty(const char** attributes) {
    std::string key = attributeValue(attributes, "name");
    auto* value = String::create(attributeValue(attributes, "value"));
    Dictionary* target = nullptr;
    switch (_parentElement) {
        case TMXPropertyMap:
            target = _properties;
            break;
        case TMXPropertyLayer:
            if (auto* layer = lastOf<TMXLayerInfo>(_layers)) target = layer->getProperties();
            break;
        case TMXPropertyObjectGroup:
            if (auto* group = lastOf<TMXObjectGroup>(_objectGroups)) target = group->getProperties();
            break;
        case TMXPropertyObject:
            if (auto* group = lastOf<TMXObjectGroup>(_objectGroups)) target = lastOf<Dictionary>(group->getObjects());
            break;
        case TMXPropertyTile:
            target = dynamic_cast<Dictionary*>(_tileProperties->objectForKey(static_cast<intptr_t>(_parentGID)));
            break;
        default:
            break;
    }
    if (target) target->setObject(value, key);
}

// Adds the group's offset to every point but does not turn y over as startObject does. With offset
// (64, 0), "0,0 32,-16" gives (64, 0) and (96, -16).
void TMXMapInfo::startPolygon(const char** attributes) {
    auto* group = lastOf<TMXObjectGroup>(_objectGroups);
    auto* object = group ? lastOf<Dictionary>(group->getObjects()) : nullptr;
    if (!object) return;
    const Point& offset = group->getPositionOffset();
    auto* points = Array::create();
    for (std::string_view pointText : split(attributeValue(attributes, "points"), ' ')) {
        auto* point = Dictionary::create();
        // "x,y"; a point text without a comma has no y.
        std::size_t comma = pointText.find(',');
        // The copy supplies the terminating null that atoi needs and a view lacks. Without a
        // comma, substr takes the whole text as x.
        std::string xText(pointText.substr(0, comma));
        point->setObject(String::create(decimal(saturated(static_cast<long long>(std::atoi(xText.c_str())) + truncated(offset.x)))), "x");
        if (comma != std::string_view::npos) {
            std::string yText(pointText.substr(comma + 1));
            point->setObject(String::create(decimal(saturated(static_cast<long long>(std::atoi(yText.c_str())) + truncated(offset.y)))), "y");
        }
        points->addObject(point);
    }
    object->setObject(points, "points");
}

void TMXMapInfo::endElement(void*, const char* name) {
    const std::string_view element(name ? name : "");
    if (element == "data") {
        if (_layerAttribs & TMXLayerAttribBase64) endData();
    } else if (element == "map" || element == "layer" || element == "objectgroup" || element == "object") {
        // This is a single value, not a stack: closing an object does not bring its group back, so
        // a group's properties count only when they come before its objects.
        _parentElement = TMXPropertyNone;
    }
}

// Takes the collected text through base64, then gzip or zlib if flagged, then a length check, and
// only then builds the GIDs. A failure at any stage returns without setting tiles. The buffers are
// plain arrays owned here, so each path out must delete[] the one it holds.
void TMXMapInfo::endData() {
    _storingCharacters = false;
    auto* layer = lastOf<TMXLayerInfo>(_layers);
    if (!layer) return;
    unsigned char* decoded = nullptr;
    int decodedLength = base64_decode(reinterpret_cast<const unsigned char*>(_currentString.data()),
                                      static_cast<unsigned int>(_currentString.size()), &decoded);
    if (!decoded || decodedLength <= 0) {
        delete[] decoded;
        return;
    }
    const Size& size = layer->getLayerSize();
    // Checked before the casts, since converting NaN, a negative or a huge float to an unsigned
    // integer is undefined. With both sides below 1e9, the cell count times 4 stays under 4e18 and
    // fits in 64 bits.
    const bool sizeValid = std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0 &&
                           size.height >= 0 && size.width < 1.0e9f && size.height < 1.0e9f;
    const std::uint64_t cells =
        sizeValid ? static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) : 0;
    // Each cell takes four bytes, so a 100 x 50 layer needs 20000.
    const std::uint64_t needed = cells * 4;

    unsigned char* bytes = decoded;
    std::uint64_t length = static_cast<unsigned int>(decodedLength);
    if (_layerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) {
        unsigned char* inflated = nullptr;
        // The parameter is 32 bits wide, so a larger need is capped instead of wrapping to a small
        // number.
        auto hint = static_cast<unsigned int>(std::min<std::uint64_t>(needed, 0xFFFFFFFFu));
        int inflatedLength =
            ZipUtils::ccInflateMemoryWithHint(decoded, static_cast<unsigned int>(decodedLength), &inflated, hint);
        // Released before the result is tested, so success and failure both free it; from here on
        // only `inflated` is owned.
        delete[] decoded;
        if (!inflated || inflatedLength <= 0) {
            delete[] inflated;
            return;
        }
        bytes = inflated;
        length = static_cast<unsigned int>(inflatedLength);
    }
    // An invalid size leaves `needed` at 0, which any length would satisfy, so it is tested by
    // itself. The length test keeps the loop below inside the buffer; surplus bytes are ignored.
    if (!sizeValid || length < needed) {
        log("TMX: layer %s has %llu bytes of tile data, %llu needed; it gets no tiles", layer->getName().c_str(),
            static_cast<unsigned long long>(length), static_cast<unsigned long long>(needed));
    } else {
        // Little-endian 32-bit values, the TMX byte order.
        std::vector<std::uint32_t> tiles(static_cast<std::size_t>(cells));
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            // Put together byte by byte, the result does not depend on the machine's byte order or
            // on alignment: 01 02 00 00 gives 1 + 2 * 256 = 513.
            const unsigned char* p = bytes + i * 4;
            tiles[i] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                       static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        }
        layer->setTiles(std::move(tiles));
    }
    delete[] bytes;
    _currentString.clear();
}

// A SAX parser may deliver one element's text in several pieces, so they are appended; `text` is
// not null-terminated, and `length` decides how much is taken.
void TMXMapInfo::textHandler(void*, const char* text, int length) {
    if (_storingCharacters && text && length > 0) _currentString.append(text, static_cast<std::size_t>(length));
}

}  // namespace tessera
