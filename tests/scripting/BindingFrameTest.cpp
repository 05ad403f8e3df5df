// The binding frame through a test class: every message, log line, count rule, overload rule,
// object-argument rule, constructor kind, property table and registration rule a bound class has.
#include <new>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/String.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

class Probe : public tessera::Object {
public:
    int getValue() const { return value; }
    void setValue(int v) { value = v; }
    void setBoth(int a, float b) {
        value = a;
        real = b;
    }
    void mark(int v, bool flag) {
        value = v;
        flagged = flag;
    }
    void adopt(Probe* other) { partner = other; }
    void link(int a, Probe* other, int b) {
        value = a + b;
        partner = other;
    }
    void put(Probe* other) { partner = other; }
    void put(Probe* other, int v) {
        partner = other;
        value = v;
    }
    Probe* self() { return this; }
    Probe* getPartner() const { return partner; }
    std::string getLabel() const { return label; }
    void setLabel(const char* text) { label = text; }

    // Values of the further conversion traits.
    enum class Mode { off = 0, on = 2 };
    Mode getMode() const { return mode; }
    void setMode(Mode m) { mode = m; }
    tessera::Color4B getTint() const { return tessera::Color4B(1, 2, 3, 250); }
    void setPath(const std::vector<tessera::Point>& points) { path = points; }
    std::vector<tessera::Point> getPath() const { return path; }
    void setSamples(const jsb::TypedArray<float>& values) { samples = values.values; }
    jsb::TypedArray<float> getSamples() const { return {samples}; }
    void setInfo(tessera::Dictionary* d) { label = d ? std::to_string(d->count()) : "none"; }
    tessera::Dictionary* getInfo() const {
        tessera::Dictionary* d = tessera::Dictionary::create();
        d->setObject(tessera::String::create(label), "label");
        return d;
    }

    static Probe* make();
    static Probe* make(int v);
    static Probe* makeLoose();

    int value = 0;
    float real = 0;
    bool flagged = false;
    Probe* partner = nullptr;
    std::string label;
    Mode mode = Mode::off;
    std::vector<tessera::Point> path;
    std::vector<float> samples;
};

class LooseProbe : public Probe {};
class SealedProbe : public tessera::Object {};
class Other : public tessera::Object {};
// Registered only by the test of the registration order.
class Stray : public tessera::Object {};
class Orphan : public Stray {};

Probe* Probe::make() {
    auto* p = new Probe();
    p->autorelease();
    return p;
}
Probe* Probe::make(int v) {
    Probe* p = make();
    p->value = v;
    return p;
}
Probe* Probe::makeLoose() {
    auto* p = new LooseProbe();
    p->autorelease();
    return p;
}

using Self = Probe;
using jsb::pick;
#define JSB_PREFIX "js_probe_Probe_"

const JSFunctionSpec kProbeMethods[] = {
    JSB_METHOD(getValue),
    JSB_METHOD(setValue),
    JSB_METHOD(setBoth),
    JSB_FN("mark", jsb::Method, JSB_PREFIX "mark", &Self::mark, true),
    JSB_METHOD(adopt),
    JSB_METHOD(link),
    JSB_FN("put", jsb::Overloaded, JSB_PREFIX "put", pick<void(Probe*)>(&Self::put),
           pick<void(Probe*, int)>(&Self::put)),
    JSB_METHOD(self),
    JSB_METHOD(getPartner),
    JSB_METHOD(getLabel),
    JSB_METHOD(setLabel),
    // A quirk: a lambda whose first parameter is the native.
    JSB_FN("doubled", jsb::Method, JSB_PREFIX "doubled", [](Probe* p, int by) { return p->value * by; }),
    JSB_METHOD(getMode),
    JSB_METHOD(setMode),
    JSB_METHOD(getTint),
    JSB_METHOD(setPath),
    JSB_METHOD(getPath),
    JSB_METHOD(setSamples),
    JSB_METHOD(getSamples),
    JSB_METHOD(setInfo),
    JSB_METHOD(getInfo),
    // The first arm's point conversion reports before it misses null; the second arm takes it.
    JSB_FN("place", jsb::Overloaded, JSB_PREFIX "place",
           [](Probe* p, tessera::Point at) { p->value = static_cast<int>(at.x); },
           [](Probe* p, bool on) { p->value = on ? 1 : -1; }),
    // An engine operation that throws.
    JSB_FN("fail", jsb::Method, JSB_PREFIX "fail", [](Probe*) -> int { throw std::runtime_error("the engine gave up"); }),
    JSB_FN("exhaust", jsb::Method, JSB_PREFIX "exhaust", [](Probe*) { throw std::bad_alloc(); }),
    JSB_CTOR(Probe),
    JS_FS_END,
};

