// A screen a script draws with the drawing and effect classes (a draw node's segment and dot, a
// character-map label, a clipping node with a draw-node stencil over a colour layer, a bar
// progress timer at 50 %, a render texture that draws a sprite and saves it), read back from the
// headless GL view of a surface with a stencil buffer, and the saved file read back; and a
// sprite drawn by a shader program whose sources and uniform values come from the script.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tessera/platform/FileUtils.h"
#include "tessera/platform/Image.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

using vorta::test::Rgba;

const Rgba kBackground{0, 0, 64, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

// The colour of a digit's cell in the character map (tests/fixtures/labels/make_fixtures.py).
Rgba digitColour(int digit) {
    return {static_cast<uint8_t>(digit * 25), static_cast<uint8_t>(255 - digit * 25), 60, 255};
}

class ScriptedDrawingTest : public ScriptedViewTest {
protected:
    void SetUp() override {
        ScriptedViewTest::SetUp();
        tessera::FileUtils::getInstance()->addSearchPath(vorta::test::fixturePath("sprites").c_str());
        tessera::FileUtils::getInstance()->addSearchPath(vorta::test::fixturePath("labels").c_str());
    }
    void run(const std::string& script) {
        JS::RootedValue ignored(cx());
        ASSERT_TRUE(eval(script, &ignored)) << takeException();
    }

    vorta::test::ScopedAppHome home;  // the writable folder
    // A depth-24 and stencil-8 buffer, so clipping works.
    vorta::test::ScopedSetting stencil{"gl.depthStencil", true};
};

TEST_F(ScriptedDrawingTest, EachDrawingClassShowsWhereTheScriptPutIt) {
    run(R"(
        function at(node, x, y) { node.setPositionX(x); node.setPositionY(y); }
        var sheet = cc.Sprite.create("sheet0.png").getTexture();  // 128 x 128 points in four colours
        function quarter(x) { return cc.Sprite.createWithTexture(sheet, {x: x, y: 2, width: 28, height: 28}); }
        var scene = cc.Scene.create();
        scene.addChild(cc.LayerColor.create({r: 0, g: 0, b: 64, a: 255}), -1);

        var shapes = cc.DrawNode.create();
        shapes.drawSegment({x: 20, y: 440}, {x: 120, y: 440}, 4, {r: 1, g: 0, b: 0, a: 1});
        shapes.drawDot({x: 200, y: 440}, 10, {r: 0, g: 1, b: 0, a: 1});
        scene.addChild(shapes);

        var digits = cc.LabelAtlas._create("907", "digits.png", 16, 24, 48);
        at(digits, 20, 360);
        scene.addChild(digits);

        // A square stencil of 60 points around the clipping node's origin over a red layer.
        var hole = cc.DrawNode.create();
        hole.drawDot({x: 0, y: 0}, 30, {r: 1, g: 1, b: 1, a: 1});
        var clip = cc.ClippingNode.create(hole);
        var red = cc.LayerColor.create({r: 255, g: 0, b: 0, a: 255}, 160, 160);
        at(red, -80, -80);
        clip.addChild(red);
        at(clip, 80, 250);
        scene.addChild(clip);

        // A bar growing to the right from the left edge, half-way.
        var timer = cc.ProgressTimer.create(quarter(2));
        timer.setType(1);
        timer.setMidpoint({x: 0, y: 0.5});
        timer.setBarChangeRate({x: 1, y: 0});
        timer.setPercentage(50);
        at(timer, 220, 250);
        scene.addChild(timer);

        // A green sprite drawn into a blue render texture, shown on the screen and saved.
        var rt = cc.RenderTexture.create(64, 64);
        var green = quarter(66);
        at(green, 32, 32);
        rt.beginWithClear(0, 0, 1, 1);
        green.visit();
        rt.end();
        var saved = rt.saveToFile("shot.png", 1);
        var escaped = rt.saveToFile("../escaped.png", 1);
        at(rt, 250, 100);
        scene.addChild(rt);
        cc.Director.getInstance().runWithScene(scene);
    )");
    EXPECT_EQ(evalString("saved + ' ' + escaped"), "true false");
    frame();
    frame();
    std::vector<std::uint8_t> rgba = pixels();
    ASSERT_FALSE(rgba.empty());

    // The draw node: a red segment 8 points thick and a green dot.
    EXPECT_TRUE(under(rgba, 70, 440, kRed));
    EXPECT_TRUE(under(rgba, 70, 450, kBackground));
    EXPECT_TRUE(under(rgba, 200, 440, kGreen));
    EXPECT_TRUE(under(rgba, 200, 460, kBackground));

    // The label: one cell per character, each digit in its cell's colour.
    tessera::Rect box = boxOf("digits");
    EXPECT_GT(box.size.width, 0);
    const int shown[] = {9, 0, 7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(under(rgba, box.getMinX() + box.size.width * (2 * i + 1) / 6, (box.getMinY() + box.size.height / 2), digitColour(shown[i])))
            << "digit " << i;
    }
    EXPECT_TRUE(under(rgba, box.getMaxX() + 10, (box.getMinY() + box.size.height / 2), kBackground));

    // The clipping node: the red layer only inside the stencil's square.
    EXPECT_TRUE(under(rgba, 80, 250, kRed));
    EXPECT_TRUE(under(rgba, 80 + 25, 250 - 25, kRed));
    EXPECT_TRUE(under(rgba, 80 + 45, 250, kBackground));
    EXPECT_TRUE(under(rgba, 80, 250 + 60, kBackground));
    EXPECT_TRUE(under(rgba, 80 - 70, 250 - 70, kBackground));

    // The timer at 50 %: the left half of its red sprite.
    EXPECT_TRUE(under(rgba, 220 - 7, 250, kRed));
    EXPECT_TRUE(under(rgba, 220 + 7, 250, kBackground));

    // The render texture on the screen: the sprite in the middle of the blue.
    EXPECT_TRUE(under(rgba, 250, 100, kGreen));
    EXPECT_TRUE(under(rgba, 250 + 25, 100 + 25, kBlue));

    // The saved file holds the same picture; nothing left the folder.
    const std::string folder = tessera::FileUtils::getInstance()->getWritablePath();
    tessera::Image image;
    ASSERT_TRUE(image.initWithImageFile((folder + "shot.png").c_str()));
    ASSERT_EQ(image.getWidth(), 64);
    ASSERT_EQ(image.getHeight(), 64);
    std::vector<std::uint8_t> file(image.getData(), image.getData() + image.getDataLen());
    EXPECT_TRUE(vorta::test::pixelNear(file, 64, 64, 32, 32, kGreen, 8));
    EXPECT_TRUE(vorta::test::pixelNear(file, 64, 64, 2, 2, kBlue, 8));
    EXPECT_TRUE(vorta::test::pixelNear(file, 64, 64, 61, 61, kBlue, 8));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / ".." / "escaped.png"));
}

