/*
 * Brings up a script VM around each test and takes it down again, with helpers to run code, read
 * errors and look at the frame drawn. Registration callbacks go to the host singleton before its
 * VM starts, and they stay in place for the whole process, while the VM, the rooted global and the
 * autorelease pool belong to one test. Weak observers share a process-wide list that a collector
 * callback updates after each collection. The view fixture adds a director that moves only when a
 * test asks for a frame.
 */
#include "tests/scripting/ScriptTestSupport.h"

#include <js/CompilationAndEvaluation.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/SourceText.h>

#include <algorithm>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "scripting/javascript/bindings/classes/jsb_tessera_classes.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "scripting/javascript/bindings/manual/jsb_tessera_specifics.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/platform/linux/CCES2Renderer.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/scene/Node.h"

namespace scripting_test {

// The id is tied to TestFiles itself, so TestFilesPlatform, which inherits this method, reports
// TestFiles's id too.
uint32_t TestFiles::getClassTypeInfo() {
    return TypeTest<TestFiles>::s_id();
}

uint32_t NamingNode::getClassTypeInfo() {
    return TypeTest<TestSprite>::s_id();
}

const JSClass kTestNodeClass = {"TestNode", 0, nullptr, nullptr, nullptr, nullptr};
const JSClass kTestSpriteClass = {"TestSprite", 0, nullptr, nullptr, nullptr, nullptr};
const JSClass kTestLayerClass = {"TestLayer", 0, nullptr, nullptr, nullptr, nullptr};
const JSClass kTestFilesClass = {"TestFiles", 0, nullptr, nullptr, nullptr, nullptr};

namespace {

// Leaves an error pending and returns false, so `new TestNode()` in a script throws.
bool refusingConstructor(JSContext* cx, unsigned, JS::Value*) {
    JS_ReportErrorUTF8(cx, "%s", "Constructor for the requested class is not available");
    return false;
}

JSObject* initClass(JSContext* cx, JS::HandleObject global, const JSClass* clasp,
                    JS::HandleObject parent) {
    return JS_InitClass(cx, global, parent, clasp, refusingConstructor, 0, nullptr, nullptr,
                        nullptr, nullptr);
}

// Holds plain pointers and owns nothing: each observer adds itself on construction and takes
// itself out on destruction.
std::vector<WeakObserver*>& observers() {
    static std::vector<WeakObserver*> list;
    return list;
}

}  // namespace

// TestNode comes before TestSprite and TestLayer because its prototype is passed to both as their
// parent. Each prototype is rooted, since creating the next class can trigger a collection.
void registerTestClasses(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject none(cx);
    JS::RootedObject node(cx, initClass(cx, global, &kTestNodeClass, none));
    js_register_type_class<TestNode>(&kTestNodeClass, node, none);
    JS::RootedObject sprite(cx, initClass(cx, global, &kTestSpriteClass, node));
    js_register_type_class<TestSprite>(&kTestSpriteClass, sprite, node);
    JS::RootedObject layer(cx, initClass(cx, global, &kTestLayerClass, node));
    js_register_type_class<TestLayer>(&kTestLayerClass, layer, node);
    JS::RootedObject files(cx, initClass(cx, global, &kTestFilesClass, none));
    js_register_type_class<TestFiles>(&kTestFilesClass, files, none);
}

// The collector works on zones that were scheduled beforehand, so the prepare call has to come
// first.
void shrinkingGC(JSContext* cx) {
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
}

// Nothing traces _object, so observing does not keep the object alive.
WeakObserver::WeakObserver(JSObject* object) : _object(object) {
    observers().push_back(this);
}

WeakObserver::~WeakObserver() {
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _object = nullptr;
}

// The engine calls this during a collection. The update writes the new address of an object that
// moved and null for one that died.
void WeakObserver::sweepAll(JSTracer* trc, void*) {
    for (WeakObserver* observer : observers()) {
        if (observer->_object.unbarrieredGet()) {
            JS_UpdateWeakPointerAfterGC(trc, &observer->_object);
        }
    }
}

// The static initialiser runs for the first test only, ahead of startVM, so that the first VM
// already gets the test classes; running it per test would add the callback again each time.
void ScriptHostTest::SetUp() {
    static bool once = [] {
        os::RunLoop::main().bindToCurrentThread();
        ScriptingCore* host = ScriptingCore::getInstance();
        host->addRegistrationCallback(registerTestClasses);
        tessera::ScriptEngineManager::getInstance()->setScriptEngine(host);
        return true;
    }();
    (void)once;
    os::RunLoop::main().reset();
    tessera::PoolManager::sharedPoolManager()->push();
    ASSERT_TRUE(host()->startVM());
    refreshGlobal();
}

// Call it once for each VM, after startVM: every call adds the sweep callback again.
void ScriptHostTest::refreshGlobal() {
    _global.emplace(cx(), host()->getGlobal());
    JS_AddWeakPointerZonesCallback(cx(), WeakObserver::sweepAll, nullptr);
    // The root and the callback belong to this VM: drop them before it goes.
    _globalTeardown = host()->addTeardownListener([this] {
        _global.reset();
        JS_RemoveWeakPointerZonesCallback(cx(), WeakObserver::sweepAll);
    });
}

// The pool is popped while the VM is still running, so natives that only the pool kept go first.
void ScriptHostTest::TearDown() {
    tessera::PoolManager::sharedPoolManager()->pop();
    host()->shutDownVM();
    os::Settings::instance().clearOverrides();
    os::RunLoop::main().reset();
}

bool ScriptHostTest::eval(const std::string& code, JS::MutableHandleValue result) {
    JS::CompileOptions options(cx());
    options.setFileAndLine("test.js", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    // Borrowed means the source text does not copy or free the characters; `code` outlives the
    // evaluation, which ends before this returns.
    if (!source.init(cx(), code.data(), code.size(), JS::SourceOwnership::Borrowed)) {
        return false;
    }
    return JS::Evaluate(cx(), options, source, result);
}

std::string ScriptHostTest::evalString(const std::string& code) {
    JS::RootedValue result(cx());
    if (!eval(code, &result)) {
        ADD_FAILURE() << "script failed: " << code << ": " << takeException();
        return std::string();
    }
    // Conversion can itself fail, for instance on a symbol or a toString that throws, hence the
    // second failure branch.
    JS::RootedString text(cx(), JS::ToString(cx(), result));
    if (!text) {
        ADD_FAILURE() << "no string form: " << takeException();
        return std::string();
    }
    JS::UniqueChars utf8 = JS_EncodeStringToUTF8(cx(), text);
    return utf8 ? std::string(utf8.get()) : std::string();
}

std::string ScriptHostTest::takeException() {
    if (!JS_IsExceptionPending(cx())) {
        return std::string();
    }
    // Stealing moves the exception and its stack out of the context, which leaves nothing pending.
    JS::ExceptionStack exception(cx());
    if (!JS::StealPendingExceptionStack(cx(), &exception)) {
        return "<exception>";
    }
    JS::ErrorReportBuilder builder(cx());
    // NoSideEffects keeps the report from running script code, such as a thrown object's own
    // toString.
    if (!builder.init(cx(), exception, JS::ErrorReportBuilder::NoSideEffects) ||
        !builder.report() || !builder.report()->message()) {
        JS_ClearPendingException(cx());
        return "<exception>";
    }
    std::string message = builder.report()->message().c_str();
    JS_ClearPendingException(cx());
    return message;
}

// Functions are compared by address, so fixtures that set up again for every test still add each
// one once.
void addRegistrationOnce(RegistrationFunction function) {
    static std::vector<RegistrationFunction> added;
    if (std::find(added.begin(), added.end(), function) == added.end()) {
        added.push_back(function);
        ScriptingCore::getInstance()->addRegistrationCallback(function);
    }
}

// Both registrations must precede the base SetUp, because that is where the VM starts.
void CoreScriptTest::SetUp() {
    addRegistrationOnce(register_all_tessera);
    addRegistrationOnce(register_tessera_specifics);
    ScriptHostTest::SetUp();
}

ScriptedViewTest::ScriptedViewTest() = default;
ScriptedViewTest::~ScriptedViewTest() = default;

void ScriptedViewTest::SetUp() {
    CoreScriptTest::SetUp();
    view.reset(tessera::CCEAGLView::viewWithFrame(tessera::Rect(0, 0, 320, 480), tessera::kEAGLColorFormatRGBA8,
                                                  tessera::CCEAGLView::launchDepthFormat()));
    ASSERT_NE(view, nullptr);
    view->addToWindow();
    director = tessera::Director::getInstance();
    director->setOpenGLView(tessera::EGLView::getInstance());
    // The view lays itself out (its frame buffer gets its storage) on the run loop.
    os::RunLoop::main().runUntilIdle();
}

// The extra frame gives the director a main loop pass to finish ending before afterDirectorEnded
// runs. The view is released last, after the pool and the VM.
void ScriptedViewTest::TearDown() {
    director->end();
    frame();
    afterDirectorEnded();
    CoreScriptTest::TearDown();
    view.reset();
}

// The clock moves before the loop runs, so the director sees 1/60 s gone by; 190 calls make about
// 3.17 s.
void ScriptedViewTest::frame() {
    clock.clock().advance(1.0 / 60);
    director->mainLoop();
}

std::vector<std::uint8_t> ScriptedViewTest::pixels() {
    return view->context()->readPixels(view->renderer()->defaultFrameBuffer());
}

::testing::AssertionResult ScriptedViewTest::under(const std::vector<std::uint8_t>& rgba, double x, double y,
                                                   vorta::test::Rgba expected, int tolerance) {
    // Scales points to pixels and flips y. With a 640 x 960 drawable over a 320 x 480 window,
    // point (80, 250) gives column 160 and row 960 - 1 - 500 = 459.
    const int w = view->context()->drawableWidth(), h = view->context()->drawableHeight();
    tessera::Size win = director->getWinSize();
    int px = static_cast<int>(x * w / win.width), py = h - 1 - static_cast<int>(y * h / win.height);
    return vorta::test::pixelNear(rgba, w, h, px, py, expected, tolerance);
}

tessera::Rect ScriptedViewTest::boxOf(const std::string& expression) {
    JS::RootedValue value(cx());
    EXPECT_TRUE(eval(expression, &value)) << takeException();
    // A value that is no object gives null here, which fails the test without stopping it, and the
    // caller gets an empty box.
    auto* node = value.isObject() ? js_proxy_native_as<tessera::Node>(js_proxy_for_jsobject(&value.toObject()))
                                  : nullptr;
    EXPECT_NE(node, nullptr) << expression;
    return node ? node->getBoundingBox() : tessera::Rect();
}

std::string ScriptHostTest::writeFile(const std::string& name, const std::string& content) {
    return _dir.write(name, content);
}

}  // namespace scripting_test
