// Font definitions from script objects (defaults, switched-on shadow and stroke, failures) and
// back to plain objects.
#include <cstdio>
#include <string>

#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

// Flattens every field of a definition into one line, so a single string comparison covers the
// whole struct and a mismatch prints readably. The enabled flags print as 0 or 1, and %g drops
// trailing zeros, so 5.0f reads as 5. An empty font name leaves the line starting with a space.
std::string describe(const tessera::FontDefinition& d) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s %d h%d v%d fill(%d,%d,%d) dim(%g,%g) shadow %d (%g,%g) blur %g opacity %g "
                  "stroke %d (%d,%d,%d) size %g",
                  d.fontName.c_str(), d.fontSize, static_cast<int>(d.fontAlignmentH),
                  static_cast<int>(d.fontAlignmentV), d.fontFillColor.r, d.fontFillColor.g, d.fontFillColor.b,
                  d.fontDimensions.width, d.fontDimensions.height, d.shadowEnabled, d.shadowOffset.width,
                  d.shadowOffset.height, d.shadowBlur, d.shadowOpacity, d.strokeEnabled, d.strokeColor.r,
                  d.strokeColor.g, d.strokeColor.b, d.strokeSize);
    return text;
}

class FontDefinitionConversionTest : public ScriptHostTest {
protected:
    // Converts the script value of `code` over a default definition; "fails: <message>" on failure.
    std::string from(const std::string& code) {
        // Rooted because the conversion can run script, such as a valueOf, and so can trigger a
        // collection.
        JS::RootedValue value(cx());
        // The parentheses make "{...}" parse as an object literal; bare, "{}" would be an empty
        // block and give undefined. The "eval: " prefix keeps a broken test script apart from a
        // failed conversion.
        if (!eval("(" + code + ")", &value)) return "eval: " + takeException();
        tessera::FontDefinition definition;
        if (!jsb::Conv<tessera::FontDefinition>::from(cx(), value, &definition)) {
            return "fails: " + takeException();
        }
        return describe(definition);
    }
};

