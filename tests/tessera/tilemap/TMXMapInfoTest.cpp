// The TMX reader: the three data encodings, layers, tilesets (external and inline), objects and
// properties, and the reader's handling of broken data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/String.h"
#include "tessera/tilemap/TMXLayerInfo.h"
#include "tessera/tilemap/TMXMapInfo.h"
#include "tessera/tilemap/TMXObjectGroup.h"
#include "tessera/tilemap/TMXTileFlags.h"
#include "tessera/tilemap/TMXTilesetInfo.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"
#include "tests/tessera/tilemap/TilemapTestSupport.h"

using namespace tessera;
using namespace tilemap_test;

namespace {

// The flip flags are OR-ed into the same 32-bit word as the GID, so one cell can carry both: 2 |
// kFlipH is tile 2 mirrored. The tests compare these words unmasked, which means a layer must hand
// back the flags together with the tile number.
constexpr std::uint32_t kFlipH = TileFlipHorizontal, kFlipD = TileFlipDiagonal;
// Twelve cells for a 4 by 3 map. GID 0 marks an empty cell, since GIDs of real tiles start at the
// tileset's first GID, here 1. The fixture files' first layer must hold exactly this list.
const std::vector<std::uint32_t> kGround = {1, 2, 3, 4, 5, 0, 7, 2 | kFlipH, 2 | kFlipD | kFlipH, 2 | kFlipD, 11, 12};

// Tests load a map from a fixture file or from an XML string, then read the result through these
// two helpers. Values of objects and properties are compared as text, because the reader stores
// them as strings in dictionaries, coordinates included.
class TMXMapInfoTest : public sprite_test::SpriteFixture {
protected:
    // The cast is unchecked and the index must name an existing layer, so tests where the number
    // of layers is in question assert the count first.
    static TMXLayerInfo* layer(TMXMapInfo* info, unsigned int i) {
        return static_cast<TMXLayerInfo*>(info->getLayers()->getObjectAtIndex(i));
    }
    // dynamic_cast passes null through, so an absent key and a value that is not a String both
    // give "<missing>". That keeps them apart from a key that is present with an empty string.
    static std::string text(Dictionary* d, const char* key) {
        auto* s = dynamic_cast<String*>(d->objectForKey(key));
        return s ? s->getCString() : "<missing>";
    }
};

TEST_F(TMXMapInfoTest, PlainZlibAndGzipDataGiveTheSameGids) {
    for (const char* name : {"ortho_plain.tmx", "ortho_zlib.tmx", "ortho_gzip.tmx"}) {
        // Names the file in a failure message, as the same checks run for three encodings of one
        // map.
        SCOPED_TRACE(name);
        TMXMapInfo* info = TMXMapInfo::create(fixture(name).c_str());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getOrientation(), TMXOrientationOrtho);
        EXPECT_EQ(info->getMapSize().width, 4);
        EXPECT_EQ(info->getMapSize().height, 3);
        EXPECT_EQ(info->getTileSize().width, 32);
        ASSERT_EQ(info->getLayers()->count(), 3u);
        EXPECT_EQ(layer(info, 0)->getTiles(), kGround);
        EXPECT_EQ(layer(info, 1)->getTiles(), std::vector<std::uint32_t>(12, 1));
        // This layer has a single tile in its first cell; the other eleven must come back as
        // explicit zeros, not be dropped.
        std::vector<std::uint32_t> faded(12, 0);
        faded[0] = 3;
        EXPECT_EQ(layer(info, 2)->getTiles(), faded);
        EXPECT_EQ(info->getTMXFileName(), fixture(name));
    }
}

