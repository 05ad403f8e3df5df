// The proxy tables, the type registry and the per-type proxy functions. Every test runs twice: as
// it stands, and with a shrinking collection between its steps, so both lookup directions are
// proven on objects that have moved.
#include <js/Object.h>

#include <new>

#include "scripting/javascript/bindings/JSFunctionWrapper.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "tessera/base/Array.h"
#include "tests/scripting/ScriptTestSupport.h"

namespace scripting_test {
namespace {

// Fills, reads and empties the two tables that link native objects with script objects. Pairs
// enter through js_new_proxy_pair or js_get_or_create_proxy, are read by js_proxy_for_native and
// js_proxy_for_jsobject, and leave when they are removed by hand, replaced, or when the native
// dies. The counts cover whole tables, so a test that expects 0 or 1 needs them empty at its
// start. Later tests cover how a native's type picks its script class, how function wrappers hold
// their roots, and the hash that gives types their ids.
class ProxyTableTest : public ScriptHostTest, public ::testing::WithParamInterface<bool> {
protected:
    // Between steps: a shrinking collection when the parameter asks for one.
    void step() {
        // A raw JSObject* taken before this call may be stale after it, so the tests keep objects
        // in JS::Rooted or read them again from a proxy.
        if (GetParam()) {
            shrinkingGC(cx());
        }
    }

    // The result is not rooted: callers put it straight into a JS::RootedObject before anything
    // else can allocate.
    JSObject* newPlainObject() { return JS_NewPlainObject(cx()); }

    // Tenured survivors among dropped objects move too: make garbage around them.
    void makeGarbage(int count) {
        // ASSERT_TRUE returns from this helper only; the calling test carries on after a failure.
        // Setting junk to null at the end is what lets a collection free the objects.
        JS::RootedValue ignored(cx());
        ASSERT_TRUE(eval("var junk = []; for (var i = 0; i < " + std::to_string(count) +
                             "; i++) junk.push({i: i}); junk = null;",
                         &ignored));
    }

