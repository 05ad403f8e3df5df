// The hand-written part of cp: cp.Base, the space members that add and remove (and hold what
// they add), collision handlers, the arbiter's pairs, the body's user data, the constructors of
// cp.Body and cp.PolyShape and the polygon functions.
#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_manual.h"

#include <chipmunk/chipmunk.h>
#include <js/Array.h>
#include <js/CallAndConstruct.h>
#include <js/GCAPI.h>
#include <js/TracingAPI.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "scripting/javascript/bindings/ScriptCallGuard.h"
#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_core.h"

namespace cpjs {

// ---- add and remove ----------------------------------------------------------------------------

namespace {
// Passes the result of an add through and counts the space's hold only when the add happened. An
// empty optional is a refusal: the object did not enter the space, so its record's `holds` must
// stay as it was, or the wrapper would be traced and release() refused for an object no space has.
template <class T>
std::optional<T*> holding(std::optional<T*> added) {
    if (added) hold(kindOf<T>(), *added);
    return added;
}
// The counterpart of holding() for removals. A status carries no pointer, so the object is passed
// beside it. A refused removal leaves the object in the space, and its hold has to stay too:
// dropping it would let the wrapper be collected, and an owned object freed, while the space still
// uses it.
template <class T>
cp6::Status letting(cp6::Status removed, T* object) {
    if (removed.ok) unhold(kindOf<T>(), object);
    return removed;
}
}  // namespace

// The cp6 call decides whether the change is allowed and makes it; the helper around it only keeps
// the hold count in step. Calling cp6 directly for an add or a remove would change the space
// without the table knowing.
std::optional<cpBody*> addBody(cpSpace* s, cpBody* b) { return holding(cp6::spaceAddBody(s, b)); }
std::optional<cpShape*> addShape(cpSpace* s, cpShape* sh) { return holding(cp6::spaceAddShape(s, sh)); }
std::optional<cpShape*> addStaticShape(cpSpace* s, cpShape* sh) { return holding(cp6::spaceAddStaticShape(s, sh)); }
std::optional<cpConstraint*> addConstraint(cpSpace* s, cpConstraint* c) {
    return holding(cp6::spaceAddConstraint(s, c));
}
// The removal is an argument, so it is finished before letting() drops the hold. Removing a shape
// can run a separate callback, and during that script the shape's wrapper is still traced.
cp6::Status removeBody(cpSpace* s, cpBody* b) { return letting(cp6::spaceRemoveBody(s, b), b); }
cp6::Status removeShape(cpSpace* s, cpShape* sh) { return letting(cp6::spaceRemoveShape(s, sh), sh); }
cp6::Status removeStaticShape(cpSpace* s, cpShape* sh) { return letting(cp6::spaceRemoveStaticShape(s, sh), sh); }
cp6::Status removeConstraint(cpSpace* s, cpConstraint* c) { return letting(cp6::spaceRemoveConstraint(s, c), c); }

// ---- collision handlers ------------------------------------------------------------------------

namespace {

// These values index Handler::functions, kCallbackNames and kCallbackErrors, and they match the
// order of the four function arguments in script. A change of order here has to be made in all of
// those places.
enum Callback { kBegin, kPre, kPost, kSeparate };

// What one registration needs to find its script functions again. The record's address is handed
// to Chipmunk as the callback data, so it is allocated on its own and never moves while
// registered. The space and both types are kept because Chipmunk wants them again to unregister;
// `objectForm` chooses whether callbacks get wrappers or handle numbers.
struct Handler {
    cpSpace* space = nullptr;
    uint32_t a = 0, b = 0;
    // The pairKey of a and b, the second half of the record's key in g_handlers.
    uint32_t key = 0;
    bool objectForm = false;
    // Indexed by Callback. An empty slot means script gave null or undefined for that callback,
    // and then Chipmunk gets no function for it either.
    JS::Heap<JSObject*> functions[4];
    JS::Heap<JSObject*> self;  // weak
};

// One record per pair of types per space.
std::map<std::pair<cpSpace*, uint32_t>, std::shared_ptr<Handler>> g_handlers;

// Folds two collision types into one number that does not depend on their order, since an arbiter
// may present its shapes either way round. Registration, removal and lookup all go through here,
// so they agree on the key.
uint32_t pairKey(uint32_t a, uint32_t b) {
    const uint32_t k1 = a < b ? a : b;
    const uint32_t k2 = a < b ? b : a;
    const uint32_t sum = k1 + k2;
    // For types 1 and 2 the sum is 3, 3 * 4 / 2 is 6, and adding the larger type gives 8; types 2
    // and 1 give 8 as well, while 0 and 3 give 6 + 3 = 9. The arithmetic is unsigned 32-bit and
    // the product wraps before it is halved.
    return k2 + static_cast<uint32_t>(sum * (sum + 1u)) / 2u;
}

// Both tables are in Callback order and are used only when a callback fails: the first gives the
// function name for the log, the second the message.
const char* const kCallbackNames[] = {"myCollisionBegin", "myCollisionPre", "myCollisionPost", "myCollisionSeparate"};
const char* const kCallbackErrors[] = {
    "Error calling collision callback: begin", "Error calling collision callback: pre",
    "Error calling collision callback: Post", "Error calling collision callback: Separate"};

// Runs one callback; false when it threw (reported, the exception cleared so the step goes on).
bool call(Callback which, cpArbiter* arbiter, cpSpace* space, void* data, JS::MutableHandleValue result) {
    // The record is found by the pair of the arbiter's types, and only then is `data` trusted.
    cpShape* shapes[2] = {nullptr, nullptr};
    cpArbiterGetShapes(arbiter, &shapes[0], &shapes[1]);
    // The types are read from the shapes at the time of the call, cut to 32 bits as they are at
    // registration. A shape whose type was changed after its pair was registered therefore leads
    // to another key, and the lookup below can miss.
    const uint32_t key = pairKey(static_cast<uint32_t>(cpShapeGetCollisionType(shapes[0])),
                                 static_cast<uint32_t>(cpShapeGetCollisionType(shapes[1])));
    auto found = g_handlers.find({space, key});
    auto* raw = static_cast<Handler*>(data);
    // `data` is only compared as an address here, not dereferenced, until the table has confirmed
    // that this very record is still registered; the function slot is read last. A miss is not an
    // error: the result is undefined and the return is true, so begin and preSolve let the
    // collision go ahead.
    if (found == g_handlers.end() || found->second.get() != raw || !raw->functions[which]) {
        result.setUndefined();
        return true;
    }
    std::shared_ptr<Handler> handler = found->second;  // kept while the script runs
    JSContext* cx = ScriptingCore::getInstance()->getContext();
    ScriptCallGuard guard(cx);
    // The arbiter gets an id before the arguments are built, because both forms name it by that
    // id: the wrapper stores it and the handle form passes it as a plain number.
    const uint32_t arbiterId = adoptArbiter(arbiter);
    JS::RootedValueArray<2> argv(cx);
    bool made = true;
    // Making wrappers can allocate and fail. The && stops at the first failure, and `made` then
    // keeps the script function from being called with a half-filled argument array.
    if (handler->objectForm) {
        made = wrapperFor(cx, arbiterId, Class::Arbiter, argv[0]) &&
               wrapperFor(cx, idOf(space, Kind::Space), Class::Space, argv[1]);
    } else {
        argv[0].setInt32(static_cast<int32_t>(arbiterId));
        argv[1].setInt32(static_cast<int32_t>(idOf(space, Kind::Space)));
    }
    // The function and `this` are copied into roots only after the wrappers exist, since making
    // those can trigger a collection that moves objects or clears the weak `self`. The roots also
    // keep both alive if the script removes or replaces this handler while it runs. A collected
    // `self` simply reads as null.
    JS::RootedValue function(cx, JS::ObjectValue(*handler->functions[which]));
    JS::RootedObject self(cx, handler->self);
    const bool ok = made && JS_CallFunctionValue(cx, self, function, argv, result);
    // The arbiter is chipmunk's and lives only for this call: its number names nothing after it.
    forgetArbiter(arbiterId);
    // Reached both for an exception from script and for a wrapper that could not be made; fail()
    // raises its own message only when nothing is pending. Reporting here matters because the
    // caller is Chipmunk, which has no way to pass a script exception on.
    if (!ok) {
        fail(cx, kManualFile, kCallbackNames[which], kCallbackErrors[which]);
        ScriptingCore::getInstance()->reportPendingException();
    }
    return ok;
}

// Chipmunk ignores the pair until it separates when this returns false. Only a real boolean from
// script decides: returning nothing, 0 or null all count as true, so a handler without a return
// statement keeps the collision. A callback that threw rejects it.
cpBool begin(cpArbiter* arbiter, cpSpace* space, void* data) {
    JS::RootedValue result(ScriptingCore::getInstance()->getContext());
    if (!call(kBegin, arbiter, space, data, &result)) return cpFalse;
    return result.isBoolean() ? static_cast<cpBool>(result.toBoolean()) : cpTrue;
}

// Same reading of the result as begin, but Chipmunk applies a false answer to the current step
// only and asks again on the next one.
cpBool preSolve(cpArbiter* arbiter, cpSpace* space, void* data) {
    JS::RootedValue result(ScriptingCore::getInstance()->getContext());
    if (!call(kPre, arbiter, space, data, &result)) return cpFalse;
    return result.isBoolean() ? static_cast<cpBool>(result.toBoolean()) : cpTrue;
}

// Chipmunk takes no answer from this callback, so the script's result is dropped; a throw has
// already been reported inside call().
void postSolve(cpArbiter* arbiter, cpSpace* space, void* data) {
    JS::RootedValue result(ScriptingCore::getInstance()->getContext());
    call(kPost, arbiter, space, data, &result);
}

void separate(cpArbiter* arbiter, cpSpace* space, void* data) {
    JS::RootedValue result(ScriptingCore::getInstance()->getContext());
    call(kSeparate, arbiter, space, data, &result);
}

bool thisObject(const JS::CallArgs& args, JS::MutableHandleObject out) {
    out.set(args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    return out != nullptr;
}

// The two forms' shared body: types from args[first], the four functions after them.
bool addHandler(JSContext* cx, const JS::CallArgs& args, unsigned first, cpSpace* space, bool objectForm) {
    const char* name = "__jsb_cpSpace_addCollisionHandler";
    int32_t a = 0, b = 0;
    // The types are converted before any function is put in the record. Conversion may enter the
    // engine, and the record's functions are traced only once it is in g_handlers, so nothing
    // between storing them and that insertion should be able to collect.
    const bool okA = jsval_to_int(cx, args[first], &a);
    const bool okB = jsval_to_int(cx, args[first + 1], &b);
    auto handler = std::make_shared<Handler>();
    bool functionsOk = true;
    for (int i = 0; i < 4; ++i) {
        JS::HandleValue v = args[first + 2 + i];
        // Null and undefined mean "no callback" and leave the slot empty; any other value that
        // cannot be called makes the whole registration fail below.
        if (v.isNullOrUndefined()) continue;
        if (!v.isObject() || !JS::IsCallable(&v.toObject())) {
            functionsOk = false;
            continue;
        }
        handler->functions[i] = &v.toObject();
    }
    if (!okA || !okB || !functionsOk) {
        return fail(cx, kManualFile, name, "Error parsing arguments");
    }
    // In the object form this is the space's script object; in the handle form it is whatever the
    // free function was called on. Callbacks later run with it as their `this`.
    if (args.thisv().isObject()) handler->self = &args.thisv().toObject();
    handler->space = space;
    handler->a = static_cast<uint32_t>(a);
    handler->b = static_cast<uint32_t>(b);
    handler->objectForm = objectForm;
    // Negative types are allowed and become large unsigned values: -1 is stored as 4294967295, the
    // same 32-bit value call() obtains from a shape whose type was set to -1.
    handler->key = pairKey(static_cast<uint32_t>(a), static_cast<uint32_t>(b));
    Handler* raw = handler.get();
    // Chipmunk gets the trampolines and the record's address first, and the table takes the record
    // only if that worked. On a refusal the new record dies with this function and an earlier one
    // for the pair stays in the table.
    if (!cp6::spaceAddCollisionHandler(space, static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                                       raw->functions[kBegin] ? begin : nullptr,
                                       raw->functions[kPre] ? preSolve : nullptr,
                                       raw->functions[kPost] ? postSolve : nullptr,
                                       raw->functions[kSeparate] ? separate : nullptr, raw)) {
        return fail(cx, kManualFile, name, kErrorProcessing);  // the space is stepping
    }
    // An older record under the same key is released by this assignment, which is why it comes
    // after Chipmunk has been given the new address. A callback of the old record that is still
    // running holds its own reference.
    g_handlers[{space, raw->key}] = std::move(handler);
    args.rval().setUndefined();
    return true;
}

// Reads the two types from `first` on, so the caller checks the count. They may come in either
// order, whichever was used to register the pair.
bool removeHandler(JSContext* cx, const JS::CallArgs& args, unsigned first, cpSpace* space) {
    const char* name = "__jsb_cpSpace_removeCollisionHandler";
    int32_t a = 0, b = 0;
    const bool okA = jsval_to_int(cx, args[first], &a);
    const bool okB = jsval_to_int(cx, args[first + 1], &b);
    if (!okA || !okB) {
        return fail(cx, kManualFile, name, "Error parsing arguments");
    }
    if (!cp6::spaceRemoveCollisionHandler(space, static_cast<uint32_t>(a), static_cast<uint32_t>(b))) {
        return fail(cx, kManualFile, name, kErrorProcessing);
    }
    // The record goes only after Chipmunk has let go of its address; when the removal is refused
    // above, the record stays for the callbacks that may still come.
    g_handlers.erase({space, pairKey(static_cast<uint32_t>(a), static_cast<uint32_t>(b))});
    args.rval().setUndefined();
    return true;
}

// The space of a method's `this`: "Invalid jsthis object" without one, "Invalid Native Object"
// when it is not a live space.
cpSpace* spaceOfThis(JSContext* cx, const JS::CallArgs& args, const char* name) {
    JS::RootedObject self(cx);
    if (!thisObject(args, &self)) {
        fail(cx, kManualFile, name, "Invalid jsthis object");
        return nullptr;
    }
    cpSpace* space = thisHandle<cpSpace>(args, Sub::Any);
    if (space == nullptr) fail(cx, kManualFile, name, kInvalidNative);
    return space;
}

// A handle argument that has to name an object: 0 is refused, as is a number of the wrong kind. On
// success record(id) is not null, which the callers rely on.
bool handleOf(JSContext* cx, JS::HandleValue v, Kind kind, uint32_t* id) {
    return jsval_to_handle(cx, v, kind, Sub::Any, false, id);
}

}  // namespace

// Chipmunk's handler goes back to its defaults before the record goes, so no callback (removing a
// shape calls separate) reaches a record that is gone, or script while the space is taken apart.
void dropCollisionHandlers(cpSpace* space) {
    for (auto it = g_handlers.begin(); it != g_handlers.end();) {
        if (it->first.first == space) {
            cp6::spaceRemoveCollisionHandler(space, it->second->a, it->second->b);
            it = g_handlers.erase(it);
        } else {
            ++it;
        }
    }
}

// Unregisters everything before the table is cleared, since Chipmunk holds raw addresses of these
// records. The spaces are used here, so this has to run while those in the table still exist.
void dropAllCollisionHandlers() {
    for (auto& [key, handler] : g_handlers) {
        cp6::spaceRemoveCollisionHandler(handler->space, handler->a, handler->b);
    }
    g_handlers.clear();
}

// This is what keeps callback functions alive: script may hold no other reference to them. The
// edge is traced by address because a moving collection may rewrite the pointer.
void traceCollisionHandlers(JSTracer* trc) {
    for (auto& [key, handler] : g_handlers) {
        for (auto& function : handler->functions) {
            if (function) JS::TraceEdge(trc, &function, "collision_handler");
        }
    }
}

// After a collection, clears `self` if its object died and updates it if the object moved. Without
// this, call() would pass a stale pointer as `this`.
void sweepCollisionHandlers(JSTracer* trc) {
    for (auto& [key, handler] : g_handlers) {
        if (handler->self) JS_UpdateWeakPointerAfterGC(trc, &handler->self);
    }
}

namespace manual {

namespace {

// The object forms of add and remove.
template <class T, auto Op, jsb::Name N>
bool spaceMember(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return fail(cx, kManualFile, N.text, kInvalidCount);
    cpSpace* space = thisHandle<cpSpace>(args, Sub::Any);
    if (space == nullptr) return fail(cx, kManualFile, N.text, kInvalidNative);
    uint32_t id = 0;
    const ObjArg got = jsval_to_c_class(cx, args[0], kindOf<T>(), Sub::Any, &id);
    if (got != ObjArg::ok) {
        // Null or undefined is reported as a processing error; an object that is no usable wrapper
        // of the needed kind is reported as an invalid native object.
        return fail(cx, kManualFile, N.text, got == ObjArg::invalid ? kInvalidNative : kErrorProcessing);
    }
    auto* object = static_cast<T*>(record(id)->ptr);
    auto done = Op(space, object);
    using R = decltype(done);
    if constexpr (std::is_same_v<R, cp6::Status>) {
        if (!done.ok) return fail(cx, kManualFile, N.text, kErrorProcessing);
        args.rval().setUndefined();
    } else {
        if (!done) return fail(cx, kManualFile, N.text, kErrorProcessing);
        args.rval().set(args[0]);
    }
    return true;
}

}  // namespace

// This and the natives below only choose the object type, the operation and the name used in
// failure messages; the checks are all in spaceMember.
bool spaceAddBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    return spaceMember<cpBody, &addBody, "JSB_cpSpace_addBody">(cx, argc, vp);
}
bool spaceAddConstraint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return spaceMember<cpConstraint, &addConstraint, "JSB_cpSpace_addConstraint">(cx, argc, vp);
}
bool spaceAddShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return spaceMember<cpShape, &addShape, "JSB_cpSpace_addShape">(cx, argc, vp);
}
bool spaceAddStaticShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return spaceMember<cpShape, &addStaticShape, "JSB_cpSpace_addStaticShape">(cx, argc, vp);
}
bool spaceRemoveBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    return spaceMember<cpBody, &removeBody, "JSB_cpSpace_removeBody">(cx, argc, vp);
}
bool spaceRemoveConstraint(JSContext* cx, unsigned argc, JS::Value* vp) {
    return spaceMember<cpConstraint, &removeConstraint, "JSB_cpSpace_removeConstraint">(cx, argc, vp);
}
bool spaceRemoveShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return spaceMember<cpShape, &removeShape, "JSB_cpSpace_removeShape">(cx, argc, vp);
}
bool spaceRemoveStaticShape(JSContext* cx, unsigned argc, JS::Value* vp) {
    return spaceMember<cpShape, &removeStaticShape, "JSB_cpSpace_removeStaticShape">(cx, argc, vp);
}