TEST_F(TMXMapInfoTest, LayerVisibilityOpacityOffsetAndProperties) {
    TMXMapInfo* info = TMXMapInfo::create(fixture("ortho_zlib.tmx").c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(layer(info, 0)->getName(), "ground");
    EXPECT_TRUE(layer(info, 0)->isVisible());  // no attribute
    EXPECT_EQ(layer(info, 0)->getOpacity(), 255);
    EXPECT_FALSE(layer(info, 1)->isVisible());
    // 0.5 * 255 is 127.5, and the fraction is cut off rather than rounded up to 128.
    EXPECT_EQ(layer(info, 2)->getOpacity(), 127);  // 0.5
    EXPECT_EQ(text(layer(info, 2)->getProperties(), "kind"), "deco");
    // A layer without properties still owns an empty dictionary, so callers can query it without a
    // null check.
    EXPECT_EQ(layer(info, 0)->getProperties()->count(), 0u);
    EXPECT_EQ(text(info->getProperties(), "title"), "Fixture");

    // The third field of a layer entry is raw attribute text. The layer offset stays in the units
    // of the file: x="2" reads back as 2, not as 64 pixels, unlike an object group's offset, which
    // is multiplied by the tile size.
    TMXMapInfo* offset = TMXMapInfo::createWithXML(
        mapXml("orthogonal", 1, 1, 32, 32, {{"o", {1}, "x=\"2\" y=\"-1.5\" opacity=\"0\""}}).c_str(),
        fixtureDir().c_str());
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(layer(offset, 0)->getOffset().x, 2);
    EXPECT_EQ(layer(offset, 0)->getOffset().y, -1.5f);
    EXPECT_EQ(layer(offset, 0)->getOpacity(), 0);
}

TEST_F(TMXMapInfoTest, ExternalTilesetTakesTheMapsFirstGidAndItsTileProperties) {
    TMXMapInfo* info = TMXMapInfo::create(fixture("ortho_plain.tmx").c_str());
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets()->count(), 1u);
    auto* tileset = static_cast<TMXTilesetInfo*>(info->getTilesets()->getObjectAtIndex(0));
    EXPECT_EQ(tileset->getName(), "tiles");
    // The map's firstgid has to win: it is what the GIDs in this map's layers were numbered with,
    // and one tileset file can be shared by maps that number it differently.
    EXPECT_EQ(tileset->getFirstGid(), 1u);  // the file itself says 99
    EXPECT_EQ(tileset->getTileSize().width, 32);
    EXPECT_EQ(tileset->getSourceImage(), fixture("tiles.png"));  // beside the map
    // Tile id 1 of a tileset starting at GID 1 is GID 2.
    auto* tile = dynamic_cast<Dictionary*>(info->getTileProperties()->objectForKey(static_cast<intptr_t>(2)));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(text(tile, "kind"), "marker");
}

TEST_F(TMXMapInfoTest, ObjectsGetUpwardYTheGroupOffsetPolygonsAndProperties) {
    TMXMapInfo* info = TMXMapInfo::create(fixture("ortho_gzip.tmx").c_str());
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getObjectGroups()->count(), 1u);
    auto* group = static_cast<TMXObjectGroup*>(info->getObjectGroups()->getObjectAtIndex(0));
    EXPECT_EQ(group->getGroupName(), "things");
    EXPECT_EQ(group->getPositionOffset().x, 32);  // "x" 1 on 32-pixel tiles
    ASSERT_NE(group->getProperty("team"), nullptr);
    EXPECT_STREQ(group->getProperty("team")->getCString(), "red");
    EXPECT_EQ(group->getProperty("none"), nullptr);
    ASSERT_EQ(group->getObjects()->count(), 4u);

    Dictionary* door = group->getObject("door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(text(door, "x"), "64");  // 32 + the group's 32
    // The map is 3 rows of 32 pixels, 96 high. TMX measures y downwards to the object's top edge,
    // so taking off both y and height leaves the bottom edge measured upwards from the map's
    // bottom.
    EXPECT_EQ(text(door, "y"), "16");  // 96 - 64 - 16
    EXPECT_EQ(text(door, "type"), "portal");
    EXPECT_EQ(text(door, "width"), "32");
    // The key is stored with an empty string, not left out; a missing key would read "<missing>"
    // here.
    EXPECT_EQ(text(door, "gid"), "");
    EXPECT_EQ(text(door, "target"), "level2");
    EXPECT_EQ(group->getObject("nobody"), nullptr);

    auto* points = dynamic_cast<Array*>(group->getObject("zone")->objectForKey("points"));
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count(), 3u);
    // Points keep the order of the file and stay relative to the object: the group offset is added
    // to them, the object's own position is not.
    const char* expected[3][2] = {{"32", "0"}, {"64", "0"}, {"64", "32"}};  // x shifted, y not flipped
    for (unsigned int i = 0; i < 3; ++i) {
        auto* p = static_cast<Dictionary*>(points->getObjectAtIndex(i));
        EXPECT_EQ(text(p, "x"), expected[i][0]);
        EXPECT_EQ(text(p, "y"), expected[i][1]);
    }
    EXPECT_EQ(group->getObject("line")->objectForKey("points"), nullptr);  // polylines are not kept
    // An empty array and a null mean different things: "empty" has a points entry with nothing in
    // it, while "line" has no entry at all.
    auto* none = dynamic_cast<Array*>(group->getObject("empty")->objectForKey("points"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count(), 0u);
}