    // A missing proxy gives a null class, so a comparison with the expected class fails cleanly
    // instead of crashing.
    const JSClass* classOf(js_proxy* proxy) {
        return proxy ? JS::GetClass(proxy->script_object) : nullptr;
    }
};

TEST_P(ProxyTableTest, EmptyTablesFindNothing) {
    TestNode node;
    JS::RootedObject object(cx(), newPlainObject());
    step();
    EXPECT_EQ(js_proxy_for_native(&node), nullptr);
    EXPECT_EQ(js_proxy_for_native(static_cast<void*>(nullptr)), nullptr);
    EXPECT_EQ(js_proxy_for_jsobject(object), nullptr);
    // A lookup that finds nothing must not leave an entry behind for the address it was asked
    // about.
    EXPECT_EQ(js_native_proxy_count(), 0u);
    EXPECT_EQ(js_script_proxy_count(), 0u);
}

TEST_P(ProxyTableTest, PairIsTwoRecordsFoundFromBothSidesAfterMoves) {
    // The node is on the heap because the release at the end of the test has to destroy it.
    TestNode* node = new TestNode;
    JS::RootedObject object(cx(), newPlainObject());
    // A collection does not update this raw pointer as it does the root. It is compared later as
    // an address and must never be dereferenced.
    JSObject* before = object;
    js_proxy* returned = js_new_proxy_pair(node, object);
    step();
    makeGarbage(20000);
    step();

    js_proxy* byNative = js_proxy_for_native(node);
    js_proxy* byScript = js_proxy_for_jsobject(object);
    ASSERT_NE(byNative, nullptr);
    ASSERT_NE(byScript, nullptr);
    // Each table has its own record with the same contents. The call that made the pair returned
    // the script side's record.
    EXPECT_NE(byNative, byScript);
    EXPECT_EQ(returned, byScript);
    EXPECT_EQ(byNative->native_object, node);
    EXPECT_EQ(byScript->native_object, node);
    EXPECT_EQ(byNative->script_object.get(), object.get());
    EXPECT_EQ(byScript->script_object.get(), object.get());
    EXPECT_EQ(byNative->engine_object, node);
    // The other run makes no claim about the address: the engine may collect by itself while the
    // garbage is made, so the object could move there too.
    if (GetParam()) {
        EXPECT_NE(object.get(), before) << "the shrinking collection did not move the object";
    }
    // The last release runs the destructor, and that alone takes both records out; no removal
    // function is called.
    node->release();
    EXPECT_EQ(js_native_proxy_count(), 0u);
    EXPECT_EQ(js_script_proxy_count(), 0u);
}

TEST_P(ProxyTableTest, RemovingTheOnlyPairEmptiesBothTablesAndTheNextPairWorks) {
    TestNode node;
    JS::RootedObject first(cx(), newPlainObject());
    js_proxy* script = js_new_proxy_pair(&node, first);
    step();
    // Both records are passed because each argument clears its own table only.
    js_remove_proxy_pair(js_proxy_for_native(&node), script);
    EXPECT_EQ(js_native_proxy_count(), 0u);
    EXPECT_EQ(js_script_proxy_count(), 0u);
    EXPECT_EQ(js_proxy_for_jsobject(first), nullptr);

    // The tables have been filled and emptied once by now, so this shows that they still accept
    // and find a pair afterwards.
    JS::RootedObject second(cx(), newPlainObject());
    js_new_proxy_pair(&node, second);
    step();
    ASSERT_NE(js_proxy_for_native(&node), nullptr);
    EXPECT_EQ(js_proxy_for_native(&node)->script_object.get(), second.get());
    // The result tells whether there was a pair to remove: true the first time, false once it is
    // gone.
    EXPECT_TRUE(js_remove_proxies_of_native(&node));
    EXPECT_FALSE(js_remove_proxies_of_native(&node));
}

TEST_P(ProxyTableTest, RemovingOneSideOrNeither) {
    TestNode node;
    JS::RootedObject object(cx(), newPlainObject());
    js_proxy* script = js_new_proxy_pair(&node, object);
    step();
    js_remove_proxy_pair(nullptr, nullptr);
    EXPECT_EQ(js_native_proxy_count(), 1u);
    EXPECT_EQ(js_script_proxy_count(), 1u);

    // With a null second argument the script side stays, so the tables differ until the other half
    // is removed below.
    js_remove_proxy_pair(js_proxy_for_native(&node), nullptr);
    EXPECT_EQ(js_proxy_for_native(&node), nullptr);
    step();
    // This compares the record's own address: a collection moves the script object, while the
    // record that points to it stays where it was.
    EXPECT_EQ(js_proxy_for_jsobject(object), script);
    js_remove_proxy_pair(nullptr, script);
    EXPECT_EQ(js_script_proxy_count(), 0u);
}

TEST_P(ProxyTableTest, PairingAnAlreadyPairedSideReplacesTheOldPair) {
    TestNode a, b;
    JS::RootedObject first(cx(), newPlainObject());
    JS::RootedObject second(cx(), newPlainObject());
    js_new_proxy_pair(&a, first);
    step();
    // The same native again: its old script object loses its pair.
    js_new_proxy_pair(&a, second);
    step();
    EXPECT_EQ(js_proxy_for_jsobject(first), nullptr);
    ASSERT_NE(js_proxy_for_native(&a), nullptr);
    EXPECT_EQ(js_proxy_for_native(&a)->script_object.get(), second.get());
    // The same script object for another native: the first native loses its pair.
    js_new_proxy_pair(&b, second);
    step();
    EXPECT_EQ(js_proxy_for_native(&a), nullptr);
    ASSERT_NE(js_proxy_for_jsobject(second), nullptr);
    EXPECT_EQ(js_proxy_for_jsobject(second)->native_object, &b);
    // Three pairings over two natives and two objects end as one pair, b with second. A record
    // left over from either replacement would make a count 2.
    EXPECT_EQ(js_native_proxy_count(), 1u);
    EXPECT_EQ(js_script_proxy_count(), 1u);
}

TEST_P(ProxyTableTest, APairKeepsItsScriptObjectAliveUntilItIsRemoved) {
    TestNode* node = new TestNode;
    // The observer watches the object without keeping it alive. It is optional because the object
    // it watches is made later, inside the block.
    std::optional<WeakObserver> observer;
    {
        // These roots end with the block, so from the next collection on only the pair can be
        // keeping the object alive.
        JS::RootedObject object(cx(), newPlainObject());
        JS::RootedValue mark(cx(), JS::Int32Value(42));
        ASSERT_TRUE(JS_SetProperty(cx(), object, "mark", mark));
        js_new_proxy_pair(node, object);
        observer.emplace(object);
    }
    // This collection runs for both parameters, since the test is about survival and not only
    // about moves.
    shrinkingGC(cx());
    ASSERT_TRUE(observer->alive());
    js_proxy* proxy = js_proxy_for_native(node);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->script_object.get(), observer->get());
    JS::RootedObject object(cx(), proxy->script_object);
    JS::RootedValue mark(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), object, "mark", &mark));
    // Reading 42 back shows that the proxy leads to the same object with its properties intact,
    // not merely to some live address.
    EXPECT_EQ(mark.toInt32(), 42);
    // This root would keep the object alive by itself and the last check would fail, so it is
    // cleared before the native goes.
    object = nullptr;

    // The native dies: its pair goes, and nothing keeps the script object any more.
    node->release();
    EXPECT_EQ(js_native_proxy_count(), 0u);
    shrinkingGC(cx());
    EXPECT_FALSE(observer->alive());
}