// Six arguments: two types and four functions. The last argument of addHandler selects the object
// form, so these callbacks receive an arbiter wrapper and a space wrapper.
bool spaceAddCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpSpace_addCollisionHandler";
    if (args.length() != 6) return fail(cx, kManualFile, name, kInvalidCount);
    cpSpace* space = spaceOfThis(cx, args, name);
    return space != nullptr && addHandler(cx, args, 0, space, true);
}

bool spaceRemoveCollisionHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpSpace_removeCollisionHandler";
    if (args.length() != 2) return fail(cx, kManualFile, name, kInvalidCount);
    cpSpace* space = spaceOfThis(cx, args, name);
    return space != nullptr && removeHandler(cx, args, 0, space);
}

namespace {

// The arbiter's two shapes (or their bodies) in the handler's order, wrapped or as numbers.
bool arbiterPair(JSContext* cx, const JS::CallArgs& args, cpArbiter* arbiter, bool bodies, bool objectForm) {
    cpShape* shapes[2] = {nullptr, nullptr};
    cpArbiterGetShapes(arbiter, &shapes[0], &shapes[1]);
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 2));
    if (!array) return false;
    JS::RootedValue v(cx);
    for (uint32_t i = 0; i < 2; ++i) {
        void* ptr = bodies ? static_cast<void*>(cpShapeGetBody(shapes[i])) : static_cast<void*>(shapes[i]);
        const Kind kind = bodies ? Kind::Body : Kind::Shape;
        const uint32_t id = idOf(ptr, kind);
        if (objectForm) {
            if (!wrapperFor(cx, id, bodies ? Class::Body : Class::Shape, &v)) return false;
        } else {
            v.setInt32(static_cast<int32_t>(id));
        }
        if (!JS_SetElement(cx, array, i, v)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

template <bool Bodies, jsb::Name N>
bool arbiterMember(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return fail(cx, kManualFile, N.text, kInvalidCount);
    if (!args.thisv().isObject()) return fail(cx, kManualFile, N.text, "Invalid jsthis object");
    // An arbiter's record exists from adoptArbiter to forgetArbiter in call(), around the script
    // function. These members are therefore meant for use inside a collision callback.
    cpArbiter* arbiter = thisHandle<cpArbiter>(args, Sub::Any);
    if (arbiter == nullptr) return fail(cx, kManualFile, N.text, "Invalid private object");
    return arbiterPair(cx, args, arbiter, Bodies, true);
}

}  // namespace

bool arbiterGetBodies(JSContext* cx, unsigned argc, JS::Value* vp) {
    return arbiterMember<true, "JSB_cpArbiter_getBodies">(cx, argc, vp);
}
bool arbiterGetShapes(JSContext* cx, unsigned argc, JS::Value* vp) {
    return arbiterMember<false, "JSB_cpArbiter_getShapes">(cx, argc, vp);
}

// ---- cp.Base -----------------------------------------------------------------------------------

bool baseConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpBase_constructor";
    if (args.length() != 1) return fail(cx, kManualFile, name, "Invalid arguments. Expecting 1");
    JS::RootedObject made(cx, newWrapper(cx, Class::Base));
    if (!made) return false;
    int32_t id = 0;
    if (!jsval_to_int(cx, args[0], &id) || id <= 0 || record(static_cast<uint32_t>(id)) == nullptr) {
        return fail(cx, kManualFile, name, "Error converting arguments for JSB_cpBase_constructor");
    }
    attach(cx, made, static_cast<uint32_t>(id), false);
    args.rval().setObject(*made);
    return true;
}