TEST_F(TMXMapInfoTest, CoordinateSumsBeyondTheIntRangeAreHeldAtItsEnds) {
    // Valid ints whose sums with the group offsets (here +-32) and the map height (32) do not fit.
    const std::string groups =
        "<objectgroup name=\"up\" x=\"1\" y=\"1\">"
        "<object name=\"a\" x=\"2147483647\" y=\"2147483647\" height=\"2147483647\">"
        "<polygon points=\"2147483647,2147483647 5,6\"/></object>"
        "<object name=\"b\" x=\"0\" y=\"-2147483648\" height=\"-2147483648\"/></objectgroup>"
        "<objectgroup name=\"down\" x=\"-1\" y=\"-1\">"
        "<object name=\"c\" x=\"-2147483648\" y=\"0\" height=\"0\">"
        "<polygon points=\"-2147483648,-2147483648\"/></object></objectgroup>";
    // One tile of 32 pixels makes the map height 32 and turns the group offsets 1 and -1 into 32
    // and -32, the figures used in the table below.
    TMXMapInfo* info =
        TMXMapInfo::createWithXML(mapXml("orthogonal", 1, 1, 32, 32, {{"l", {1}}}, groups).c_str(), fixtureDir().c_str());
    ASSERT_NE(info, nullptr);  // the map still loads
    ASSERT_EQ(info->getObjectGroups()->count(), 2u);
    auto* up = static_cast<TMXObjectGroup*>(info->getObjectGroups()->getObjectAtIndex(0));
    auto* down = static_cast<TMXObjectGroup*>(info->getObjectGroups()->getObjectAtIndex(1));
    const std::string max = "2147483647", min = "-2147483648";
    struct Case {
        Dictionary* dictionary;
        std::string x, y;
    };
    // Unchecked casts: the object must exist and have a points array with more than i entries.
    auto point = [](TMXObjectGroup* group, const char* object, unsigned int i) {
        return static_cast<Dictionary*>(
            static_cast<Array*>(group->getObject(object)->objectForKey("points"))->getObjectAtIndex(i));
    };
    // The exact y of "a" is -4294967294 and that of "b" is 4294967296, so they end at the lower
    // and the upper limit. "c" stays in range with 32 - (0 - 32) - 0 = 64, while its x, the
    // minimum less 32, is held. The point 5,6 becomes 37,38, which shows that ordinary sums are
    // untouched and that the object's huge x and y play no part in its points.
    const Case cases[] = {
        {up->getObject("a"), max, min},  // y: 32 - (32 + max) - max
        {up->getObject("b"), "32", max},  // y: 32 - (32 + min) - min
        {down->getObject("c"), min, "64"},
        {point(up, "a", 0), max, max},
        {point(up, "a", 1), "37", "38"},
        {point(down, "c", 0), min, min},
    };
    // The loop variable must be a reference: subtracting the array from its address gives the row
    // number for the trace, which a copy could not do.
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(text(c.dictionary, "x"), c.x);
        EXPECT_EQ(text(c.dictionary, "y"), c.y);
    }
}