TEST_F(ScriptedDrawingTest, AShaderProgramFromTheScriptDrawsWithTheUniformsItSet) {
    run(R"(
        function at(node, x, y) { node.setPositionX(x); node.setPositionY(y); }
        var program = new cc.GLProgram();
        var linked = program.initWithString(
            "attribute vec4 a_position;\n" +
            "uniform mat4 u_offset;\n" +
            "uniform ivec2 u_shift[2];\n" +
            "void main() {\n" +
            "    vec2 shift = vec2(u_shift[0] + u_shift[1]);\n" +
            "    gl_Position = CC_MVPMatrix * u_offset * (a_position + vec4(shift, 0.0, 0.0));\n" +
            "}\n",
            "uniform ivec4 u_colour;\n" +
            "uniform ivec3 u_scale;\n" +
            "void main() { gl_FragColor = vec4(u_colour) / float(u_scale.x + u_scale.y + u_scale.z); }\n");
        program.addAttribute("a_position", 0);
        linked = linked && program.link();
        program.updateUniforms();
        program.use();
        // Orange: (255, 128, 0) out of 100 + 100 + 55; moved 40 points right, then 10 up and 5 back.
        program.setUniformLocationWith4iv(program.getUniformLocationForName("u_colour"), [255, 128, 0, 255], 1);
        program.setUniformLocationWith3iv(program.getUniformLocationForName("u_scale"), new Int32Array([100, 100, 55]), 1);
        program.setUniformLocationWith2iv(program.getUniformLocationForName("u_shift"), [0, 10, -5, 0], 2);
        program.setUniformLocationWithMatrix4fv(program.getUniformLocationForName("u_offset"),
            new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 40, 0, 0, 1]), 1);
        // Refused: three numbers for a vec4, a count the array does not hold.
        var refused = 0;
        [function () { program.setUniformLocationWith4iv(program.getUniformLocationForName("u_colour"), [0, 0, 255], 1); },
         function () { program.setUniformLocationWith4iv(program.getUniformLocationForName("u_colour"), [0, 0, 255, 255], 2); }
        ].forEach(function (f) { try { f(); } catch (e) { if (e.message === "wrong number of arguments") ++refused; } });

        var scene = cc.Scene.create();
        scene.addChild(cc.LayerColor.create({r: 0, g: 0, b: 64, a: 255}), -1);
        var sprite = cc.Sprite.create("sheet0.png");  // 128 x 128 points
        sprite.setShaderProgram(program);
        at(sprite, 100, 200);
        scene.addChild(sprite);
        cc.Director.getInstance().runWithScene(scene);
        linked + " " + refused
    )");
    EXPECT_EQ(evalString("linked + ' ' + refused"), "true 2");
    frame();
    std::vector<std::uint8_t> rgba = pixels();
    ASSERT_FALSE(rgba.empty());
    // The sprite covers 36..164 x 136..264; it is drawn at 71..199 x 146..274 in the uniforms' colour.
    const Rgba orange{255, 128, 0, 255};
    EXPECT_TRUE(under(rgba, 135, 210, orange));
    EXPECT_TRUE(under(rgba, 75, 270, orange));
    EXPECT_TRUE(under(rgba, 195, 150, orange));
    EXPECT_TRUE(under(rgba, 60, 210, kBackground));
    EXPECT_TRUE(under(rgba, 135, 140, kBackground));
    EXPECT_TRUE(under(rgba, 205, 210, kBackground));
}

}  // namespace
}  // namespace scripting_test
