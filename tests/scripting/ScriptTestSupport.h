#pragma once
// Shared fixture of the script host tests: a running VM in the real host, installed as the
// engine's script engine, an autorelease pool per test, and helpers to run code and to force
// shrinking (moving) collections.
#include <gtest/gtest.h>
#include <jsapi.h>

#include <js/GCAPI.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scripting/javascript/bindings/ScriptingCore.h"
#include "tessera/base/Object.h"
#include "tessera/base/Rect.h"
#include "tessera/base/TypeInfo.h"
#include "tessera/platform/linux/CCEAGLView.h"  // the fixture owns the view
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace tessera {
class Director;
}  // namespace tessera

namespace scripting_test {

// Engine classes for the tests: the registry and the proxies only care about the type names.
class TestNode : public tessera::Object {};
class TestSprite : public TestNode {};
class TestLayer : public TestNode {};
class GameLayer : public TestLayer {};  // a game's own subclass: no script class of its own
class UnboundThing : public tessera::Object {};

// A native that is no engine object and names its script class through getClassTypeInfo, like
// the file utilities; its platform subclass has no class of its own.
class TestFiles : public tessera::TypeInfo {
public:
    uint32_t getClassTypeInfo() override;
};
class TestFilesPlatform : public TestFiles {};
// An engine object without a class of its own that names TestSprite's, as CallFuncN names
// CallFunc's.
class NamingNode : public TestNode, public tessera::TypeInfo {
public:
    uint32_t getClassTypeInfo() override;
};

// Script classes registered by registerTestClasses (on the global): "TestNode", "TestSprite"
// (parent TestNode), "TestLayer" (parent TestNode), "TestFiles".
extern const JSClass kTestNodeClass;
extern const JSClass kTestSpriteClass;
extern const JSClass kTestLayerClass;
extern const JSClass kTestFilesClass;
void registerTestClasses(JSContext* cx, JS::HandleObject global);

// A shrinking collection: every movable object moves.
void shrinkingGC(JSContext* cx);

// A weak observer of one object (inside a ScriptHostTest): null once the object has been
// collected, the object's current address after it moved.
class WeakObserver {
public:
    explicit WeakObserver(JSObject* object);
    ~WeakObserver();
    WeakObserver(const WeakObserver&) = delete;
    WeakObserver& operator=(const WeakObserver&) = delete;
    bool alive() const { return _object.unbarrieredGet() != nullptr; }
    JSObject* get() const { return _object.unbarrieredGet(); }

    // The fixture's weak-pointer callback.
    static void sweepAll(JSTracer* trc, void* data);

private:
    JS::Heap<JSObject*> _object;
};

class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptingCore* host() { return ScriptingCore::getInstance(); }
    JSContext* cx() { return host()->getContext(); }
    // The host's global, rooted for the test (refreshGlobal after a restart).
    JS::HandleObject global() { return *_global; }
    void refreshGlobal();

    // Evaluates code in the global without the call guard (a failure stays pending for the
    // test to inspect).
    bool eval(const std::string& code, JS::MutableHandleValue result);
    // Evaluates code that must succeed and returns String(result).
    std::string evalString(const std::string& code);
    // The message of the pending exception (cleared), or "" when none is pending.
    std::string takeException();

    // Writes a file into the test's temporary folder and returns its full path.
    std::string writeFile(const std::string& name, const std::string& content);

    vorta::test::TempDir _dir;

private:
    std::optional<JS::PersistentRootedObject> _global;
    os::Registration _globalTeardown;
};

// The host fixture with the core classes ("cc") registered, as the client registers them.
class CoreScriptTest : public ScriptHostTest {
protected:
    void SetUp() override;
};

// The core fixture with the client's GL view of a 320 x 480 point screen at scale 2 (headless),
// given to the director, and frames on the manual clock.
class ScriptedViewTest : public CoreScriptTest {
protected:
    ScriptedViewTest();
    ~ScriptedViewTest() override;  // where the view's class is complete
    void SetUp() override;
    void TearDown() override;
    // Runs at tear-down once the director has ended and let its scene go, before the VM goes.
    virtual void afterDirectorEnded() {}
    // One frame of the director, 1/60 s later.
    void frame();
    // The frame read back, RGBA rows from the bottom.
    std::vector<std::uint8_t> pixels();
    // The frame's pixel under a scene point (points, origin bottom-left).
    ::testing::AssertionResult under(const std::vector<std::uint8_t>& rgba, double x, double y,
                                     vorta::test::Rgba expected, int tolerance = 8);
    // The bounding box of the node a script expression gives.
    tessera::Rect boxOf(const std::string& expression);

    vorta::test::ScopedManualClock clock;
    vorta::test::ScopedSetting headless{"gl.mode", "headless"};
    std::unique_ptr<tessera::CCEAGLView> view;
    tessera::Director* director = nullptr;
};

// Adds `function` to the host's registration list once per process (before the next VM).
void addRegistrationOnce(RegistrationFunction function);

}  // namespace scripting_test
