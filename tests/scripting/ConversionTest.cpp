// The value conversions, script to engine and back: one table of cases with their results,
// their failure messages and the log lines of the failure convention.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "tessera/base/Array.h"
#include "tessera/base/Bool.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Double.h"
#include "tessera/base/Float.h"
#include "tessera/base/Integer.h"
#include "tessera/base/String.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

std::string num(double d) {
    if (std::isnan(d)) return "nan";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", d);
    return buffer;
}

// A text form of engine containers and values, for comparing results.
std::string describe(tessera::Object* object) {
    // A null pointer has its own word, so a conversion that succeeds with no object can be told
    // from one that makes an empty container: jsval_to_ccdictionary of "({})" is expected to give
    // "null", not "{}".
    if (object == nullptr) return "null";
    if (auto* s = dynamic_cast<tessera::String*>(object)) return "String " + s->getString();
    if (auto* d = dynamic_cast<tessera::Double*>(object)) return "Double " + num(d->getValue());
    if (auto* i = dynamic_cast<tessera::Integer*>(object)) return "Integer " + std::to_string(i->getValue());
    if (auto* b = dynamic_cast<tessera::Bool*>(object)) return b->getValue() ? "Bool true" : "Bool false";
    // Containers describe their elements by recursion, with no check for cycles. An array that
    // holds itself must not be passed in, as the recursion would not end.
    if (auto* a = dynamic_cast<tessera::Array*>(object)) {
        std::string text = "[";
        for (unsigned int k = 0; k < a->count(); ++k) {
            text += (k ? ", " : "") + describe(a->getObjectAtIndex(k));
        }
        return text + "]";
    }
    if (auto* d = dynamic_cast<tessera::Dictionary*>(object)) {
        std::string text = "{";
        for (auto* e = d->firstElement(); e; e = e->getNext()) {
            // Before the first entry the text is just "{", so a size above 1 means that an entry
            // is already there and a comma is due. Entries appear in the order of the element
            // list, which the expected texts rely on.
            text += std::string(text.size() > 1 ? ", " : "") + e->getStrKey() + ": " + describe(e->getObject());
        }
        return text + "}";
    }
    // Classes without a branch above, such as a bound TestNode, all read "Object". Tests that care
    // which object it is compare the pointer as well.
    return "Object";
}

// The fixture adds a way to look at a converted value from the script side, so the
// engine-to-script cases can be compared as plain text.
class ConversionTest : public ScriptHostTest {
protected:
    // JSON text of a script value (undefined and functions as their typeof).
    std::string json(JS::HandleValue value) {
        // The value is rooted before the global is fetched and the property set, because both work
        // in a garbage-collected heap. It then travels through the global property "__value",
        // since evalString takes only source text; each call overwrites the previous value.
        JS::RootedValue holder(cx(), value);
        JS::RootedObject g(cx(), global());
        // A failed store comes back as a text that no case expects, so the caller's comparison
        // fails instead of reading the "__value" of an earlier call.
        if (!JS_SetProperty(cx(), g, "__value", holder)) return "<set failed>";
        // Strings are put in quotes, so the text "5" and the number 5 give different results.
        // Their contents are not escaped: a quote or a line break inside the string would appear
        // as it is.
        return evalString("__value === null ? 'null' : typeof __value === 'object' ? "
                          "JSON.stringify(__value) : typeof __value === 'string' ? "
                          "'\"' + __value + '\"' : String(__value)");
    }
};

// Script to engine: the script text of the value, the conversion, and the expected outcome.
struct FromScriptCase {
    // The key into the map of runners in ScriptToEngine. A row whose name has no entry there makes
    // runs.at throw instead of being skipped.
    const char* function;
    // The text is evaluated inside parentheses, so it must be a single expression. Rows that need
    // statements to build their value wrap them in a function that is called at once.
    const char* script;
    // A text that begins with "partial" is a third kind of outcome: the conversion must return
    // false, and what it left in its output is still compared.
    const char* expected;      // the converted value, or null when the conversion fails
    const char* message;       // the script error raised, or null
    // The names stand in the order in which they were logged, so a nested failure lists the inner
    // conversion first, as in "jsval_to_ccpoint,jsval_to_ccarray_of_CCPoint". An empty text means
    // that no such line may appear.
    const char* logFunctions;  // the functions named by "jsb: ERROR" lines, comma-separated
};