bool baseGetHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpBase_getHandle";
    if (!args.thisv().isObject() || !isWrapper(&args.thisv().toObject())) {
        return fail(cx, kManualFile, name, "Invalid jsthis object");
    }
    if (args.length() != 0) return fail(cx, kManualFile, name, kInvalidCount);
    // Gives back the number in the slot without asking whether its record is still live, so 0
    // comes from a wrapper with no object and a stale id is returned as it is.
    args.rval().setInt32(static_cast<int32_t>(wrapperId(&args.thisv().toObject())));
    return true;
}

bool baseSetHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpBase_setHandle";
    if (!args.thisv().isObject() || !isWrapper(&args.thisv().toObject())) {
        return fail(cx, kManualFile, name, "Invalid jsthis object");
    }
    if (args.length() != 1) return fail(cx, kManualFile, name, kInvalidCount);
    int32_t id = 0;
    if (!jsval_to_int(cx, args[0], &id) || id <= 0 || record(static_cast<uint32_t>(id)) == nullptr) {
        return fail(cx, kManualFile, name, "Invalid parsing arguments");
    }
    JS::RootedObject self(cx, &args.thisv().toObject());
    // The object takes the handle without owning it: what it owned before stays with the table.
    attach(cx, self, static_cast<uint32_t>(id), false);
    args.rval().setUndefined();
    return true;
}