const JSFunctionSpec kProbeStatics[] = {
    JSB_FN("make", jsb::Static, JSB_PREFIX "make", pick<Probe*()>(&Self::make),
           pick<Probe*(int)>(&Self::make)),
    JSB_FN("makeLoose", jsb::Static, JSB_PREFIX "makeLoose", &Self::makeLoose),
    JS_FS_END,
};

// Accessor properties over the engine's getter and setter.
const JSPropertySpec kProbeProperties[] = {
    JSB_PROP(value, getValue, setValue),
    JSB_PROP_GET(partner, getPartner),
    JS_PS_END,
};

#undef JSB_PREFIX

}  // namespace
}  // namespace scripting_test

JSB_CLASS(scripting_test::Probe, Probe, {
    .name = "Probe",
    .constructor = jsb::strict<scripting_test::Probe>,
    .methods = scripting_test::kProbeMethods,
    .statics = scripting_test::kProbeStatics,
    .properties = scripting_test::kProbeProperties,
});
JSB_CLASS(scripting_test::LooseProbe, LooseProbe, {
    .name = "LooseProbe",
    .parent = jsb::type<scripting_test::Probe>,
    .constructor = jsb::plain<scripting_test::LooseProbe>,
});
JSB_CLASS(scripting_test::SealedProbe, SealedProbe, {.name = "SealedProbe"});
JSB_CLASS(scripting_test::Other, Other, {.name = "Other", .constructor = jsb::strict<scripting_test::Other>});

// The probes in an order that registers each after its parent, and one that does not.
#define JSB_PROBE_CLASSES(X) X(Probe) X(LooseProbe) X(SealedProbe) X(Other)
JSB_CLASS_LIST(kProbeClasses, JSB_PROBE_CLASSES);
JSB_CLASS(scripting_test::Stray, Stray, {.name = "Stray", .constructor = jsb::strict<scripting_test::Stray>});
JSB_CLASS(scripting_test::Orphan, Orphan, {
    .name = "Orphan",
    .parent = jsb::type<scripting_test::Stray>,
    .constructor = jsb::strict<scripting_test::Orphan>,
});
#define JSB_CHILD_FIRST(X) X(Orphan) X(Stray)
JSB_CLASS_LIST(kChildFirst, JSB_CHILD_FIRST);

namespace scripting_test {
namespace {

void registerProbes(JSContext* cx, JS::HandleObject global) {
    jsb::register_classes(cx, global, kProbeClasses);
}

class BindingFrameTest : public ScriptHostTest {
protected:
    void SetUp() override {
        addRegistrationOnce(registerProbes);
        ScriptHostTest::SetUp();
    }

    // Runs `code`; returns the message of the error it raised ("" when it raised none).
    std::string errorOf(const std::string& code) {
        JS::RootedValue result(cx());
        if (eval(code, &result)) {
            return "";
        }
        return takeException();
    }

    // The failure reports among the log lines: for each, the function named and the message.
    static std::vector<std::string> reports(const vorta::test::ScopedLogCapture& log) {
        static const std::regex where(
            "^Tessera: jsb: ERROR: File (scripting/javascript/bindings/[A-Za-z_/.]+): Line: [0-9]+, "
            "Function: ([A-Za-z0-9_]+)$");
        std::vector<std::string> out;
        std::vector<std::string> lines = log.lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            std::smatch m;
            if (std::regex_match(lines[i], m, where)) {
                EXPECT_LT(i + 1, lines.size());
                std::string message = i + 1 < lines.size() ? lines[i + 1] : "";
                out.push_back(m[2].str() + ": " + message.substr(std::string("Tessera: ").size()));
                ++i;
            }
        }
        return out;
    }

    JSObject* objectOf(const std::string& code) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(eval(code, &v)) << takeException();
        return v.isObject() ? &v.toObject() : nullptr;
    }
};

struct Case {
    const char* code;
    const char* message;               // "" when the code must succeed
    std::vector<std::string> logged;   // "function: message" of each report, in order
};