TEST_F(TMXMapInfoTest, TheGzipFlagStaysSetSoALaterPlainLayerFailsToInflate) {
    TMXMapInfo* info = TMXMapInfo::create(fixture("sticky.tmx").c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(layer(info, 0)->getTiles(), (std::vector<std::uint32_t>{1, 2}));
    // The layer that fails to decode stays in the list with no tiles, so the indices of the layers
    // do not shift.
    EXPECT_TRUE(layer(info, 1)->getTiles().empty());
    // The attributes belong to the reader, not to a layer. The bits gather over the whole parse,
    // so Gzip is still set after the second layer.
    EXPECT_EQ(info->getLayerAttribs(), TMXLayerAttribNone | TMXLayerAttribBase64 | TMXLayerAttribGzip);
}

TEST_F(TMXMapInfoTest, ShortLayerDataIsRejectedWithALogLine) {
    // The capture has to exist before the map is read, because the message is written during
    // create.
    vorta::test::ScopedLogCapture logs;
    TMXMapInfo* info = TMXMapInfo::create(fixture("short.tmx").c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(layer(info, 0)->getTiles().empty());
    // A GID takes 4 bytes, so the 48 bytes needed stand for 12 tiles. Too little data empties the
    // layer instead of filling it partly.
    EXPECT_TRUE(logs.contains("TMX: layer short has 10 bytes of tile data, 48 needed")) << logs.text();
}

TEST_F(TMXMapInfoTest, ALayerThatFailsToDecodeLeavesNothingForTheNext) {
    std::string xml = mapXml("orthogonal", 2, 1, 32, 32, {{"good", {1, 2}}});
    // A bad layer in front: its text must not run into the good layer's.
    std::string bad = "<layer name=\"bad\" width=\"2\" height=\"1\"><data encoding=\"base64\">A=</data></layer>";
    // Inserting before the first "<layer" makes the bad layer index 0 and the good one index 1.
    // "A=" carries only 6 bits, less than one byte, so it cannot be decoded.
    xml.insert(xml.find("<layer"), bad);
    TMXMapInfo* info = TMXMapInfo::createWithXML(xml.c_str(), fixtureDir().c_str());
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getLayers()->count(), 2u);
    EXPECT_TRUE(layer(info, 0)->getTiles().empty());
    EXPECT_EQ(layer(info, 1)->getTiles(), (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(TMXMapInfoTest, AStringMapFindsTilesetFilesAndImagesBelowItsResourcePath) {
    const std::string xml =
        "<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"64\" tileheight=\"32\">"
        "<tileset firstgid=\"7\" source=\"tiles.tsx\"/></map>";
    TMXMapInfo* info = TMXMapInfo::createWithXML(xml.c_str(), fixtureDir().c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getOrientation(), TMXOrientationIso);
    EXPECT_EQ(info->getTMXFileName(), "");
    ASSERT_EQ(info->getTilesets()->count(), 1u);
    auto* tileset = static_cast<TMXTilesetInfo*>(info->getTilesets()->getObjectAtIndex(0));
    EXPECT_EQ(tileset->getFirstGid(), 7u);
    EXPECT_EQ(tileset->getSourceImage(), fixtureDir() + "/tiles.png");

    // Without a resource path the tileset file is looked up at "/tiles.tsx", which is not there.
    TMXMapInfo* bare = TMXMapInfo::createWithXML(xml.c_str(), "");
    // A tileset file that cannot be found costs the map only that tileset; the map itself still
    // loads.
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTilesets()->count(), 0u);
    // And an inline tileset's image keeps its bare name.
    TMXMapInfo* inline_ = TMXMapInfo::createWithXML(mapXml("hexagonal", 1, 1, 32, 32, {}).c_str(), "");
    ASSERT_NE(inline_, nullptr);
    EXPECT_EQ(inline_->getOrientation(), TMXOrientationHex);
    // mapXml writes its inline tileset even when the list of layers is empty, so index 0 exists
    // here.
    EXPECT_EQ(static_cast<TMXTilesetInfo*>(inline_->getTilesets()->getObjectAtIndex(0))->getSourceImage(), "tiles.png");
}

TEST_F(TMXMapInfoTest, ATilesetFileNamingItselfIsNotFollowed) {
    vorta::test::ScopedLogCapture logs;
    const std::string xml =
        "<map width=\"1\" height=\"1\"><tileset firstgid=\"1\" source=\"loop.tsx\"/>"
        "<tileset firstgid=\"3\" name=\"after\" tilewidth=\"8\" tileheight=\"8\"/></map>";
    TMXMapInfo* info = TMXMapInfo::createWithXML(xml.c_str(), fixtureDir().c_str());
    ASSERT_NE(info, nullptr);
    // Of the two references only the inline one yields a tileset. The file that points to itself
    // is given up with a log line instead of being opened again and again.
    ASSERT_EQ(info->getTilesets()->count(), 1u);
    // The unused first GID of the failed reference is not handed to the next tileset.
    EXPECT_EQ(static_cast<TMXTilesetInfo*>(info->getTilesets()->getObjectAtIndex(0))->getFirstGid(), 3u);
    EXPECT_TRUE(logs.contains("refers to another tileset file")) << logs.text();
}

// These are the cases with no map at all: no file, no text, and a null pointer. Damage inside a
// readable map, such as a bad layer or a lost tileset, still returns an object.
TEST_F(TMXMapInfoTest, UnreadableInputGivesNull) {
    EXPECT_EQ(TMXMapInfo::create(fixture("missing.tmx").c_str()), nullptr);
    EXPECT_EQ(TMXMapInfo::createWithXML("", "res"), nullptr);
    EXPECT_EQ(TMXMapInfo::createWithXML(nullptr, "res"), nullptr);
}

TEST_F(TMXMapInfoTest, RectForGidIgnoresFlagsAndCountsAtLeastOneColumn) {
    // With 32-pixel tiles the column count is (width - 2 * margin + spacing) / (32 + spacing),
    // rounded down. For width 128, GID 6 is index 5 of 4 columns, so column 1 of row 1, at (32,
    // 32). Widths 16 and 0 would give no columns and leave the division by the column count
    // undefined, hence the minimum of one: GID 3 then lies two rows down, at y 64.
    struct Case {
        float imageWidth;
        unsigned int margin, spacing, firstGid, gid;
        float x, y;
    } cases[] = {
        {128, 0, 0, 1, 6, 32, 32},
        {128, 0, 0, 1, 6 | TileFlipHorizontal, 32, 32},
        {128, 0, 0, 1, 1 | TileFlipAll, 0, 0},
        {140, 2, 4, 1, 5, 2 + 36, 2 + 36},  // (140 - 4 + 4) / 36: 3 columns; tile 4 is (1, 1)
        {140, 2, 4, 1, 4, 2, 2 + 36},
        {16, 0, 0, 1, 3, 0, 64},  // narrower than a tile: one column
        {0, 0, 0, 1, 2, 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.imageWidth << " gid " << c.gid);
        TMXTilesetInfo* tileset = TMXTilesetInfo::create();
        tileset->setTileSize(Size(32, 32));
        tileset->setImageSize(Size(c.imageWidth, 128));
        tileset->setMargin(c.margin);
        tileset->setSpacing(c.spacing);
        tileset->setFirstGid(c.firstGid);
        Rect r = tileset->rectForGID(c.gid);
        EXPECT_EQ(r.origin.x, c.x);
        EXPECT_EQ(r.origin.y, c.y);
        EXPECT_EQ(r.size.width, 32);
    }
}

}  // namespace

namespace {

// A map cut short anywhere reads without a crash (the sanitizer build checks the memory); its
// layers have either all of their tiles or none.
TEST_F(TMXMapInfoTest, AMapCutShortAnywhereReadsSafely) {
    std::string whole = mapXml("orthogonal", 4, 3, 32, 32, {{"a", kGround}, {"b", std::vector<std::uint32_t>(12, 3)}});
    // Steps of 7 characters let the cuts fall inside tags, attributes and tile data without
    // parsing every prefix.
    for (std::size_t cut = 1; cut < whole.size(); cut += 7) {
        std::string part = whole.substr(0, cut);
        TMXMapInfo* info = TMXMapInfo::createWithXML(part.c_str(), fixtureDir().c_str());
        // Null is an accepted result for a cut map; only a map that is returned has its layers
        // checked.
        if (!info) continue;
        for (unsigned int i = 0; i < info->getLayers()->count(); ++i) {
            std::size_t n = layer(info, i)->getTiles().size();
            // 12 is the full 4 by 3 layer. Any other size would let code that indexes by map size
            // read past the end.
            EXPECT_TRUE(n == 0 || n == 12) << "cut at " << cut;
        }
    }
}

}  // namespace
