// The host's VM life cycle: creation, the registration list, the global object, teardown and
// restart, and how script errors end up in script_log.
#include <js/Object.h>

#include <string>
#include <vector>

#include "os/foundation/RunLoop.h"
#include "os/foundation/Settings.h"
#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/support/ScopedSetting.h"

namespace scripting_test {
namespace {

// Registration functions that record their runs while a test listens.
std::vector<std::string>* g_record = nullptr;

// A lookup that fails counts as absent: found is read only when JS_HasProperty succeeded. The
// lookup also follows the prototype chain, so an inherited property counts as present.
bool hasGlobal(JSContext* cx, JS::HandleObject global, const char* name) {
    bool found = false;
    return JS_HasProperty(cx, global, name, &found) && found;
}

// Once added, the recorders stay in the host's list for the rest of the process, so they also run
// for VMs that other tests create. The null check makes them do nothing there. A missing core
// global changes the recorded string, so the comparison of the whole list fails.
void recordA(JSContext* cx, JS::HandleObject global) {
    if (g_record) {
        // The host's own globals are always there first.
        g_record->push_back(hasGlobal(cx, global, "cc") && hasGlobal(cx, global, "__jsc__") &&
                                    hasGlobal(cx, global, "__restartVM")
                                ? "A"
                                : "A-without-core-globals");
    }
}
void recordB(JSContext*, JS::HandleObject) {
    if (g_record) g_record->push_back("B");
}
void recordLate(JSContext*, JS::HandleObject) {
    if (g_record) g_record->push_back("late");
}

class ScriptingCoreTest : public ScriptHostTest {
protected:
    // g_record points at a vector on the test's stack, which is gone by now. It is cleared before
    // the base class tears down, so no later registration run can write through it.
    void TearDown() override {
        g_record = nullptr;
        ScriptHostTest::TearDown();
    }
    void runFrame() { os::RunLoop::main().runUntilIdle(); }
};

TEST_F(ScriptingCoreTest, RegistrationRunsInOrderAfterTheCoreGlobalsAtStartAndRestart) {
    std::vector<std::string> record;
    g_record = &record;
    // The fixture's VM goes first, so that the recorders are in the list before the next creation.
    // After each new VM the tests call refreshGlobal() before they evaluate a script or use
    // global() again.
    host()->shutDownVM();
    // Each process adds these once; the list only ever grows.
    static bool added = [this] {
        // recordA is added twice on purpose: the expected A, B, A shows that a duplicate is kept
        // and runs again at its own place in the list.
        host()->addRegistrationCallback(recordA);
        host()->addRegistrationCallback(recordB);
        host()->addRegistrationCallback(recordA);
        return true;
    }();
    (void)added;
    ASSERT_TRUE(host()->startVM());
    EXPECT_EQ(record, (std::vector<std::string>{"A", "B", "A"}));

    // One added while the VM runs waits for the next creation.
    static bool addedLate = [this] {
        host()->addRegistrationCallback(recordLate);
        return true;
    }();
    (void)addedLate;
    EXPECT_EQ(record.size(), 3u);
    // Emptied so that what follows comes from the restart alone. The script's __restartVM() only
    // asks for one: the record is still empty when evaluateFile returns, and fills when runFrame()
    // drains the run loop.
    record.clear();
    refreshGlobal();
    ASSERT_TRUE(host()->evaluateFile(writeFile("restart.js", "__restartVM();").c_str()));
    EXPECT_TRUE(record.empty());
    runFrame();
    EXPECT_EQ(record, (std::vector<std::string>{"A", "B", "A", "late"}));
    refreshGlobal();
}

TEST_F(ScriptingCoreTest, TheGlobalHasItsClassTheStandardClassesAndReflectButNoDebugger) {
    EXPECT_STREQ(JS::GetClass(global())->name, "global");
    EXPECT_TRUE(JS::GetClass(global())->flags & JSCLASS_IS_GLOBAL);
    // typeof gives "undefined" for a name that was never declared instead of throwing, so the
    // missing Debugger can be checked in the same expression. Reflect.parse is a SpiderMonkey
    // extension, not part of the standard Reflect object.
    EXPECT_EQ(evalString("[typeof Object, typeof Array, typeof JSON, typeof Reflect, "
                         "typeof Reflect.parse, typeof Debugger].join()"),
              "function,function,object,object,function,undefined");
    EXPECT_EQ(evalString("Reflect.parse('x = 1').type"), "Program");
}

TEST_F(ScriptingCoreTest, ThreeCreateDestroyCyclesWithPairsAndScripts) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        auto* node = new TestNode;
        js_proxy* proxy = js_get_or_create_proxy(cx(), node);
        ASSERT_NE(proxy, nullptr);
        // The thousand objects and strings give the collection below something to move. The
        // top-level var also puts made on the global, which lets the end of the cycle prove that
        // the next VM has a new one.
        std::string file = writeFile("cycle.js", "var made = []; for (var i = 0; i < 1000; i++) "
                                                 "made.push({i: i, s: 'x' + i}); made.length");
        EXPECT_TRUE(host()->evaluateFile(file.c_str()));
        // A shrinking collection moves objects, so the teardown that follows has to cope with a
        // pair whose script object may have a new address.
        shrinkingGC(cx());
        unsigned int generation = host()->vmGeneration();
        host()->shutDownVM();
        EXPECT_EQ(host()->getContext(), nullptr);
        EXPECT_EQ(host()->getGlobal(), nullptr);
        // The node is still alive here, so it is the teardown that drops the pair, not the death
        // of the native.
        EXPECT_EQ(js_native_proxy_count(), 0u);
        EXPECT_EQ(js_type_registry_count(), 0u);
        // The native outlives the VM; its death after the VM is harmless.
        node->release();
        ASSERT_TRUE(host()->startVM());
        // A shutdown and a start together raise the generation by exactly one.
        EXPECT_EQ(host()->vmGeneration(), generation + 1);
        refreshGlobal();
        EXPECT_EQ(evalString("typeof made"), "undefined");
    }
}

