/*
 * Checks which destroyed objects are reported to the installed script engine, and that the manager
 * owns that engine. A destroyed object reaches the engine through removeProxiesOfObject, and the
 * recording engine notes its address in `removed`. Engines set a flag when they are deleted, so
 * the tests can tell a kept engine from a replaced one. The addresses outlive their objects and
 * are only compared.
 */
#include "tessera/base/ScriptEngineManager.h"

#include <vector>

#include "TestObjects.h"
#include "tessera/base/Array.h"
#include "tests/support/engine/RecordingScriptEngine.h"

namespace tessera::test {
namespace {

using RecordingEngine = vorta::test::RecordingScriptEngine;

class ScriptEngineManagerTest : public FoundationTest {
protected:
    // The purge comes first, so objects still in a pool die while the engine is installed; the
    // engine and its holder go after that.
    void TearDown() override {
        FoundationTest::TearDown();
        ScriptEngineManager::destroyInstance();
    }

    // Outlive the engines, which are deleted at the latest by TearDown.
    bool deleted = false;
    bool secondDeleted = false;
    int reportsWhileDying = 0;
};

TEST_F(ScriptEngineManagerTest, JavaScriptEngineHearsOfEveryDestroyedObjectOnce) {
    auto* engine = new RecordingEngine(kScriptKindJavaScript, &deleted);
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    EXPECT_EQ(ScriptEngineManager::getInstance()->installedEngine(), engine);

    auto* plain = new Object();
    auto* withScriptId = new Object();
    // For the JavaScript kind the id makes no difference: `plain`, whose id is still 0, is
    // expected in the list too.
    withScriptId->setScriptObjectId(7);
    auto* held = new Object();
    auto* array = new Array();
    array->addObject(held);
    // Leaves the array as the sole owner, so `held` dies with it.
    held->release();
    auto* pooled = new Object();
    pooled->autorelease();

    plain->release();
    withScriptId->release();
    array->release();  // destroys `held` too
    PoolManager::sharedPoolManager()->pop();

    // The array releases its elements before its own Object part goes.
    std::vector<const void*> expected = {plain, withScriptId, held, array, pooled};
    EXPECT_EQ(engine->removed, expected);
}

TEST_F(ScriptEngineManagerTest, OtherKindHearsOnlyOfObjectsWithAScriptId) {
    auto* engine = new RecordingEngine(kScriptKindOther, &deleted);
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    auto* plain = new Object();
    auto* bound = new Object();
    bound->setScriptObjectId(3);
    plain->release();
    bound->release();
    // With this kind the id decides: `plain` kept its initial 0 and is not reported.
    EXPECT_EQ(engine->removed, std::vector<const void*>{bound});
}

TEST_F(ScriptEngineManagerTest, NoEngineNoReport) {
    EXPECT_EQ(ScriptEngineManager::getInstance()->installedEngine(), nullptr);
    auto* object = new Object();
    // With an id set, the object would be reported to either kind of engine if one were installed.
    object->setScriptObjectId(1);
    object->release();  // nothing to call: must simply not crash
}

TEST_F(ScriptEngineManagerTest, InstallingTheSameEngineTwiceKeepsIt) {
    auto* engine = new RecordingEngine(kScriptKindJavaScript, &deleted);
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    // Replacing an engine deletes the old one, so the same pointer must be recognised first;
    // otherwise the manager would be left with a deleted engine.
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(ScriptEngineManager::getInstance()->installedEngine(), engine);
    (new Object())->release();
    EXPECT_EQ(engine->removed.size(), 1u);
}

TEST_F(ScriptEngineManagerTest, AnotherEngineReplacesAndDeletesTheOld) {
    auto* first = new RecordingEngine(kScriptKindJavaScript, &deleted);
    auto* second = new RecordingEngine(kScriptKindJavaScript, &secondDeleted);
    ScriptEngineManager::getInstance()->setScriptEngine(first);
    ScriptEngineManager::getInstance()->setScriptEngine(second);
    EXPECT_TRUE(deleted);
    // The second engine is deleted only in TearDown, which is why its flag belongs to the fixture
    // and not to this test's stack.
    EXPECT_FALSE(secondDeleted);
    EXPECT_EQ(ScriptEngineManager::getInstance()->installedEngine(), second);
}

TEST_F(ScriptEngineManagerTest, DestroyInstanceDeletesTheEngineAndTheHolder) {
    ScriptEngineManager::getInstance()->setScriptEngine(
        new RecordingEngine(kScriptKindJavaScript, &deleted));
    ScriptEngineManager::destroyInstance();
    EXPECT_TRUE(deleted);
    // Asking again after the destruction is allowed and finds a holder without an engine.
    EXPECT_EQ(ScriptEngineManager::getInstance()->installedEngine(), nullptr);
}

// An engine that owns engine objects destroys them on its way out; they must not be reported to
// the engine being deleted.
class OwningEngine : public RecordingEngine {
public:
    OwningEngine(bool* deleted, int* reportsWhileDying)
        : RecordingEngine(kScriptKindJavaScript, deleted), _reportsWhileDying(reportsWhileDying) {
        _owned = new Object();
    }
    // The flag is set before the release, so that a report caused by the release is counted.
    ~OwningEngine() override {
        _dying = true;
        _owned->release();
    }
    // Counts the reports that arrive during destruction, then records as usual. While the
    // destructor's body runs, virtual calls still land in this override, so such a report would
    // not be missed.
    void removeProxiesOfObject(Object* object) override {
        if (_dying) {
            ++*_reportsWhileDying;
        }
        RecordingScriptEngine::removeProxiesOfObject(object);
    }

private:
    Object* _owned;
    bool _dying = false;
    // Points into the fixture, because the count is read after the engine is gone.
    int* _reportsWhileDying;
};

TEST_F(ScriptEngineManagerTest, ObjectsDestroyedByTheDyingEngineAreNotReportedToIt) {
    ScriptEngineManager::getInstance()->setScriptEngine(new OwningEngine(&deleted, &reportsWhileDying));
    // Installing null deletes the current engine. If the manager still pointed to it during the
    // delete, releasing the owned object would make the count 1.
    ScriptEngineManager::getInstance()->setScriptEngine(nullptr);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(reportsWhileDying, 0);
}

}  // namespace
}  // namespace tessera::test