TEST_F(FontDefinitionConversionTest, ScriptObjectsTakeTheDefaultsOfAbsentProperties) {
    // The tail of describe's line when no dimensions are given and shadow and stroke are both off;
    // it starts with the space that follows the fill colour.
    const char* base = " dim(0,0) shadow 0 (0,0) blur 0 opacity 0 stroke 0 (0,0,0) size 0";
    // Numbers are coerced as script does and then truncated: 12.9 gives 12, '1' gives 1 and NaN
    // gives 0. Colour channels wrap to a byte, so 300 becomes 300 - 256 = 44. A partly given
    // colour has 0 for its missing channels, while an absent one takes the whole default: {r: 9}
    // gives (9,0,0), no strokeColor gives (0,0,255). A property present but undefined is not
    // absent: an undefined shadowOffset fails once the shadow is on. A bare "fails: " means that
    // the conversion failed with an empty message.
    struct Case {
        const char* code;
        std::string expected;
    } cases[] = {
        {"{}", std::string("Arial 32 h0 v0 fill(255,255,255)") + base},
        {"{fontName: '', fontSize: 12.9, fontAlignmentH: 2, fontAlignmentV: '1'}",
         std::string(" 12 h2 v1 fill(255,255,255)") + base},
        {"{fontName: 12, fontSize: NaN}", std::string("Arial 0 h0 v0 fill(255,255,255)") + base},
        {"{fontName: 'Serif', fontFillColor: {r: 300, g: 2}, fontDimensions: {width: 20, height: 10}}",
         "Serif 32 h0 v0 fill(44,2,0) dim(20,10) shadow 0 (0,0) blur 0 opacity 0 stroke 0 (0,0,0) size 0"},
        {"{shadowEnabled: 1}",
         "Arial 32 h0 v0 fill(255,255,255) dim(0,0) shadow 1 (5,5) blur 1 opacity 1 stroke 0 (0,0,0) size 0"},
        {"{shadowEnabled: 'yes', shadowOffset: {width: 2, height: -3}, shadowBlur: 0.5, shadowOpacity: '0.25'}",
         "Arial 32 h0 v0 fill(255,255,255) dim(0,0) shadow 1 (2,-3) blur 0.5 opacity 0.25 stroke 0 (0,0,0) size 0"},
        {"{strokeEnabled: true, strokeColor: {r: 9}}",
         "Arial 32 h0 v0 fill(255,255,255) dim(0,0) shadow 0 (0,0) blur 0 opacity 0 stroke 1 (9,0,0) size 1"},
        {"{strokeEnabled: true}",
         "Arial 32 h0 v0 fill(255,255,255) dim(0,0) shadow 0 (0,0) blur 0 opacity 0 stroke 1 (0,0,255) size 1"},
        // Shadow and stroke properties are not read while they are off.
        {"{shadowEnabled: 0, shadowOffset: null, strokeColor: 5}",
         std::string("Arial 32 h0 v0 fill(255,255,255)") + base},
        {"null", "fails: Not a valid JS object"},
        {"undefined", "fails: Not a valid JS object"},
        {"{fontFillColor: null}", "fails: "},
        {"{shadowEnabled: true, shadowOffset: undefined}", "fails: "},
        {"{fontSize: {valueOf: function () { throw new Error('no size'); }}}", "fails: no size"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(from(c.code), c.expected) << c.code;
    }
}

TEST_F(FontDefinitionConversionTest, DefinitionsBecomePlainObjectsWithEveryField) {
    tessera::FontDefinition d;
    d.fontName = "Serif";
    d.fontSize = 18;
    d.fontAlignmentH = tessera::TextHAlignment::RIGHT;
    d.fontAlignmentV = tessera::TextVAlignment::BOTTOM;
    d.fontFillColor = tessera::Color3B(1, 2, 3);
    d.fontDimensions = tessera::Size(40, 20);
    d.shadowEnabled = true;
    d.shadowOffset = tessera::Size(2, 3);
    // Halves and quarters are exact in a float, so the JSON below shows them as short decimals;
    // 0.1f would print a long tail of digits.
    d.shadowBlur = 0.5f;
    d.shadowOpacity = 0.25f;
    // Set while strokeEnabled is still false: the conversion to script writes the stroke and
    // shadow fields whatever their flags say, unlike the reading direction.
    d.strokeColor = tessera::Color3B(7, 8, 9);
    d.strokeSize = 1.5f;
    JS::RootedValue value(cx());
    ASSERT_TRUE(jsb::Conv<tessera::FontDefinition>::to(cx(), d, &value));
    JS::RootedObject global(cx(), JS::CurrentGlobalOrNull(cx()));
    ASSERT_TRUE(JS_SetProperty(cx(), global, "definition", value));
    // JSON.stringify follows the order in which properties were defined, so this pins the field
    // order as well as the values.
    EXPECT_EQ(evalString("JSON.stringify(definition)"),
              "{\"fontName\":\"Serif\",\"fontSize\":18,\"fontAlignmentH\":2,\"fontAlignmentV\":2,"
              "\"fontFillColor\":{\"r\":1,\"g\":2,\"b\":3},\"fontDimensions\":{\"width\":40,\"height\":20},"
              "\"shadowEnabled\":true,\"shadowOffset\":{\"width\":2,\"height\":3},\"shadowBlur\":0.5,"
              "\"shadowOpacity\":0.25,\"strokeEnabled\":false,\"strokeColor\":{\"r\":7,\"g\":8,\"b\":9},"
              "\"strokeSize\":1.5}");
    // An empty name is null, and the fields are permanent.
    d.fontName.clear();
    // Needed for the round trip below: with the stroke off, reading back would skip its colour and
    // size and leave (0,0,0) and 0 instead of (7,8,9) and 1.5.
    d.strokeEnabled = true;
    ASSERT_TRUE(jsb::Conv<tessera::FontDefinition>::to(cx(), d, &value));
    ASSERT_TRUE(JS_SetProperty(cx(), global, "definition", value));
    // Deleting a permanent property gives false in non-strict code, which this script relies on;
    // strict code would throw instead.
    EXPECT_EQ(evalString("definition.fontName === null && !delete definition.fontSize"), "true");
    // What goes out comes back.
    tessera::FontDefinition back;
    ASSERT_TRUE(jsb::Conv<tessera::FontDefinition>::from(cx(), value, &back));
    d.fontName = "Arial";  // no name converts to the default
    EXPECT_EQ(describe(back), describe(d));
}

}  // namespace
}  // namespace scripting_test