// ---- bodies ------------------------------------------------------------------------------------

bool bodyConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpBody_constructor";
    JS::RootedObject made(cx);
    // Checks the count of two and makes the script object before any argument is converted. It is
    // rooted in `made` because the conversions below can run script and collect.
    if (!constructWith(cx, args, Class::Body, name, 2, &made)) return false;
    double mass = 0, moment = 0;
    const bool okMass = JS::ToNumber(cx, args[0], &mass);
    const bool okMoment = JS::ToNumber(cx, args[1], &moment);
    if (!okMass || !okMoment) return fail(cx, kClassesFile, name, kErrorProcessing);
    // Only both values infinite select a static body: new cp.Body(Infinity, Infinity) ends here,
    // while (Infinity, 5) or (1, Infinity) goes on to bodyNew with the rest.
    if (mass == INFINITY && moment == INFINITY) {
        // A static body: its wrapper never frees it.
        attach(cx, made, adopt(cp6::bodyNewStatic(), Kind::Body), false);
        args.rval().setObject(*made);
        return true;
    }
    std::optional<cpBody*> body = cp6::bodyNew(mass, moment);
    if (!body) return fail(cx, kClassesFile, name, kErrorProcessing);  // mass and moment must be positive
    // Unlike the static case, the wrapper owns this body, so its finalizer frees it.
    own(cx, made, *body, Kind::Body, args.rval());
    return true;
}