TEST_P(ProxyTableTest, DestroyingAnObjectNeverSeenByScriptsChangesNothing) {
    TestNode seen;
    JS::RootedObject object(cx(), newPlainObject());
    js_new_proxy_pair(&seen, object);
    step();
    // The destructor reports an address that has no record. The pair of the other node must not be
    // touched by that.
    delete new TestNode;
    EXPECT_EQ(js_native_proxy_count(), 1u);
    EXPECT_EQ(js_script_proxy_count(), 1u);
}

TEST_P(ProxyTableTest, GetOrCreateMakesOneScriptObjectAndReusesIt) {
    TestNode* node = new TestNode;
    js_proxy* created = js_get_or_create_proxy(cx(), node);
    ASSERT_NE(created, nullptr);
    // Kept only to compare addresses after the collection; it is stale as soon as the object
    // moves.
    JSObject* before = created->script_object;
    EXPECT_EQ(classOf(created), &kTestNodeClass);
    EXPECT_EQ(created, js_proxy_for_jsobject(created->script_object));
    step();
    js_proxy* again = js_get_or_create_proxy(cx(), node);
    ASSERT_NE(again, nullptr);
    // The first call returned the script side's record, while a call that finds an existing pair
    // returns the native side's. The two pointers therefore differ, and code that wants to know
    // whether it has the same object must compare script_object.
    EXPECT_EQ(again, js_proxy_for_native(node));
    EXPECT_EQ(again->script_object.get(), js_proxy_for_jsobject(again->script_object)->script_object.get());
    EXPECT_EQ(js_native_proxy_count(), 1u);
    EXPECT_EQ(js_script_proxy_count(), 1u);
    if (GetParam()) {
        EXPECT_NE(again->script_object.get(), before) << "nothing moved";
    }
    // The proxy holds no reference on the native.
    EXPECT_EQ(node->retainCount(), 1u);
    // Scripts see the registered class's prototype.
    JS::RootedObject object(cx(), again->script_object);
    JS::RootedObject prototype(cx());
    ASSERT_TRUE(JS_GetPrototype(cx(), object, &prototype));
    js_type_class* type = js_find_type_class(TypeTest<TestNode>::s_id());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(prototype.get(), type->prototype.get());
    node->release();
}

TEST_P(ProxyTableTest, TheDynamicTypeChoosesTheClass) {
    TestSprite sprite;
    GameLayer gameLayer;
    TestFilesPlatform files;

    // A sprite handed over as a node gets the sprite class.
    js_proxy* spriteProxy = js_get_or_create_proxy<TestNode>(cx(), &sprite);
    step();
    EXPECT_EQ(classOf(spriteProxy), &kTestSpriteClass);
    // The existing pair wins whatever the type asked for.
    js_proxy* again = js_get_or_create_proxy<TestSprite>(cx(), &sprite);
    // Script objects are compared here and not records, because the two calls may return records
    // from different tables.
    EXPECT_EQ(again->script_object.get(), spriteProxy->script_object.get());

    // A game's own subclass, unregistered: the class of the type its caller declared.
    js_proxy* layerProxy = js_get_or_create_proxy<TestLayer>(cx(), &gameLayer);
    step();
    EXPECT_EQ(classOf(layerProxy), &kTestLayerClass);

    // A platform subclass that names its class through getClassTypeInfo.
    js_proxy* filesProxy = js_get_or_create_proxy(cx(), static_cast<TestFiles*>(&files));
    step();
    EXPECT_EQ(classOf(filesProxy), &kTestFilesClass);
    EXPECT_EQ(js_proxy_native_as<TestFiles>(js_proxy_for_jsobject(filesProxy->script_object)),
              &files);

    // The class check bindings make on a native found through a script object.
    js_proxy* bySprite = js_proxy_for_jsobject(spriteProxy->script_object);
    // The check accepts the native's own type and its base, so a sprite passes as TestNode and as
    // TestSprite. An unrelated type or a null proxy gives null.
    EXPECT_EQ(js_proxy_native_as<TestNode>(bySprite), &sprite);
    EXPECT_EQ(js_proxy_native_as<TestSprite>(bySprite), &sprite);
    EXPECT_EQ(js_proxy_native_as<TestLayer>(bySprite), nullptr);
    EXPECT_EQ(js_proxy_native_as<TestNode>(nullptr), nullptr);
}