TEST_F(ScriptingCoreTest, CreatingTheVmAgainReplacesTheOldOne) {
    auto* node = new TestNode;
    ASSERT_NE(js_get_or_create_proxy(cx(), node), nullptr);
    EXPECT_EQ(evalString("var old = 1; old"), "1");
    // No shutDownVM() comes first: createVM() itself has to dispose of the running VM, its pairs
    // and its globals.
    ASSERT_TRUE(host()->createVM());
    refreshGlobal();
    EXPECT_EQ(js_native_proxy_count(), 0u);
    EXPECT_EQ(evalString("typeof old"), "undefined");
    // The registrations ran again: the registry holds the new prototypes.
    js_type_class* type = js_find_type_class(TypeTest<TestNode>::s_id());
    ASSERT_NE(type, nullptr);
    JS::RootedValue ctor(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), global(), "TestNode", &ctor));
    JS::RootedObject ctorObject(cx(), &ctor.toObject());
    JS::RootedValue prototype(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), ctorObject, "prototype", &prototype));
    // Compares identity, not shape: the prototype reached through the new global's constructor
    // must be the very object in the registry. An entry left from the old VM would point
    // elsewhere.
    EXPECT_EQ(&prototype.toObject(), type->prototype.get());
    // The same native can be paired again in the new VM. Releasing it then removes that pair while
    // the VM runs.
    js_proxy* fresh = js_get_or_create_proxy(cx(), node);
    ASSERT_NE(fresh, nullptr);
    node->release();
    EXPECT_EQ(js_native_proxy_count(), 0u);
}

TEST_F(ScriptingCoreTest, ADestroyedNativeLeavesAPlainObjectBehind) {
    auto* node = new TestNode;
    // Only the script object is kept, and rooted, because it is examined after the native has
    // died. The js_proxy is not held, since the release removes the pair.
    JS::RootedObject object(cx(), js_get_or_create_proxy(cx(), node)->script_object);
    EXPECT_EQ(js_native_proxy_count(), 1u);
    node->release();
    EXPECT_EQ(js_native_proxy_count(), 0u);
    EXPECT_EQ(js_script_proxy_count(), 0u);
    EXPECT_EQ(js_proxy_for_jsobject(object), nullptr);
    EXPECT_STREQ(JS::GetClass(object)->name, "TestNode");
}

