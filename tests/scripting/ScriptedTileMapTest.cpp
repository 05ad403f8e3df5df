// A tile map a script loads and changes, drawn by the director and read back from the GL view.
#include <cstdint>
#include <string>
#include <vector>

#include "tessera/director/Director.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/support/HeadlessGL.h"

namespace scripting_test {
namespace {

using vorta::test::Rgba;

class ScriptedTileMapTest : public ScriptedViewTest {
protected:
    // The pixel at the centre of tile (x, y) of the 4 x 3 map of 32-point tiles at the origin
    // (rows counted from the top).
    ::testing::AssertionResult tileIs(const std::vector<std::uint8_t>& rgba, int x, int y, Rgba expected) {
        const int w = view->context()->drawableWidth(), h = view->context()->drawableHeight();
        const tessera::Size win = director->getWinSize();
        const double px = (x * 32 + 16) * w / win.width, py = ((2 - y) * 32 + 16) * h / win.height;
        return vorta::test::pixelNear(rgba, w, h, static_cast<int>(px), h - 1 - static_cast<int>(py), expected, 8);
    }
};

// Tile n of the fixture's image has the colour (40 + (n % 4) * 60, 40 + (n / 4) * 60, 220 for
// even n, else 110); GID g shows tile g - 1.
Rgba gidColour(int gid) {
    const int n = gid - 1;
    return Rgba{static_cast<std::uint8_t>(40 + (n % 4) * 60), static_cast<std::uint8_t>(40 + (n / 4) * 60),
                static_cast<std::uint8_t>(n % 2 == 0 ? 220 : 110), 255};
}

TEST_F(ScriptedTileMapTest, ATileTheScriptChangesIsDrawnChanged) {
    const std::string map = vorta::test::fixturePath("tilemap/ortho_plain.tmx");
    evalString("var map = cc.TMXTiledMap.create('" + map + "');"
               "var scene = cc.Scene.create(); scene.addChild(map);"
               "cc.Director.getInstance().runWithScene(scene);");
    frame();
    frame();
    // Row 0 of the ground layer is GIDs 1 2 3 4, row 1 is 5 (empty) 7; the faded layer above
    // covers tile (0, 0) only.
    std::vector<std::uint8_t> before = pixels();
    EXPECT_TRUE(tileIs(before, 2, 0, gidColour(3)));
    EXPECT_TRUE(tileIs(before, 3, 0, gidColour(4)));
    EXPECT_TRUE(tileIs(before, 0, 1, gidColour(5)));
    EXPECT_TRUE(tileIs(before, 1, 1, Rgba{0, 0, 0, 255}));
    EXPECT_EQ(evalString("map.getLayer('ground').getTileGIDAt({x: 2, y: 1})"), "7");

    evalString("var ground = map.getLayer('ground');"
               "ground.setTileGID(7, {x: 3, y: 0}); ground.removeTileAt({x: 2, y: 0});"
               "ground.setTileGID(5, {x: 1, y: 1});");
    frame();
    std::vector<std::uint8_t> after = pixels();
    EXPECT_TRUE(tileIs(after, 3, 0, gidColour(7)));
    EXPECT_TRUE(tileIs(after, 2, 0, Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(tileIs(after, 1, 1, gidColour(5)));
    EXPECT_TRUE(tileIs(after, 0, 1, gidColour(5)));  // the others as they were
    EXPECT_TRUE(tileIs(after, 2, 1, gidColour(7)));
}

}  // namespace
}  // namespace scripting_test