TEST_P(ProxyTableTest, TheClassNamedThroughTypeInfoIsFoundAtRunTimeWhateverTheDeclaredType) {
    // Handed over as its base, as a plain engine object, and inside an engine array: each time the
    // class it names, never the declared type's (nor nothing).
    NamingNode asBase, asObject, inArray;
    EXPECT_EQ(classOf(js_get_or_create_proxy<TestNode>(cx(), &asBase)), &kTestSpriteClass);
    EXPECT_EQ(classOf(js_get_or_create_proxy<tessera::Object>(cx(), &asObject)), &kTestSpriteClass);
    step();
    tessera::Array* array = tessera::Array::create();
    array->addObject(&inArray);
    JS::RootedValue value(cx(), ccarray_to_jsval(cx(), array));
    ASSERT_TRUE(value.isObject());
    JS::RootedObject list(cx(), &value.toObject());
    JS::RootedValue element(cx());
    // The element is read back through the engine, so the class checked is the one a script
    // indexing the converted array would meet.
    ASSERT_TRUE(JS_GetElement(cx(), list, 0, &element));
    ASSERT_TRUE(element.isObject());
    EXPECT_EQ(JS::GetClass(&element.toObject()), &kTestSpriteClass);
    // inArray lives on the stack, so the array must no longer list it when the test returns.
    array->removeAllObjects();
}

TEST_P(ProxyTableTest, AnUnregisteredTypeGetsNoProxyAndChangesNothing) {
    UnboundThing thing;
    EXPECT_EQ(js_get_or_create_proxy(cx(), &thing), nullptr);
    EXPECT_EQ(js_get_or_create_proxy<tessera::Object>(cx(), &thing), nullptr);
    EXPECT_EQ(js_get_or_create_proxy<TestNode>(cx(), nullptr), nullptr);
    EXPECT_EQ(js_native_proxy_count(), 0u);
    EXPECT_EQ(js_script_proxy_count(), 0u);
    // Failure is a null result with no exception pending, so a binding that wants the script to
    // see an error has to raise one itself.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_P(ProxyTableTest, ADestroyedObjectsAddressGetsAFreshScriptObject) {
    // Building both nodes in the same storage gives them the same address, so a record left from
    // the first would be found for the second.
    alignas(TestNode) unsigned char storage[sizeof(TestNode)];
    auto* first = new (storage) TestNode;
    std::optional<JS::RootedObject> old;
    old.emplace(cx(), js_get_or_create_proxy(cx(), first)->script_object);
    step();
    first->~TestNode();  // the destructor reports the death to the host
    EXPECT_EQ(js_proxy_for_jsobject(*old), nullptr);

    auto* second = new (storage) TestNode;
    js_proxy* fresh = js_get_or_create_proxy(cx(), second);
    ASSERT_NE(fresh, nullptr);
    step();
    // The first script object is still rooted by old, so its address cannot have been given to the
    // new one and the comparison means something.
    EXPECT_NE(js_proxy_for_native(second)->script_object.get(), old->get());
    old.reset();
    second->~TestNode();
    EXPECT_EQ(js_native_proxy_count(), 0u);
}

TEST_P(ProxyTableTest, TheFirstRegistrationOfATypeWins) {
    js_type_class* before = js_find_type_class(TypeTest<TestNode>::s_id());
    ASSERT_NE(before, nullptr);
    JS::RootedObject otherPrototype(cx(), newPlainObject());
    JS::RootedObject none(cx());
    step();
    // The class and prototype are deliberately wrong for TestNode. The call must hand back the
    // existing entry and change none of its fields.
    js_type_class* result = js_register_type_class<TestNode>(&kTestSpriteClass, otherPrototype, none);
    EXPECT_EQ(result, before);
    EXPECT_EQ(before->script_class, &kTestNodeClass);
    EXPECT_NE(before->prototype.get(), otherPrototype.get());
    step();
    js_type_class* sprite = js_find_type_class(TypeTest<TestSprite>::s_id());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->parent_prototype.get(), before->prototype.get());
    // An id nobody registered gives null and not a default class.
    EXPECT_EQ(js_find_type_class(0x12345678u), nullptr);
}