TEST_F(BindingFrameTest, MessagesAndLogLinesOfEveryFailure) {
    const Case cases[] = {
        // The this check comes first, even with a wrong count, and names the native.
        {"Probe.prototype.getValue.call({}, 1, 2)", "Invalid Native Object",
         {"js_probe_Probe_getValue: Invalid Native Object"}},
        {"Probe.prototype.getValue.call(Probe.prototype)", "Invalid Native Object",
         {"js_probe_Probe_getValue: Invalid Native Object"}},
        {"Probe.prototype.getValue.call(new Other())", "Invalid Native Object",
         {"js_probe_Probe_getValue: Invalid Native Object"}},
        // Count errors carry the smallest accepted count and are not logged.
        {"new Probe().setValue(1, 2, 3)", "wrong number of arguments: 3, was expecting 1", {}},
        {"new Probe().mark()", "wrong number of arguments: 0, was expecting 1", {}},
        {"new Probe().mark(1, true, 3)", "wrong number of arguments: 3, was expecting 1", {}},
        {"new Probe().getValue(1)", "wrong number of arguments: 1, was expecting 0", {}},
        // One check after every conversion: the failed conversion reported first (its own log
        // lines), the binding's lines follow and add no second report.
        {"var seen = false; new Probe().setBoth('x', {valueOf() { seen = true; return 1; }})",
         "Error processing arguments",
         {"jsval_to_int32: Error processing arguments",
          "js_probe_Probe_setBoth: Error processing arguments"}},
        {"new Probe().setValue(Symbol())", "can't convert symbol to number",
         {"jsval_to_int32: Error processing arguments",
          "js_probe_Probe_setValue: Error processing arguments"}},
        // Object arguments: a non-object fails the conversion, an object without a live native of
        // the right class ends the native at once.
        {"new Probe().adopt(null)", "Error processing arguments",
         {"js_probe_Probe_adopt: Error processing arguments"}},
        {"new Probe().adopt(7)", "Error processing arguments",
         {"js_probe_Probe_adopt: Error processing arguments"}},
        {"new Probe().adopt({})", "Invalid Native Object",
         {"js_probe_Probe_adopt: Invalid Native Object"}},
        {"new Probe().adopt(new Other())", "Invalid Native Object",
         {"js_probe_Probe_adopt: Invalid Native Object"}},
        {"var later = false; new Probe().link(1, {}, {valueOf() { later = true; return 2; }})",
         "Invalid Native Object", {"js_probe_Probe_link: Invalid Native Object"}},
        // Overloads: arms by count in order; a failed conversion abandons the arm; no arm is the
        // miss without counts or log; a native-less object is still the precondition failure.
        {"new Probe().put(null)", "wrong number of arguments", {}},
        {"new Probe().put()", "wrong number of arguments", {}},
        {"new Probe().put(new Probe(), 'abc')", "wrong number of arguments",
         {"jsval_to_int32: Error processing arguments"}},
        {"new Probe().put({})", "Invalid Native Object", {"js_probe_Probe_put: Invalid Native Object"}},
        {"Probe.prototype.put.call({}, 1)", "Invalid Native Object",
         {"js_probe_Probe_put: Invalid Native Object"}},
        // Static functions: every count mismatch is the overload miss.
        {"Probe.make(1, 2)", "wrong number of arguments", {}},
        {"Probe.makeLoose(1)", "wrong number of arguments", {}},
        // The three constructor kinds.
        {"new Probe(1)", "wrong number of arguments: 1, was expecting 0", {}},
        {"new LooseProbe(1, 2, 3)", "", {}},
        {"new SealedProbe()", "SealedProbe cannot be constructed", {}},
        {"SealedProbe()", "SealedProbe cannot be constructed", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        vorta::test::ScopedLogCapture log;
        EXPECT_EQ(errorOf(c.code), c.message);
        EXPECT_EQ(reports(log), c.logged);
    }
    // All conversions were tried before the check; none after the immediate failure.
    EXPECT_EQ(evalString("seen"), "true");
    EXPECT_EQ(evalString("later"), "false");
}

TEST_F(BindingFrameTest, ArgumentsResultsAndOverloadArmsReachTheEngine) {
    JS::RootedObject probe(cx(), objectOf("var p = new Probe(); p"));
    auto* native = js_proxy_native_as<Probe>(js_proxy_for_jsobject(probe));
    ASSERT_NE(native, nullptr);

    evalString("p.setBoth(3.9, 2.5); p.mark(4)");
    EXPECT_EQ(native->value, 4);
    EXPECT_FLOAT_EQ(native->real, 2.5f);
    EXPECT_TRUE(native->flagged);  // the default of the optional argument
    evalString("p.mark(5, 0)");
    EXPECT_FALSE(native->flagged);

    evalString("var q = new Probe(); p.put(q, 11)");
    EXPECT_EQ(native->value, 11);
    EXPECT_EQ(evalString("p.getPartner() === q"), "true");
    evalString("p.put(p)");
    EXPECT_EQ(native->partner, native);
    EXPECT_EQ(evalString("p.self() === p"), "true");
    EXPECT_EQ(evalString("new Probe().getPartner()"), "null");

    evalString("p.setLabel('héllo')");
    EXPECT_EQ(native->label, "héllo");
    EXPECT_EQ(evalString("p.getLabel()"), "héllo");
    EXPECT_EQ(evalString("p.doubled(3)"), "33");

    // Results of a declared base type arrive as the class of the dynamic type.
    EXPECT_EQ(evalString("Probe.makeLoose() instanceof LooseProbe"), "true");
    EXPECT_EQ(evalString("Probe.make(7).getValue()"), "7");
    EXPECT_EQ(evalString("Probe.make().getValue()"), "0");
    // A LooseProbe is a Probe to the class check.
    EXPECT_EQ(evalString("var l = new LooseProbe('ignored'); l.setValue(2); l.getValue()"), "2");

    EXPECT_EQ(evalString("[Probe.prototype.mark.length, Probe.prototype.put.length, "
                         "Probe.make.length, Probe.prototype.ctor.length].join()"),
              "1,1,0,0");
}

TEST_F(BindingFrameTest, ALaterArmsSuccessLeavesNoErrorAndEngineExceptionsBecomeScriptErrors) {
    vorta::test::ScopedLogCapture log;
    JS::RootedValue result(cx());
    ASSERT_TRUE(eval("var p = new Probe(); p.place(null); p.getValue()", &result)) << takeException();
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_EQ(result.toInt32(), -1);
    EXPECT_EQ(evalString("p.place({x: 3, y: 0}); p.getValue()"), "3");
    // A C++ exception never unwinds through the script engine: the script can catch it.
    const Case cases[] = {
        {"p.fail()", "the engine gave up", {"js_probe_Probe_fail: the engine gave up"}},
        {"p.exhaust()", "out of memory", {"js_probe_Probe_exhaust: out of memory"}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(errorOf(c.code), c.message) << c.code;
        EXPECT_EQ(reports(log), c.logged) << c.code;
    }
    EXPECT_EQ(evalString("try { p.fail(); } catch (e) { 'caught: ' + e.message }"), "caught: the engine gave up");
}

TEST_F(BindingFrameTest, EnumsColoursPointArraysTypedArraysAndDictionariesCross) {
    JS::RootedObject probe(cx(), objectOf("var p = new Probe(); p"));
    auto* native = js_proxy_native_as<Probe>(js_proxy_for_jsobject(probe));
    ASSERT_NE(native, nullptr);
    evalString("p.setMode(2)");
    EXPECT_EQ(native->mode, Probe::Mode::on);
    EXPECT_EQ(evalString("p.getMode()"), "2");
    EXPECT_EQ(evalString("JSON.stringify(p.getTint())"), R"({"r":1,"g":2,"b":3,"a":250})");

    evalString("p.setPath([{x: 1, y: 2}, {x: 3.5, y: -4}])");
    ASSERT_EQ(native->path.size(), 2u);
    EXPECT_FLOAT_EQ(native->path[1].x, 3.5f);
    EXPECT_FLOAT_EQ(native->path[1].y, -4.0f);
    EXPECT_EQ(evalString("JSON.stringify(p.getPath())"), R"([{"x":1,"y":2},{"x":3.5,"y":-4}])");
    EXPECT_EQ(evalString("p.setPath([]); p.getPath().length"), "0");

    // Typed arrays are copied in and come back as a new array of their own type.
    evalString("var f = new Float32Array([0.5, 2, -1]); p.setSamples(f); f[0] = 9");
    EXPECT_EQ(native->samples, (std::vector<float>{0.5f, 2.0f, -1.0f}));
    EXPECT_EQ(evalString("var g = p.getSamples(); (g instanceof Float32Array) + ' ' + Array.from(g)"),
              "true 0.5,2,-1");
    EXPECT_EQ(evalString("p.getSamples() === p.getSamples()"), "false");

    evalString("p.setInfo({a: 1, b: 'x'})");
    EXPECT_EQ(native->label, "2");
    evalString("p.setInfo(null)");
    EXPECT_EQ(native->label, "none");
    EXPECT_EQ(evalString("p.getInfo().label"), "none");

    // Failures: the messages and log lines of the failure convention.
    const Case cases[] = {
        {"p.setMode('x')", "Error processing arguments",
         {"jsval_to_int32: Error processing arguments",
          "js_probe_Probe_setMode: Error processing arguments"}},
        {"p.setSamples(new Int32Array(2))", "TypedArray type different than expected type",
         {"jsval_to_typedarray: TypedArray type different than expected type",
          "js_probe_Probe_setSamples: Error processing arguments"}},
        {"p.setSamples([1, 2])", "TypedArray type different than expected type",
         {"jsval_to_typedarray: TypedArray type different than expected type",
          "js_probe_Probe_setSamples: Error processing arguments"}},
        {"p.setSamples(3)", "Error converting value to object",
         {"jsval_to_typedarray: Error converting value to object",
          "js_probe_Probe_setSamples: Error processing arguments"}},
        {"p.setPath([{x: 1, y: 2}, null])", "Error processing arguments",
         {"jsval_to_ccpoint: Error processing arguments",
          "jsval_to_ccarray_of_CCPoint: Error processing arguments",
          "js_probe_Probe_setPath: Error processing arguments"}},
        {"p.setPath(5)", "Object must be an array",
         {"jsval_to_ccarray_of_CCPoint: Object must be an array",
          "js_probe_Probe_setPath: Error processing arguments"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        vorta::test::ScopedLogCapture log;
        EXPECT_EQ(errorOf(c.code), c.message);
        EXPECT_EQ(reports(log), c.logged);
    }
    EXPECT_EQ(native->samples.size(), 3u);  // a failed conversion leaves the engine untouched
}

TEST_F(BindingFrameTest, CtorBindsAScriptSubclassToItsOwnNativeAcrossMoves) {
    JS::RootedObject sub(cx(), objectOf("function Sub() { this.ctor(); }"
                                        "Sub.prototype = Object.create(Probe.prototype);"
                                        "var s = new Sub(); s.setValue(3); s"));
    shrinkingGC(cx());
    js_proxy* proxy = js_proxy_for_jsobject(sub);
    ASSERT_NE(proxy, nullptr);
    auto* native = js_proxy_native_as<Probe>(proxy);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->value, 3);
    EXPECT_EQ(evalString("s.getValue()"), "3");
    // Bound objects: found again after a move; a native that died leaves a plain object.
    EXPECT_EQ(evalString("var k = new Probe(); k.setValue(8); k.getValue()"), "8");
    shrinkingGC(cx());
    EXPECT_EQ(evalString("k.getValue()"), "8");
    // ctor on an object of a bound class replaces its pair (the slot follows the new record).
    EXPECT_EQ(evalString("var r = new Probe(); r.setValue(5); r.ctor(); r.getValue()"), "0");
    tessera::PoolManager::sharedPoolManager()->pop();  // the autoreleased natives die
    tessera::PoolManager::sharedPoolManager()->push();
    EXPECT_EQ(errorOf("k.getValue()"), "Invalid Native Object");
}

// Compiled script calls a bound method directly with the object's slot in place of the this
// lookup. Every object of a bound class must answer there as the native does: a live native, the
// prototype, a native that died, an object of another bound class.
TEST_F(BindingFrameTest, MethodsCalledFromCompiledCodeKeepEveryCheck) {
    // Compile at once, on this thread, so the calls below run in optimised code.
    struct Option {
        JSJitCompilerOption key;
        uint32_t value;
        uint32_t saved = 0;
    } options[] = {{JSJITCOMPILER_BASELINE_WARMUP_TRIGGER, 0},
                   {JSJITCOMPILER_ION_NORMAL_WARMUP_TRIGGER, 0},
                   {JSJITCOMPILER_OFFTHREAD_COMPILATION_ENABLE, 0}};
    for (Option& o : options) {
        ASSERT_TRUE(JS_GetGlobalJitCompilerOption(cx(), o.key, &o.saved));
        JS_SetGlobalJitCompilerOption(cx(), o.key, o.value);
    }
    evalString(
        "var live = new Probe(), gone = new Probe(), other = new Other();"
        "other.setValue = Probe.prototype.setValue; other.put = Probe.prototype.put;"
        "function hit(o, v) { o.setValue(v); o.put(live, v); return live.getValue(); }"
        "function loop(n, last) {"
        "  var r = 0;"
        "  for (var i = 0; i < n; ++i) r = hit(i === n - 1 ? last : live, i);"
        "  return r;"
        "}"
        "loop(5000, live); loop(5000, live);");
    js_remove_proxies_of_native(js_proxy_native_as<Probe>(js_proxy_for_jsobject(objectOf("gone"))));

    EXPECT_EQ(evalString("loop(5000, live)"), "4999");
    for (const char* last : {"gone", "Probe.prototype", "other"}) {
        SCOPED_TRACE(last);
        EXPECT_EQ(errorOf(std::string("loop(5000, ") + last + ")"), "Invalid Native Object");
        EXPECT_EQ(evalString("live.getValue()"), "4998");  // the call before the last
    }
    EXPECT_EQ(evalString("loop(5000, live)"), "4999");
    EXPECT_EQ(errorOf("live.setValue(1, 2)"), "wrong number of arguments: 2, was expecting 1");

    for (const Option& o : options) {
        JS_SetGlobalJitCompilerOption(cx(), o.key, o.saved);
    }
}

TEST_F(BindingFrameTest, AccessorPropertiesReadAndWriteThroughTheEngine) {
    JS::RootedObject probe(cx(), objectOf("var p = new Probe(); p"));
    auto* native = js_proxy_native_as<Probe>(js_proxy_for_jsobject(probe));
    ASSERT_NE(native, nullptr);
    evalString("p.value = 41");
    EXPECT_EQ(native->value, 41);
    native->value = 42;
    EXPECT_EQ(evalString("p.value"), "42");
    // On the prototype, so a subclass's objects and a LooseProbe have them too.
    EXPECT_EQ(evalString("var d = Object.getOwnPropertyDescriptor(Probe.prototype, 'value');"
                         "[typeof d.get, typeof d.set, d.enumerable, d.configurable].join()"),
              "function,function,true,false");
    EXPECT_EQ(evalString("var l = new LooseProbe(); l.value = 3; l.getValue()"), "3");
    // The read-only one has no setter: a write changes nothing (an error in strict code).
    evalString("var q = new Probe(); p.adopt(q); p.partner = null");
    EXPECT_EQ(evalString("p.partner === q"), "true");
    EXPECT_EQ(errorOf("'use strict'; p.partner = null"), "setting getter-only property \"partner\"");
    // Accessors are natives like the others: the same checks and messages.
    vorta::test::ScopedLogCapture log;
    EXPECT_EQ(errorOf("Object.getOwnPropertyDescriptor(Probe.prototype, 'value').get.call({})"),
              "Invalid Native Object");
    EXPECT_EQ(reports(log), std::vector<std::string>{"js_probe_Probe_getValue: Invalid Native Object"});
    EXPECT_EQ(errorOf("p.value = Symbol()"), "can't convert symbol to number");
}

TEST_F(BindingFrameTest, AClassWhoseParentIsNotRegisteredYetIsRefusedWithALogLine) {
    JS::RootedObject ns(cx(), JS_NewPlainObject(cx()));
    ASSERT_TRUE(ns);
    JS::RootedValue nsValue(cx(), JS::ObjectValue(*ns));
    ASSERT_TRUE(JS_SetProperty(cx(), global(), "late", nsValue));
    vorta::test::ScopedLogCapture log;
    jsb::register_classes(cx(), ns, kChildFirst);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{
                  "Tessera: jsb: class Orphan (scripting_test::(anonymous namespace)::Orphan) not "
                  "registered: its parent scripting_test::(anonymous namespace)::Stray is not "
                  "registered before it"});
    // The walk went on: the parent registered after it; the child is absent, not parentless.
    EXPECT_EQ(evalString("typeof late.Stray + ',' + typeof late.Orphan"), "function,undefined");
    EXPECT_EQ(js_find_type_class(TypeTest<Orphan>::s_id()), nullptr);
}

TEST_F(BindingFrameTest, ClassesRegisterAgainAfterARestart) {
    EXPECT_EQ(evalString("Object.getOwnPropertyDescriptor(this, 'Probe').writable"), "false");
    host()->shutDownVM();
    ASSERT_TRUE(host()->startVM());
    refreshGlobal();
    EXPECT_EQ(evalString("var p = new Probe(); p.setValue(6); p.getValue()"), "6");
    EXPECT_EQ(evalString("Object.getPrototypeOf(LooseProbe.prototype) === Probe.prototype"), "true");
}

}  // namespace
}  // namespace scripting_test