namespace {
// Null or undefined clears the user data. A primitive is boxed by ToObject, so storing 5 makes the
// getter return a Number object, not the plain number. The id must already be known to name a live
// body, since the record is used without a check.
bool setUserData(JSContext* cx, uint32_t id, JS::HandleValue value) {
    JS::RootedObject object(cx);
    if (!value.isNullOrUndefined()) {
        object = JS::ToObject(cx, value);
        if (!object) return fail(cx, kManualFile, "__jsb_cpBody_setUserData", "Error parsing arguments");
    }
    Record* r = record(id);
    r->userData = object;
    // Setting user data also activates the body, even when the value has not changed.
    cp6::bodyActivate(static_cast<cpBody*>(r->ptr));
    return true;
}

// The reference is weak, so null can mean that nothing was set, that it was cleared, or that the
// object has since been collected. Script that needs the object must keep it elsewhere.
JS::Value userData(uint32_t id) {
    Record* r = record(id);
    return r != nullptr && r->userData ? JS::ObjectValue(*r->userData) : JS::NullValue();
}
}  // namespace

bool bodyGetUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpBody_getUserData";
    if (args.length() != 0) return fail(cx, kManualFile, name, kInvalidCount);
    if (!args.thisv().isObject()) return fail(cx, kManualFile, name, "Invalid jsthis object");
    // The body pointer is not needed, only the proof that `this` names a usable one; the user data
    // lives in the record and is found by the wrapper's id.
    if (thisHandle<cpBody>(args, Sub::Any) == nullptr) return fail(cx, kManualFile, name, kInvalidNative);
    args.rval().set(userData(wrapperId(&args.thisv().toObject())));
    return true;
}