// Integers out of range follow two rules. The 32-bit conversions clamp: 1e10 gives 2147483647 as
// int32, and -5 gives 0 as uint32. The 16-bit conversion and the colour bytes wrap: 70000 - 65536
// = 4464, -2 gives 65534, and a red of 300.7 is cut to 300 and then gives 300 - 256 = 44. Missing
// properties read as NaN, which stays NaN in floating-point fields but becomes 0 in a colour byte.
const FromScriptCase kFromScript[] = {
    {"jsval_to_int32", "'12'", "12", nullptr, ""},
    {"jsval_to_int32", "null", "0", nullptr, ""},
    {"jsval_to_int32", "undefined", nullptr, "Error processing arguments", "jsval_to_int32"},
    {"jsval_to_int32", "'abc'", nullptr, "Error processing arguments", "jsval_to_int32"},
    {"jsval_to_int32", "2.9", "2", nullptr, ""},
    {"jsval_to_int32", "-2.9", "-2", nullptr, ""},
    {"jsval_to_int32", "1e10", "2147483647", nullptr, ""},
    {"jsval_to_int32", "3e9", "2147483647", nullptr, ""},
    {"jsval_to_int32", "-Infinity", "-2147483648", nullptr, ""},
    {"jsval_to_int32", "({valueOf() { return 7; }})", "7", nullptr, ""},
    // The engine's own error is pending: the conversion logs but raises nothing over it.
    {"jsval_to_int32", "Symbol()", nullptr, "can't convert symbol to number", "jsval_to_int32"},
    {"jsval_to_uint32", "-5", "0", nullptr, ""},
    {"jsval_to_uint32", "3.7", "3", nullptr, ""},
    {"jsval_to_uint32", "1e12", "4294967295", nullptr, ""},
    {"jsval_to_uint32", "NaN", nullptr, "Error processing arguments", "jsval_to_uint32"},
    {"jsval_to_uint16", "65536", "0", nullptr, ""},
    {"jsval_to_uint16", "-2", "65534", nullptr, ""},
    {"jsval_to_uint16", "-1", "65535", nullptr, ""},
    {"jsval_to_uint16", "70000", "4464", nullptr, ""},
    {"jsval_to_std_string", "null", "null", nullptr, ""},
    {"jsval_to_std_string", "1.5", "1.5", nullptr, ""},
    {"jsval_to_std_string", "undefined", "undefined", nullptr, ""},
    {"jsval_to_std_string", "({toString() { return 'x'; }})", "x", nullptr, ""},
    {"jsval_to_std_string", "'\\u00e9\\u4e2d\\ud83d\\ude00'", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", nullptr, ""},
    {"jsval_to_std_string", "'a\\ud800b'", nullptr, "Error processing arguments", "jsval_to_std_string"},
    {"jsval_to_std_string", "'lone \\udc00'", nullptr, "Error processing arguments", "jsval_to_std_string"},
    {"jsval_to_ccpoint", "({x: 1})", "(1, nan)", nullptr, ""},
    {"jsval_to_ccpoint", "5", "(nan, nan)", nullptr, ""},
    {"jsval_to_ccpoint", "({x: '3', y: 4.5})", "(3, 4.5)", nullptr, ""},
    {"jsval_to_ccpoint", "null", nullptr, "Error processing arguments", "jsval_to_ccpoint"},
    {"jsval_to_ccpoint", "undefined", nullptr, "Error processing arguments", "jsval_to_ccpoint"},
    {"jsval_to_ccpoint", "({get x() { throw new Error('getter'); }})", nullptr, "getter", "jsval_to_ccpoint"},
    {"jsval_to_ccsize", "({width: 2, height: 3})", "(2, 3)", nullptr, ""},
    {"jsval_to_ccrect", "({x: 1, y: 2, width: 3, height: 4})", "(1, 2, 3, 4)", nullptr, ""},
    {"jsval_to_ccrect", "({})", "(nan, nan, nan, nan)", nullptr, ""},
    {"jsval_to_cccolor3b", "({r: 256, g: -1, b: 12.9})", "(0, 255, 12)", nullptr, ""},
    {"jsval_to_cccolor3b", "({r: 300.7})", "(44, 0, 0)", nullptr, ""},
    {"jsval_to_cccolor4b", "({r: 1, g: 2, b: 3, a: 255})", "(1, 2, 3, 255)", nullptr, ""},
    {"jsval_to_cccolor4b", "null", nullptr, "Error processing arguments", "jsval_to_cccolor4b"},
    {"jsval_to_cccolor4f", "({r: 0.5, g: 0.25, b: 1, a: 0})", "(0.5, 0.25, 1, 0)", nullptr, ""},
    {"jsval_to_ccaffinetransform", "({a: 1, b: 2, c: 3, d: 4, tx: 5, ty: 6})", "(1, 2, 3, 4, 5, 6)", nullptr, ""},
    {"jsval_to_ccarray", "['a', 1, true, null, undefined, [2], {k: 3}, {}]",
     "[String a, Double 1, Bool true, [Double 2], {k: Double 3}]", nullptr, ""},
    {"jsval_to_ccarray", "[]", "[]", nullptr, ""},
    {"jsval_to_ccarray", "5", nullptr, "Object must be an array", "jsval_to_ccarray"},
    {"jsval_to_ccarray", "null", nullptr, "Object must be an array", "jsval_to_ccarray"},
    {"jsval_to_ccarray", "({length: 1, 0: 'a'})", nullptr, "Object must be an array", "jsval_to_ccarray"},
    {"jsval_to_ccarray", "(function () { var a = [1]; a.push(a); return a; })()", nullptr,
     "too much recursion", ""},
    // Holes and elements that cannot be read are left out; the rest close up.
    {"jsval_to_ccarray", "[, , 'x', , 2.5]", "[String x, Double 2.5]", nullptr, ""},
    {"jsval_to_ccarray",
     "(function () { var a = ['a', 'b', 'c']; Object.defineProperty(a, 1, {get() { throw new Error('no'); }});"
     " return a; })()",
     "[String a, String c]", nullptr, ""},
    // A getter that shortens its array: the elements read.
    {"jsval_to_ccarray",
     "(function () { var a = [1, 'b', 3, 4]; Object.defineProperty(a, 1, {get() { a.length = 2; return 'b'; }});"
     " return a; })()",
     "[Double 1, String b]", nullptr, ""},
    // A hole reads through the prototype, as any element read does.
    {"jsval_to_ccarray",
     "(function () { var a = [1, , 3]; Object.setPrototypeOf(a, Object.assign(Object.create(Array.prototype), {1: 'p'}));"
     " return a; })()",
     "[Double 1, String p, Double 3]", nullptr, ""},
    // A length far above the elements: only the array's own indices are visited (hidden ones too,
    // those above the integer-key range too), in index order.
    {"jsval_to_ccarray",
     "(function () { var a = ['a']; a[4294967293] = 'z'; a[4000000000] = 'y'; a[100000] = undefined;"
     " Object.defineProperty(a, 70000, {value: 'h', enumerable: false}); return a; })()",
     "[String a, String h, String y, String z]", nullptr, ""},
    {"jsval_to_ccdictionary", "({})", "null", nullptr, ""},
    {"jsval_to_ccdictionary", "null", "null", nullptr, ""},
    {"jsval_to_ccdictionary", "({a: 's', 1: 2, b: [1], c: null})", "{a: String s, b: [Double 1]}", nullptr, ""},
    {"jsval_to_ccarray_of_CCPoint", "[{x: 1, y: 2}, {x: 3, y: 4}]", "2: (1, 2) (3, 4)", nullptr, ""},
    {"jsval_to_ccarray_of_CCPoint", "[]", "0:", nullptr, ""},
    {"jsval_to_ccarray_of_CCPoint", "[{x: 1, y: 2}, null]", nullptr, "Error processing arguments",
     "jsval_to_ccpoint,jsval_to_ccarray_of_CCPoint"},
    {"jsval_to_ccarray_of_CCPoint", "7", nullptr, "Object must be an array", "jsval_to_ccarray_of_CCPoint"},
    // A hole is undefined, no point; the first one ends even a length of billions.
    {"jsval_to_ccarray_of_CCPoint", "[{x: 1, y: 2}, , {x: 3, y: 4}]", nullptr, "Error processing arguments",
     "jsval_to_ccpoint,jsval_to_ccarray_of_CCPoint"},
    {"jsval_to_ccarray_of_CCPoint", "(function () { var a = [{x: 1, y: 2}]; a.length = 2147483647; return a; })()",
     nullptr, "Error processing arguments", "jsval_to_ccpoint,jsval_to_ccarray_of_CCPoint"},
    // The arguments of a call, as an array literal.
    {"jsvals_variadic_to_ccarray", "[1.7, 'x', true, null]", "[Integer 1, String x]", nullptr, ""},
    {"jsvals_variadic_to_ccarray", "[]", "[]", nullptr, ""},
    {"jsvals_variadic_to_ccarray", "[3, NaN, 4]", "partial [Integer 3]", "Error processing arguments",
     "jsvals_variadic_to_ccarray"},
};

// The elements must share one type for T to be deduced, and each is widened to double so that num
// can print it. A point with x 1 and y NaN becomes "(1, nan)".
template <class T>
std::string tuple(std::initializer_list<T> values) {
    std::string text = "(";
    bool first = true;
    for (T v : values) {
        text += (first ? "" : ", ") + num(static_cast<double>(v));
        first = false;
    }
    return text + ")";
}

// Each row picks its runner by name, converts the value while the log is captured, and then has
// four things checked: the returned flag, the text of the result, the pending script error and the
// functions named in the log.
TEST_F(ConversionTest, ScriptToEngine) {
    using Run = std::function<bool(JS::HandleValue, std::string*)>;
    // The context is copied into a local so that the lambdas can capture it by value.
    JSContext* c = cx();
    // The runners give conversions with different output types one shape: script value in, success
    // flag returned, result as text. They write the text after a failure too, and the loop below
    // decides whether it counts.
    const std::map<std::string, Run> runs = {
        {"jsval_to_int32", [c](JS::HandleValue v, std::string* out) {
             // The starting value is one that no row for this conversion expects, so a conversion
             // that reports success without writing its output fails the comparison. The other
             // runners with preset numbers work the same way.
             int32_t r = -99;
             bool ok = jsval_to_int32(c, v, &r);
             *out = std::to_string(r);
             return ok; }},
        {"jsval_to_uint32", [c](JS::HandleValue v, std::string* out) {
             uint32_t r = 99;
             bool ok = jsval_to_uint32(c, v, &r);
             *out = std::to_string(r);
             return ok; }},
        {"jsval_to_uint16", [c](JS::HandleValue v, std::string* out) {
             uint16_t r = 99;
             bool ok = jsval_to_uint16(c, v, &r);
             *out = std::to_string(r);
             return ok; }},
        {"jsval_to_std_string", [c](JS::HandleValue v, std::string* out) {
             return jsval_to_std_string(c, v, out); }},
        {"jsval_to_ccpoint", [c](JS::HandleValue v, std::string* out) {
             tessera::Point p(-1, -1);
             bool ok = jsval_to_ccpoint(c, v, &p);
             *out = tuple({p.x, p.y});
             return ok; }},
        {"jsval_to_ccsize", [c](JS::HandleValue v, std::string* out) {
             tessera::Size s;
             bool ok = jsval_to_ccsize(c, v, &s);
             *out = tuple({s.width, s.height});
             return ok; }},
        {"jsval_to_ccrect", [c](JS::HandleValue v, std::string* out) {
             tessera::Rect r;
             bool ok = jsval_to_ccrect(c, v, &r);
             *out = tuple({r.origin.x, r.origin.y, r.size.width, r.size.height});
             return ok; }},
        {"jsval_to_cccolor3b", [c](JS::HandleValue v, std::string* out) {
             // Starting at 9 makes untouched channels visible: "({r: 300.7})" must give (44, 0,
             // 0), so the absent green and blue have to be written as 0 and not merely left alone.
             tessera::Color3B k(9, 9, 9);
             bool ok = jsval_to_cccolor3b(c, v, &k);
             *out = tuple<int>({k.r, k.g, k.b});
             return ok; }},
        {"jsval_to_cccolor4b", [c](JS::HandleValue v, std::string* out) {
             tessera::Color4B k(9, 9, 9, 9);
             bool ok = jsval_to_cccolor4b(c, v, &k);
             *out = tuple<int>({k.r, k.g, k.b, k.a});
             return ok; }},
        {"jsval_to_cccolor4f", [c](JS::HandleValue v, std::string* out) {
             tessera::Color4F k;
             bool ok = jsval_to_cccolor4f(c, v, &k);
             *out = tuple({k.r, k.g, k.b, k.a});
             return ok; }},
        {"jsval_to_ccaffinetransform", [c](JS::HandleValue v, std::string* out) {
             tessera::AffineTransform t{};
             bool ok = jsval_to_ccaffinetransform(c, v, &t);
             *out = tuple({t.a, t.b, t.c, t.d, t.tx, t.ty});
             return ok; }},
        {"jsval_to_ccarray", [c](JS::HandleValue v, std::string* out) {
             // The pointer starts as null, so if a failed conversion leaves it alone the text is
             // "null". That text is ignored in rows whose expected value is null.
             tessera::Array* a = nullptr;
             bool ok = jsval_to_ccarray(c, v, &a);
             *out = describe(a);
             return ok; }},
        {"jsval_to_ccdictionary", [c](JS::HandleValue v, std::string* out) {
             tessera::Dictionary* d = nullptr;
             bool ok = jsval_to_ccdictionary(c, v, &d);
             *out = describe(d);
             return ok; }},
        {"jsval_to_ccarray_of_CCPoint", [c](JS::HandleValue v, std::string* out) {
             tessera::Point* points = nullptr;
             // A count of -1 cannot come from a real array, so the "0:" expected for "[]" shows
             // that the conversion set the count itself.
             int count = -1;
             bool ok = jsval_to_ccarray_of_CCPoint(c, v, &points, &count);
             *out = std::to_string(count) + ":";
             // The points are read only after success, because a failed conversion gives no
             // promise about the pointer or the count.
             for (int k = 0; ok && k < count; ++k) *out += " " + tuple({points[k].x, points[k].y});
             // The caller owns the point buffer and gives it back with free, not delete[]. Freeing
             // a null pointer does nothing, so a row that leaves it null needs no branch of its
             // own.
             std::free(points);
             return ok; }},
        {"jsvals_variadic_to_ccarray", [c](JS::HandleValue v, std::string* out) {
             // toObject() requires an object, so rows for this conversion must be written as array
             // literals, one element for each argument of the imagined call.
             JS::RootedObject array(c, &v.toObject());
             uint32_t length = 0;
             JS::GetArrayLength(c, array, &length);
             // The conversion takes a plain pointer to consecutive values, as a native call would
             // receive them. The rooted vector provides that layout and keeps the values known to
             // the collector while the conversion runs.
             JS::RootedValueVector values(c);
             for (uint32_t k = 0; k < length; ++k) {
                 JS::RootedValue element(c);
                 JS_GetElement(c, array, k, &element);
                 (void)values.append(element);
             }
             tessera::Array* a = nullptr;
             bool ok = jsvals_variadic_to_ccarray(c, values.begin(), static_cast<int>(length), &a);
             *out = (ok ? "" : "partial ") + describe(a);
             return ok; }},
    };

    // The file and the wording are fixed, but the line number may be any digits, so moving code
    // within the bindings source does not break the table. The only capture group is the function
    // name.
    const std::regex errorLine(
        "Tessera: jsb: ERROR: File scripting/javascript/bindings/js_manual_conversions\\.cpp: "
        "Line: [0-9]+, Function: (\\w+)");
    for (const FromScriptCase& test : kFromScript) {
        SCOPED_TRACE(std::string(test.function) + "(" + test.script + ")");
        JS::RootedValue value(cx());
        // Without the added parentheses a text that starts with a brace would be parsed as a
        // block, not as an object. A row that does not evaluate ends the whole test, since there
        // is no value to convert.
        ASSERT_TRUE(eval(std::string("(") + test.script + ")", &value)) << takeException();
        std::string result;
        // The capture begins after the script has been evaluated, so the lines collected come from
        // the conversion and not from building its input.
        vorta::test::ScopedLogCapture log;
        bool ok = runs.at(test.function)(value, &result);
        // The error is taken on successful rows too. Their expected message is empty, so a
        // conversion that returns true but leaves an exception pending is caught, and no error
        // runs on into the next row.
        std::string message = takeException();

        // Calling rfind with position 0 tests for a prefix. "partial [Integer 3]" is not null but
        // has the prefix, so the flag must be false, while the comparison of results below still
        // runs.
        EXPECT_EQ(ok, test.expected != nullptr && std::string(test.expected).rfind("partial", 0) != 0);
        // A null expected value says only that the conversion fails. What it left in its output is
        // then not compared.
        if (test.expected) {
            EXPECT_EQ(result, test.expected);
        }
        EXPECT_EQ(message, test.message ? test.message : "");

        // Each failure logs where it happened, then its message.
        std::string functions;
        std::vector<std::string> lines = log.lines();
        for (size_t k = 0; k < lines.size(); ++k) {
            std::smatch m;
            // regex_match must cover the whole line, so message lines and other log output are
            // passed over and only the lines that name a place are collected.
            if (std::regex_match(lines[k], m, errorLine)) {
                functions += (functions.empty() ? "" : ",") + m[1].str();
                // This has to be an ASSERT: it guards the access to the next line, which would be
                // out of bounds if the place were the last thing logged.
                ASSERT_LT(k + 1, lines.size());
                EXPECT_EQ(lines[k + 1].rfind("Tessera: ", 0), 0u);
            }
        }
        // A raised error does not always come with a log line: the array that holds itself ends
        // with "too much recursion" and no function named.
        EXPECT_EQ(functions, test.logFunctions);
    }
}

TEST_F(ConversionTest, ADictionaryOfANonObjectFailsSilentlyIntoScriptLog) {
    JS::RootedValue five(cx(), JS::Int32Value(5));
    // The pointer is a marker that is compared but never followed. Finding it unchanged after the
    // call shows that the failure did not touch the output, which a null start could not tell from
    // being reset to null.
    tessera::Dictionary* dictionary = reinterpret_cast<tessera::Dictionary*>(0x1);
    vorta::test::ScopedLogCapture log;
    EXPECT_FALSE(jsval_to_ccdictionary(cx(), five, &dictionary));
    EXPECT_EQ(dictionary, reinterpret_cast<tessera::Dictionary*>(0x1));
    // Unlike the failures in the table, this one raises no script error and writes no log line.
    // The returned false and the script log's text are its only traces, so a caller that ignores
    // the flag sees nothing.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_STREQ(script_log_text(), "jsval_to_ccdictionary: the jsval is not an object.");
}

TEST_F(ConversionTest, EngineToScript) {
    JS::RootedValue v(cx());
    struct Case {
        std::string name;
        // The value is made on demand and not stored in the table, because a JS::Value in an
        // ordinary vector is not traced: a collection during an earlier case could free or move
        // what it refers to.
        std::function<JS::Value()> make;
        std::string expected;
    };
    JSContext* c = cx();
    // Made with new, so the test owns a reference, which it releases once the checks on the bound
    // object are done.
    auto* node = new TestNode;
    tessera::Array* mixed = tessera::Array::create();
    mixed->addObject(tessera::String::create("a"));
    mixed->addObject(tessera::Integer::create(2));
    mixed->addObject(tessera::Double::create(1.5));
    auto* half = new tessera::Float(0.5f);
    mixed->addObject(half);
    // The array keeps its own reference, so the one that came from new can be dropped here while
    // the object stays usable in the mixed case.
    half->release();
    mixed->addObject(tessera::Bool::create(true));
    tessera::Dictionary* inner = tessera::Dictionary::create();
    inner->setObject(tessera::String::create("v"), "k");
    mixed->addObject(inner);
    tessera::Array* nested = tessera::Array::create();
    // The empty string is there on purpose: empty text converts to null, also inside containers,
    // so this nested array shows up as [null].
    nested->addObject(tessera::String::create(""));
    mixed->addObject(nested);
    tessera::Dictionary* integerKeys = tessera::Dictionary::create();
    // Entries under integer keys are not carried over to the script object, so this dictionary of
    // one entry is expected to come out as "{}".
    integerKeys->setObject(tessera::String::create("x"), 3);
    tessera::Dictionary* unicodeKey = tessera::Dictionary::create();
    unicodeKey->setObject(tessera::Integer::create(1), "\xE5\x90\x8D\xE5\x89\x8D");

    // Some results come from edges. 3000000000 is above the int32 maximum of 2147483647 and must
    // not turn negative. Null and empty text both become null. "ab\0cd" is passed with its full
    // length of 5, yet the script string ends at the zero byte and holds only "ab".
    const std::vector<Case> cases = {
        {"int32", [c] { return int32_to_jsval(c, -7); }, "-7"},
        {"uint32 small", [c] { return uint32_to_jsval(c, 5); }, "5"},
        {"uint32 large", [c] { return uint32_to_jsval(c, 3000000000u); }, "3000000000"},
        {"empty text", [c] { return c_string_to_jsval(c, ""); }, "null"},
        {"null text", [c] { return c_string_to_jsval(c, nullptr); }, "null"},
        {"empty std::string", [c] { return std_string_to_jsval(c, std::string()); }, "null"},
        {"text to its zero", [c] { return std_string_to_jsval(c, std::string("ab\0cd", 5)); }, "\"ab\""},
        {"length in bytes", [c] { return c_string_to_jsval(c, "abcdef", 3); }, "\"abc\""},
        {"point", [c] { return ccpoint_to_jsval(c, tessera::Point(1, 2.5f)); }, "{\"x\":1,\"y\":2.5}"},
        {"size", [c] { return ccsize_to_jsval(c, tessera::Size(3, 4)); }, "{\"width\":3,\"height\":4}"},
        {"rect", [c] { return ccrect_to_jsval(c, tessera::Rect(1, 2, 3, 4)); },
         "{\"x\":1,\"y\":2,\"width\":3,\"height\":4}"},
        {"colour", [c] { return cccolor3b_to_jsval(c, tessera::Color3B(1, 2, 3)); }, "{\"r\":1,\"g\":2,\"b\":3}"},
        {"float colour", [c] { return cccolor4f_to_jsval(c, tessera::Color4F(0.5f, 0.25f, 1, 0)); },
         "{\"r\":0.5,\"g\":0.25,\"b\":1,\"a\":0}"},
        {"transform", [c] { return ccaffinetransform_to_jsval(c, tessera::AffineTransformMake(1, 2, 3, 4, 5, 6)); },
         "{\"a\":1,\"b\":2,\"c\":3,\"d\":4,\"tx\":5,\"ty\":6}"},
        {"null array", [c] { return ccarray_to_jsval(c, nullptr); }, "[]"},
        {"mixed array", [c, mixed] { return ccarray_to_jsval(c, mixed); },
         "[\"a\",2,1.5,0.5,true,{\"k\":\"v\"},[null]]"},
        {"null dictionary", [c] { return ccdictionary_to_jsval(c, nullptr); }, "{}"},
        {"integer keys", [c, integerKeys] { return ccdictionary_to_jsval(c, integerKeys); }, "{}"},
        {"UTF-8 key", [c, unicodeKey] { return ccdictionary_to_jsval(c, unicodeKey); },
         "{\"\xE5\x90\x8D\xE5\x89\x8D\":1}"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The new value goes straight into the rooted v, before json allocates anything that could
        // start a collection.
        v = test.make();
        EXPECT_EQ(json(v), test.expected);
    }

    // Script strings: malformed bytes become U+FFFF, characters beyond U+FFFF surrogate pairs.
    v = c_string_to_jsval(c, "\xC3\xA9-\x80-\xF0\x9F\x98\x80");
    JS::RootedObject g(cx(), global());
    ASSERT_TRUE(JS_SetProperty(cx(), g, "__s", v));
    EXPECT_EQ(evalString("[__s.length, __s.charCodeAt(0), __s.charCodeAt(2), __s.charCodeAt(4), "
                         "__s.charCodeAt(5), __s.codePointAt(4)].join()"),
              "6,233,65535,55357,56832,128512");

    // Geometry properties are enumerable and permanent.
    v = ccpoint_to_jsval(c, tessera::Point(1, 2));
    ASSERT_TRUE(JS_SetProperty(cx(), g, "__p", v));
    EXPECT_EQ(evalString("var d = Object.getOwnPropertyDescriptor(__p, 'x'); "
                         "[d.enumerable, d.configurable, d.writable].join()"),
              "true,false,true");

    // A bound engine object comes back as the same script object every time.
    tessera::Array* bound = tessera::Array::create();
    bound->addObject(node);
    v = ccarray_to_jsval(c, bound);
    ASSERT_TRUE(JS_SetProperty(cx(), g, "__first", v));
    // A shrinking collection may move the script object, so the second conversion has to find it
    // at its new address. "__first" keeps it reachable in the meantime.
    shrinkingGC(cx());
    v = ccarray_to_jsval(c, bound);
    ASSERT_TRUE(JS_SetProperty(cx(), g, "__second", v));
    EXPECT_EQ(evalString("__first[0] === __second[0] && __first[0] instanceof TestNode"), "true");
    // Two conversions of the same native have left a single proxy, so the second one reused the
    // first one's.
    EXPECT_EQ(js_native_proxy_count(), 1u);
    node->release();

    // An engine array that holds itself ends with a script error, not a crash.
    tessera::Array* loop = tessera::Array::create();
    loop->addObject(loop);
    v = ccarray_to_jsval(c, loop);
    EXPECT_EQ(takeException(), "too much recursion");
    // The array holds a reference to itself, which would keep it alive for good. Emptying it
    // breaks the cycle.
    loop->removeAllObjects();
}

TEST_F(ConversionTest, BoundScriptObjectsBecomeTheirNatives) {
    auto* node = new TestNode;
    // The script object is rooted at once, so this handle stays correct when the collection below
    // moves the object, and it can be used again for the argument list.
    JS::RootedObject object(cx(), js_get_or_create_proxy(cx(), node)->script_object);
    JS::RootedObject g(cx(), global());
    JS::RootedValue value(cx(), JS::ObjectValue(*object));
    ASSERT_TRUE(JS_SetProperty(cx(), g, "__node", value));
    shrinkingGC(cx());
    ASSERT_TRUE(eval("[__node, {n: __node}]", &value));
    tessera::Array* array = nullptr;
    ASSERT_TRUE(jsval_to_ccarray(cx(), value, &array));
    ASSERT_EQ(array->count(), 2u);
    // Comparing pointers shows that the array holds the very native behind the script object, not
    // a copy or a dictionary made from its properties.
    EXPECT_EQ(array->getObjectAtIndex(0), node);
    auto* dictionary = dynamic_cast<tessera::Dictionary*>(array->getObjectAtIndex(1));
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->objectForKey(std::string("n")), node);

    JS::RootedValueArray<2> args(cx());
    args[0].setObject(*object);
    args[1].setInt32(4);
    ASSERT_TRUE(jsvals_variadic_to_ccarray(cx(), args.begin(), 2, &array));
    // A number in an argument list becomes an Integer, whereas jsval_to_ccarray makes a Double of
    // it. The node has no text form of its own and reads "Object", so its identity is checked
    // separately.
    EXPECT_EQ(describe(array), "[Object, Integer 4]");
    EXPECT_EQ(array->getObjectAtIndex(0), node);
    node->release();
}

TEST_F(ConversionTest, StringWrapper) {
    JS::RootedValue value(cx());
    ASSERT_TRUE(eval("'caf\\u00e9'", &value));
    JSStringWrapper text(value);
    EXPECT_STREQ(text.get(), "caf\xC3\xA9");
    ASSERT_TRUE(eval("'x\\ud800'", &value));
    // A lone surrogate has no UTF-8 form, so the wrapper holds no text and get() returns null.
    // Callers have to test for null before using the pointer.
    EXPECT_EQ(JSStringWrapper(value).get(), nullptr);
    JS::RootedValue number(cx(), JS::Int32Value(3));
    // The wrapper does not convert other types: the number 3 gives null, while jsval_to_std_string
    // turns 1.5 into "1.5".
    EXPECT_EQ(JSStringWrapper(number).get(), nullptr);
    ASSERT_TRUE(eval("'ab\\u0000cd'", &value));
    // This goes through the constructor that takes a JSString. The comparison of C strings stops
    // at the zero byte, so it covers just the text before it.
    EXPECT_STREQ(JSStringWrapper(value.toString()).get(), "ab");
}

}  // namespace
}  // namespace scripting_test
