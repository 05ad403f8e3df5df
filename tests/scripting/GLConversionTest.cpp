// The C-value conversions of the gl bindings: strings both ways, the silent number conversions,
// typed arrays and array buffer views handed over without a copy.
#include <js/experimental/TypedData.h>

#include "scripting/javascript/bindings/opengl/jsb_opengl_core.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

class GLConversionTest : public ScriptHostTest {
protected:
    // Returns an unrooted value, so a caller must root it before anything else can collect. A
    // script that fails to evaluate is reported without ending the test, and undefined comes back.
    JS::Value value(const std::string& code) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(eval(code, &v)) << takeException();
        return v;
    }
};

TEST_F(GLConversionTest, StringsAndSilentNumbers) {
    // A null C string becomes an empty script string, not null.
    JS::RootedValue v(cx(), gljs::charptr_to_jsval(cx(), nullptr));
    JS::RootedString s(cx(), v.toString());
    EXPECT_EQ(JS_GetStringLength(s), 0u);
    // A lone 0xE9 is not valid UTF-8, yet it must arrive as the single character 233.
    v = gljs::charptr_to_jsval(cx(), "\xE9");
    JS::RootedObject global(cx(), host()->getGlobal());
    ASSERT_TRUE(JS_SetProperty(cx(), global, "__s", v));
    EXPECT_EQ(evalString("__s.length + ':' + __s.charCodeAt(0)"), "1:233") << "one character per byte";
    // A value that is not a string is converted to one first, so the number 12 reads as "12".
    v.setInt32(12);
    const char* text = nullptr;
    ASSERT_TRUE(gljs::jsval_to_charptr(cx(), v, &text));
    EXPECT_STREQ(text, "12");

    struct Case {
        const char* script;
        bool ok;
        int32_t result;
    };
    // Fractions are cut toward zero, so -2.9 gives -2. The preset 77 shows that a failed
    // conversion leaves the output untouched, and even an exception thrown by valueOf is
    // swallowed.
    for (const Case& c : {Case{"2.9", true, 2}, Case{"-2.9", true, -2}, Case{"NaN", false, 77}, Case{"'x'", false, 77},
                          Case{"({valueOf() { throw 1; }})", false, 77}}) {
        v = value(std::string("(") + c.script + ")");
        int32_t out = 77;
        EXPECT_EQ(gljs::jsval_number_to_int32(cx(), v, &out), c.ok) << c.script;
        EXPECT_EQ(out, c.result) << c.script;
        EXPECT_FALSE(JS_IsExceptionPending(cx())) << "nothing reported: " << c.script;
    }
    int16_t low = 0;
    // 65537 is 65536 + 1; only the low 16 bits are kept, which leaves 1.
    v.setNumber(65537.0);
    ASSERT_TRUE(gljs::jsval_number_to_int16(cx(), v, &low));
    EXPECT_EQ(low, 1);
}

TEST_F(GLConversionTest, TypedArraysAndViewsWithoutACopy) {
    JS::RootedValue floats(cx(), value("new Float32Array([1, 2, 3, 4])"));
    GLsizei count = 0;
    void* data = nullptr;
    ASSERT_TRUE(gljs::JSB_jsval_typedarray_to_dataptr(cx(), floats, &count, &data, gljs::kFloat32));
    // Counted in elements, not bytes: four floats, not 16.
    EXPECT_EQ(count, 4);
    {
        // A small typed array can keep its elements inside the object, which a collection may
        // move, so the pointers are compared where none can happen.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        EXPECT_EQ(data, JS_GetArrayBufferViewData(&floats.toObject(), &shared, nogc)) << "the array's own storage";
    }
    struct Case {
        const char* script;
        const char* message;
    };
    // Int32Array elements are as wide as floats, but the type must match, not just the size.
    for (const Case& c : {Case{"new Int32Array(2)", "TypedArray type different than expected type"},
                          Case{"5", "Object shall be a TypedArray or Sequence"},
                          Case{"null", "Error converting value to object"}}) {
        JS::RootedValue v(cx(), value(std::string("(") + c.script + ")"));
        EXPECT_FALSE(gljs::JSB_jsval_typedarray_to_dataptr(cx(), v, &count, &data, gljs::kFloat32)) << c.script;
        EXPECT_EQ(takeException(), c.message) << c.script;
    }
    // An empty plain array is accepted although it is no typed array.
    JS::RootedValue empty(cx(), value("[]"));
    EXPECT_TRUE(gljs::JSB_jsval_typedarray_to_dataptr(cx(), empty, &count, &data, gljs::kFloat32));
    JS::RootedValue shorts(cx(), value("new Uint16Array(3)"));
    // This function counts bytes, unlike the one above: three 16-bit elements give 6.
    ASSERT_TRUE(gljs::JSB_get_arraybufferview_dataptr(cx(), shorts, &count, &data));
    EXPECT_EQ(count, 6) << "bytes";
    JS::RootedValue view(cx(), value("new DataView(new ArrayBuffer(5))"));
    ASSERT_TRUE(gljs::JSB_get_arraybufferview_dataptr(cx(), view, &count, &data));
    EXPECT_EQ(count, 5);
    JS::RootedValue plain(cx(), value("({})"));
    EXPECT_FALSE(gljs::JSB_get_arraybufferview_dataptr(cx(), plain, &count, &data));
    EXPECT_EQ(takeException(), "Not an ArrayBufferView object");
}

TEST(GLImageBytes, RowsAlignedAsTheGLReadsThem) {
    // Each row takes 4 * 4 = 16 bytes, already a multiple of the alignment, so four rows give 64.
    EXPECT_EQ(gljs::imageBytes(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, 4), 64);
    // A row of 3 * 3 = 9 bytes is padded to 12 only when another row follows it.
    EXPECT_EQ(gljs::imageBytes(3, 2, GL_RGB, GL_UNSIGNED_BYTE, 4), 12 + 9) << "the last row unpadded";
    EXPECT_EQ(gljs::imageBytes(3, 2, GL_RGB, GL_UNSIGNED_BYTE, 1), 18);
    // This type packs a whole pixel into two bytes, so the three components of GL_RGB do not
    // multiply it: 5 * 2 = 10.
    EXPECT_EQ(gljs::imageBytes(5, 1, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 8), 10);
    // An empty image has size 0, distinct from the -1 for a format that cannot be sized.
    EXPECT_EQ(gljs::imageBytes(0, 9, GL_RGBA, GL_UNSIGNED_BYTE, 4), 0);
    EXPECT_EQ(gljs::imageBytes(2, 2, 0x1234, GL_UNSIGNED_BYTE, 4), -1) << "an unknown format is not sized";
}

}  // namespace
}  // namespace scripting_test