bool bodySetUserData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpBody_setUserData";
    if (args.length() != 1) return fail(cx, kManualFile, name, kInvalidCount);
    if (!args.thisv().isObject()) return fail(cx, kManualFile, name, "Invalid jsthis object");
    if (thisHandle<cpBody>(args, Sub::Any) == nullptr) return fail(cx, kManualFile, name, kInvalidNative);
    if (!setUserData(cx, wrapperId(&args.thisv().toObject()), args[0])) return false;
    args.rval().setUndefined();
    return true;
}

// ---- polygons ----------------------------------------------------------------------------------

bool polyShapeConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpPolyShape_constructor";
    JS::RootedObject made(cx);
    if (!constructWith(cx, args, Class::PolyShape, name, 3, &made)) return false;
    uint32_t bodyId = 0;
    // All three arguments are converted before any outcome is acted on. That leaves a single place
    // where the vertex block is freed, whichever of them failed.
    const ObjArg body = jsval_to_c_class(cx, args[0], Kind::Body, Sub::Any, &bodyId);
    cpVect* verts = nullptr;
    int count = 0;
    const bool okVerts = jsval_to_array_of_cpvect(cx, args[1], &verts, &count);
    cpVect offset = cpvzero;
    const bool okOffset = jsval_to_CGPoint(cx, args[2], &offset);
    std::optional<cpShape*> shape;
    if (body == ObjArg::ok && okVerts && okOffset) {
        shape = cp6::polyShapeNew(static_cast<cpBody*>(record(bodyId)->ptr), count, verts, offset);
    }
    // Chipmunk's polygon keeps its own copy of the vertices, so the block can go right after
    // creation. When the conversion left no block this frees null, which does nothing.
    std::free(verts);
    if (body == ObjArg::invalid) return fail(cx, kClassesFile, name, kInvalidNative);
    // An empty `shape` covers both a failed conversion, where creation was never tried, and a
    // refusal by polyShapeNew.
    if (!shape) return fail(cx, kClassesFile, name, kErrorProcessing);
    // The wrapper does not own the polygon.
    attach(cx, made, adopt(*shape, Kind::Shape), false);
    args.rval().setObject(*made);
    return true;
}

}  // namespace manual