TEST_P(ProxyTableTest, FunctionWrapperKeepsItsRootsUntilTheLastCopyGoes) {
    std::optional<WeakObserver> function, self;
    std::shared_ptr<JSFunctionWrapper> first;
    {
        JS::RootedValue value(cx());
        ASSERT_TRUE(eval("(function (x) { return this.base + x; })", &value));
        JS::RootedObject thisObject(cx());
        JS::RootedValue thisValue(cx());
        ASSERT_TRUE(eval("({base: 40})", &thisValue));
        thisObject = &thisValue.toObject();
        first = std::make_shared<JSFunctionWrapper>(cx(), thisObject, value);
        function.emplace(&value.toObject());
        self.emplace(thisObject);
    }
    // Both pointers share one wrapper, so dropping the first leaves the wrapper and its roots in
    // place.
    std::shared_ptr<JSFunctionWrapper> second = first;
    shrinkingGC(cx());
    first.reset();
    shrinkingGC(cx());
    EXPECT_TRUE(function->alive());
    EXPECT_TRUE(self->alive());

    JS::RootedValueArray<1> args(cx());
    args[0].setInt32(2);
    JS::RootedValue result(cx());
    ASSERT_TRUE(second->call(args, &result));
    // The base of 40 plus the argument 2 gives 42 only if both the function and its this object
    // survived. toNumber accepts the result whether the engine stores it as an integer or a
    // double.
    EXPECT_EQ(result.toNumber(), 42);

    second.reset();
    shrinkingGC(cx());
    EXPECT_FALSE(function->alive());
    EXPECT_FALSE(self->alive());
}

TEST_P(ProxyTableTest, FunctionWrapperOutlivingItsVmIsInert) {
    std::unique_ptr<JSFunctionWrapper> wrapper;
    {
        // No JS::Rooted may outlive its context: these go before the VM does.
        JS::RootedValue value(cx());
        ASSERT_TRUE(eval("(function () { return 1; })", &value));
        JS::RootedObject none(cx());
        wrapper = std::make_unique<JSFunctionWrapper>(cx(), none, value);
    }
    // The wrapper still exists at this point, so the VM goes away underneath it.
    host()->shutDownVM();
    EXPECT_FALSE(wrapper->isAlive());
    wrapper.reset();  // no JSAPI call on a VM that is gone
    ASSERT_TRUE(host()->startVM());
    // The new VM has a new global, so the fixture must fetch it before it evaluates anything
    // again.
    refreshGlobal();
}

INSTANTIATE_TEST_SUITE_P(Moves, ProxyTableTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // This becomes the last part of each test's name, where gtest allows
                             // only letters, digits and underscores.
                             return info.param ? "ShrinkingGCBetweenSteps" : "NoGC";
                         });

TEST(TypeNameHash, FollowsTheAlgorithm) {
    EXPECT_EQ(type_name_hash(""), 0u);
    EXPECT_EQ(type_name_hash("abc"), 0x64A0AC80u);
    // Letters are folded to upper case, so this equals the hash of abc. By steps: A gives 0x41;
    // times the prime, xor 0x42, gives 0x41006611; times the prime, xor 0x43, gives 0x64A0AC80.
    EXPECT_EQ(type_name_hash("ABC"), 0x64A0AC80u);
    // h = h * prime, then h ^= upper(c), starting from 0.
    uint32_t h = 0;
    for (const char* p = "N7tessera4NodeE"; *p; ++p) {
        // The product wraps at 32 bits, which is part of the algorithm; a wider type would give
        // other ids.
        h = h * 16777619u;
        // Only a to z are folded, by subtracting 32, so 97 becomes 65; digits pass unchanged. The
        // cast keeps a negative char from setting the upper bits.
        h ^= static_cast<unsigned char>(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
    }
    EXPECT_EQ(type_name_hash("N7tessera4NodeE"), h);
    EXPECT_EQ(TypeTest<TestNode>::s_id(), type_name_hash(typeid(TestNode).name()));
    // Ids are hashes of the compiler's mangled name, here with the lengths 14 and 8 before its two
    // parts. A compiler that mangles differently would produce different ids.
    EXPECT_STREQ(typeid(TestNode).name(), "N14scripting_test8TestNodeE");
    EXPECT_EQ(TypeTest<TestNode>::s_id(), TypeTest<TestNode>::s_id());
    EXPECT_NE(TypeTest<TestNode>::s_id(), TypeTest<TestSprite>::s_id());
}

}  // namespace
}  // namespace scripting_test