TEST_F(ScriptingCoreTest, AScriptThatThrowsAtTopLevelLeavesTheReportInScriptLog) {
    struct Case {
        const char* source;
        const char* expected;  // after "<path>:"
        bool ranAndFailed;     // compile errors log nothing of their own
    };
    const Case cases[] = {
        {"var a = 1;\n\nthrow new Error('boom');\n", "3:Error: boom\n", true},
        {"var ok = 1;\nvar = 2;\n", "2:SyntaxError: missing variable name\n", false},
        {"throw 42;", "1:uncaught exception: 42\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string file = writeFile("throws.js", c.source);
        vorta::test::ScopedLogCapture log;
        EXPECT_FALSE(host()->evaluateFile(file.c_str()));
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        // Has to stop the test on null, because the next line builds a std::string from the
        // pointer.
        ASSERT_NE(script_log_text(), nullptr);
        EXPECT_EQ(std::string(script_log_text()), file + ":" + c.expected);
        // Comparing with the flag checks both ways: the message must appear when the script ran
        // and failed, and must not appear after a compile error.
        EXPECT_EQ(log.contains("(evaluatedOK == JS_FALSE)"), c.ranAndFailed);
        // Without the setting the report is printed nowhere.
        EXPECT_FALSE(log.contains("boom"));
    }
    // A missing file fails the same way.
    EXPECT_FALSE(host()->evaluateFile((_dir.path() + "/missing.js").c_str()));
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_FALSE(host()->evaluateFile(nullptr));
}

TEST_F(ScriptingCoreTest, TheSettingSendsScriptLogToTheEngineLog) {
    vorta::test::ScopedSetting logToEngine("script.logToEngine", true);
    std::string file = writeFile("throws.js", "log('hello'); throw new Error('boom');");
    vorta::test::ScopedLogCapture log;
    EXPECT_FALSE(host()->evaluateFile(file.c_str()));
    EXPECT_TRUE(log.contains("Tessera: hello"));
    EXPECT_TRUE(log.contains("Tessera: " + file + ":1:Error: boom"));
}

TEST_F(ScriptingCoreTest, NestedEntriesLeaveTheExceptionForTheCallingScript) {
    // require() runs the inner file while the outer one is still running. The error has to stay
    // pending across that inner entry for the catch to see it. Since it is caught, the outer file
    // succeeds and no report is written.
    std::string inner = writeFile("inner.js", "throw new Error('inner');");
    std::string outer = writeFile(
        "outer.js", "var caught = ''; try { require('" + inner +
                        "'); } catch (e) { caught = e.message; }");
    EXPECT_TRUE(host()->evaluateFile(outer.c_str()));
    EXPECT_EQ(evalString("caught"), "inner");
    EXPECT_EQ(script_log_text(), nullptr);
}

TEST_F(ScriptingCoreTest, RestartFromAScriptIsDeferredUntilItHasReturned) {
    auto* node = new TestNode;
    js_proxy* before = js_get_or_create_proxy(cx(), node);
    ASSERT_NE(before, nullptr);
    unsigned int generation = host()->vmGeneration();
    std::string file = writeFile("restart.js", "var before = 1; __restartVM(); var after = 2;");
    EXPECT_TRUE(host()->evaluateFile(file.c_str()));
    // The script completed in the old VM.
    EXPECT_TRUE(host()->isRestartPending());
    EXPECT_EQ(host()->vmGeneration(), generation);
    // 1 + 2 gives 3 only if the statement after __restartVM() ran and the old global is still in
    // place.
    EXPECT_EQ(evalString("before + after"), "3");

    // The next pass of the run loop (the next frame) has a fresh VM.
    os::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(host()->isRestartPending());
    EXPECT_EQ(host()->vmGeneration(), generation + 1);
    refreshGlobal();
    EXPECT_EQ(evalString("typeof after"), "undefined");
    EXPECT_EQ(evalString("typeof __restartVM + typeof cc + typeof TestNode"),
              "functionobjectfunction");
    // The node outlived the restart but its pair did not; asking for a proxy below makes a new one
    // in the fresh VM.
    EXPECT_EQ(js_native_proxy_count(), 0u);
    EXPECT_NE(js_find_type_class(TypeTest<TestNode>::s_id()), nullptr);
    EXPECT_NE(js_get_or_create_proxy(cx(), node), nullptr);
    node->release();
}

TEST_F(ScriptingCoreTest, RestartWithAnArgumentFailsAndIsLogged) {
    vorta::test::ScopedLogCapture log;
    JS::RootedValue result(cx());
    EXPECT_FALSE(eval("__restartVM(1)", &result));
    EXPECT_EQ(takeException(), "Invalid number of arguments in executeScript");
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    // rfind with position 0 can match only at the start, so this is a prefix test. The prefix
    // stops before the line number, which leaves the test independent of where the call sits in
    // the source file.
    EXPECT_EQ(lines[0].rfind("Tessera: jsb: ERROR: File scripting/javascript/bindings/"
                             "ScriptingCore.cpp: Line: ",
                             0),
              0u)
        << lines[0];
    EXPECT_NE(lines[0].find(", Function: JSB_core_restartVM"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "Tessera: Invalid number of arguments in executeScript");
    EXPECT_FALSE(host()->isRestartPending());
}

TEST_F(ScriptingCoreTest, TeardownListenersRunNewestFirstBeforeTheContextGoes) {
    // Both locals are declared before the registrations whose listeners capture them by reference,
    // so they are destroyed after those handles.
    std::vector<std::string> order;
    bool contextAlive = false;
    os::Registration first = host()->addTeardownListener([&] { order.push_back("first"); });
    os::Registration removed = host()->addTeardownListener([&] { order.push_back("removed"); });
    os::Registration last = host()->addTeardownListener([&] {
        order.push_back("last");
        contextAlive = host()->getContext() != nullptr;
    });
    {
        // A handle that goes unregisters its listener.
        os::Registration gone = host()->addTeardownListener([&] { order.push_back("gone"); });
    }
    removed.reset();
    host()->shutDownVM();
    // "removed" was reset and "gone" left its scope before the shutdown, so neither appears; the
    // two that remain run in reverse order of adding.
    EXPECT_EQ(order, (std::vector<std::string>{"last", "first"}));
    EXPECT_TRUE(contextAlive);
    ASSERT_TRUE(host()->startVM());
    refreshGlobal();
    // The handles first and last are still held here, yet their listeners must not run for the
    // second VM.
    host()->shutDownVM();
    EXPECT_EQ(order.size(), 2u);  // listeners are forgotten with their VM
    ASSERT_TRUE(host()->startVM());
    refreshGlobal();
}

TEST_F(ScriptingCoreTest, TheCallGuardReportsOnlyWhenTheOutermostEntryLeaves) {
    {
        ScriptCallGuard outer(cx());
        EXPECT_TRUE(outer.isOutermost());
        {
            ScriptCallGuard inner(cx());
            EXPECT_FALSE(inner.isOutermost());
            JS::RootedValue result(cx());
            EXPECT_FALSE(eval("throw new TypeError('nested')", &result));
        }
        // The inner guard has gone and the exception is still pending, with the depth back at 1.
        // Only the end of the outer guard's scope takes the exception and writes it to script_log.
        EXPECT_TRUE(JS_IsExceptionPending(cx()));
        EXPECT_EQ(host()->scriptDepth(), 1);
    }
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_EQ(std::string(script_log_text()), "test.js:1:TypeError: nested\n");
    EXPECT_EQ(host()->scriptDepth(), 0);
}

TEST_F(ScriptingCoreTest, TheHostIsTheJavaScriptEngine) {
    EXPECT_EQ(host()->getScriptKind(), 2);
    host()->dropScriptHandler(7);
    EXPECT_EQ(host()->dispatchEvent(nullptr), 0);
}

}  // namespace
}  // namespace scripting_test