// ---- the hand-written functions of cp ----------------------------------------------------------

namespace {

// The handle form: the space comes first as a number, then the same six arguments as the member,
// hence seven and an offset of 1. Its callbacks receive the arbiter and the space as numbers too.
bool cpSpaceAddCollisionHandlerNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpSpaceAddCollisionHandler";
    if (args.length() != 7) return fail(cx, kManualFile, name, kInvalidCount);
    uint32_t id = 0;
    if (!handleOf(cx, args[0], Kind::Space, &id)) return fail(cx, kManualFile, name, "Error parsing arguments");
    return addHandler(cx, args, 1, static_cast<cpSpace*>(record(id)->ptr), false);
}

bool cpSpaceRemoveCollisionHandlerNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpSpaceRemoveCollisionHandler";
    if (args.length() != 3) return fail(cx, kManualFile, name, kInvalidCount);
    uint32_t id = 0;
    if (!handleOf(cx, args[0], Kind::Space, &id)) return fail(cx, kManualFile, name, "Error parsing arguments");
    return removeHandler(cx, args, 1, static_cast<cpSpace*>(record(id)->ptr));
}

// Shares arbiterPair with the members but asks for numbers, so script gets an array of two handles
// to pass to other free functions.
template <bool Bodies, jsb::Name N>
bool cpArbiterPairNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return fail(cx, kManualFile, N.text, kInvalidCount);
    uint32_t id = 0;
    if (!handleOf(cx, args[0], Kind::Arbiter, &id)) return false;
    return manual::arbiterPair(cx, args, static_cast<cpArbiter*>(record(id)->ptr), Bodies, false);
}

bool cpBodyGetUserDataNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return fail(cx, kManualFile, "JSB_cpBodyGetUserData", kInvalidCount);
    uint32_t id = 0;
    if (!handleOf(cx, args[0], Kind::Body, &id)) return false;
    args.rval().set(manual::userData(id));
    return true;
}

bool cpBodySetUserDataNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpBodySetUserData";
    if (args.length() != 2) return fail(cx, kManualFile, name, kInvalidCount);
    uint32_t id = 0;
    if (!handleOf(cx, args[0], Kind::Body, &id)) return fail(cx, kManualFile, name, "Error parsing arguments");
    if (!manual::setUserData(cx, id, args[1])) return false;
    args.rval().setUndefined();
    return true;
}

// The vertices of a polygon function (a flat array), freed when it goes.
struct Vertices {
    cpVect* v = nullptr;
    int count = 0;
    ~Vertices() { std::free(v); }
};

bool cpAreaForPolyNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpAreaForPoly";
    if (args.length() != 1) return fail(cx, kManualFile, name, kInvalidCount);
    Vertices verts;
    if (!jsval_to_array_of_cpvect(cx, args[0], &verts.v, &verts.count)) {
        return fail(cx, kManualFile, name, "Error parsing array");
    }
    // Unlike the moment and the centroid, an empty array is not refused here; the count of 0 is
    // passed on.
    args.rval().setNumber(cp6::areaForPoly(verts.count, verts.v));
    return true;
}

bool cpMomentForPolyNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpMomentForPoly";
    if (args.length() != 3) return fail(cx, kManualFile, name, kInvalidCount);
    double mass = 0;
    Vertices verts;
    cpVect offset = cpvzero;
    // Every argument is converted even after one has failed, and a single message covers them all.
    const bool okMass = JS::ToNumber(cx, args[0], &mass);
    const bool okVerts = jsval_to_array_of_cpvect(cx, args[1], &verts.v, &verts.count);
    const bool okOffset = jsval_to_CGPoint(cx, args[2], &offset);
    // Without a vertex there is no polygon to measure.
    if (!okMass || !okVerts || !okOffset || verts.count == 0) {
        return fail(cx, kManualFile, name, "Error parsing args");
    }
    args.rval().setNumber(cp6::momentForPoly(mass, verts.count, verts.v, offset));
    return true;
}

bool cpCentroidForPolyNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_cpCentroidForPoly";
    if (args.length() != 1) return fail(cx, kManualFile, name, kInvalidCount);
    Vertices verts;
    // The centroid is divided by a sum taken over the edges; with no vertices that sum is 0 and
    // the result would not be a number, so an empty array is refused.
    if (!jsval_to_array_of_cpvect(cx, args[0], &verts.v, &verts.count) || verts.count == 0) {
        return fail(cx, kManualFile, name, "Error parsing args");
    }
    args.rval().set(CGPoint_to_jsval(cx, cpCentroidForPoly(verts.count, verts.v)));
    return true;
}

// Recentring was never bound: the call fails without a message.
bool cpRecenterPolyNative(JSContext*, unsigned, JS::Value*) { return false; }

}  // namespace

// Scripts can list these functions but cannot overwrite or delete them.
#define ATTRS (JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)
// The number in each entry only sets the function's `length` property; the natives check their
// argument counts themselves. Template natives stand in parentheses because the comma between
// their arguments would otherwise split the macro's. JS_FS_END has to stay last, as the engine
// reads entries until it meets it.
const JSFunctionSpec kManualFunctions[] = {
    JS_FN("spaceAddCollisionHandler", cpSpaceAddCollisionHandlerNative, 8, ATTRS),
    JS_FN("spaceRemoveCollisionHandler", cpSpaceRemoveCollisionHandlerNative, 3, ATTRS),
    JS_FN("arbiterGetBodies", (cpArbiterPairNative<true, "JSB_cpArbiterGetBodies">), 1, ATTRS),
    JS_FN("arbiterGetShapes", (cpArbiterPairNative<false, "JSB_cpArbiterGetShapes">), 1, ATTRS),
    JS_FN("bodyGetUserData", cpBodyGetUserDataNative, 1, ATTRS),
    JS_FN("bodySetUserData", cpBodySetUserDataNative, 2, ATTRS),
    JS_FN("areaForPoly", cpAreaForPolyNative, 1, ATTRS),
    JS_FN("momentForPoly", cpMomentForPolyNative, 3, ATTRS),
    JS_FN("centroidForPoly", cpCentroidForPolyNative, 1, ATTRS),
    JS_FN("recenterPoly", cpRecenterPolyNative, 1, ATTRS),
    JS_FS_END,
};
#undef ATTRS

}  // namespace cpjs
