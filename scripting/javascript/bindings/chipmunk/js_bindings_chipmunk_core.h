#pragma once
// The machinery of the physics bindings ("cp"): the handle table, the value conversions, the
// script classes' shared parts and the templates every generated member and free function is
// made of.
//
// Handles. Scripts never see an address: every chipmunk object that reaches them has a record in
// one table, under a small positive id (0 stands for no object). The record knows the object's
// kind and whether it is still alive; a number that names no live record of the kind a call needs
// is refused ("Error processing arguments" for the free functions, "Invalid Native Object" for a
// `this` or an object argument). Ids are never reused, so a stale one stays refused.
//
// Wrappers. A script object of a cp class holds its record's id in a reserved slot, and whether
// it owns the chipmunk object (its finalizer then frees it). Each record names at most one
// wrapper, the one object results give back while it lives; that reference is weak, except while
// a space holds the object (it is in the space, or it is the body of a shape or joint in the
// space): then it is traced, so an owned object in a space is never collected.
#include <chipmunk/chipmunk.h>
#include <jsapi.h>

#include <js/CallArgs.h>
#include <js/Conversions.h>

#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "extensions/physics_nodes/ChipmunkCompat.h"
#include "tessera/base/Object.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "scripting/javascript/bindings/jsb_precondition.h"

namespace cpjs {

// ---- the handle table --------------------------------------------------------------------------

enum class Kind : uint8_t { Space, Body, Shape, Constraint, Arbiter };

// The particular kind a member needs beyond the record's kind (a pin joint's accessors take a pin
// joint, not any constraint).
enum class Sub : uint8_t {
    Any,
    Circle,
    Segment,
    Poly,
    GrooveJoint,
    SimpleMotor,
    PivotJoint,
    PinJoint,
    SlideJoint,
    GearJoint,
    DampedRotarySpring,
    DampedSpring,
    RatchetJoint,
    RotaryLimitJoint,
};

struct Record {
    Kind kind = Kind::Body;
    void* ptr = nullptr;
    bool embedded = false;   // chipmunk's own (an arbiter, a space's static body): never freed here
    bool destroyed = false;  // `destroy` ran: only freeing is left
    bool orphan = false;     // its body was freed: nothing may use it any more
    int holds = 0;           // references from spaces; the wrapper is traced while > 0
    JS::Heap<JSObject*> wrapper;
    JS::Heap<JSObject*> userData;  // a body's user data: weak
    // Nodes that show the object (physics sprites of a body, debug nodes of a space), retained
    // so that they are told when it goes: they then let it go before it is freed.
    std::vector<tessera::Object*> users;
};

template <class T>
constexpr Kind kindOf();
template <>
constexpr Kind kindOf<cpSpace>() { return Kind::Space; }
template <>
constexpr Kind kindOf<cpBody>() { return Kind::Body; }
template <>
constexpr Kind kindOf<cpShape>() { return Kind::Shape; }
template <>
constexpr Kind kindOf<cpConstraint>() { return Kind::Constraint; }
template <>
constexpr Kind kindOf<cpArbiter>() { return Kind::Arbiter; }

// The live record of an id, or null.
Record* record(uint32_t id);
// The live record of an id that is usable as `kind` and `sub` (not destroyed, not orphaned).
Record* usable(uint32_t id, Kind kind, Sub sub = Sub::Any);
// The id of a chipmunk object, making a record for it when it has none (0 for null).
uint32_t idOf(void* ptr, Kind kind);
// The id of an object only when it has a record (0 otherwise).
uint32_t knownId(const void* ptr);
// A record for a new object; `embedded` ones are never freed by the table.
uint32_t adopt(void* ptr, Kind kind, bool embedded = false);
// Frees the object of a record (spaces are emptied first, the bodies' shapes and joints become
// unusable) and forgets the record. False, changing nothing, while a space holds it.
bool release(uint32_t id);
// A space's step; a space whose script object was collected during it is freed after it. While a
// space steps, freeing it is refused.
cp6::Status stepSpace(cpSpace* space, cpFloat dt);
// Forgets a record without freeing its object (arbiters after their callback).
void forget(uint32_t id);
// The record of an arbiter for one callback, and its end: the ids of ended arbiters are used
// again, so callbacks (one arbiter each) never run the ids past what a script number holds.
uint32_t adoptArbiter(void* arbiter);
void forgetArbiter(uint32_t id);
// `destroy`: what the object holds goes, the record stays for freeing only. Refused for an
// object in a space and for a locked space (a space is emptied first).
cp6::Status destroySpace(cpSpace* space);
cp6::Status destroyBody(cpBody* body);
cp6::Status destroyShape(cpShape* shape);
cp6::Status destroyConstraint(cpConstraint* constraint);
// `init` of a space: emptied, its handlers dropped, initialised again in place.
std::optional<cpSpace*> spaceInit(cpSpace* space);
// A physics sprite or debug node starts (or stops) showing the object of a record.
void addUser(uint32_t id, tessera::Object* node);
void removeUser(const void* ptr, tessera::Object* node);
// A space holds the object (or lets it go): counts on it and on the bodies it needs.
void hold(Kind kind, void* ptr);
void unhold(Kind kind, void* ptr);

// ---- script classes ----------------------------------------------------------------------------

// The classes of cp, in registration order.
enum class Class : uint8_t {
    Base,
    Constraint,
    GrooveJoint,
    SimpleMotor,
    PivotJoint,
    PinJoint,
    SlideJoint,
    GearJoint,
    DampedRotarySpring,
    DampedSpring,
    RatchetJoint,
    RotaryLimitJoint,
    Arbiter,
    Space,
    Body,
    Shape,
    CircleShape,
    SegmentShape,
    PolyShape,
    Count,
};

// The registered prototype of a class (null before registration).
JSObject* prototype(Class c);
const JSClass* jsClass(Class c);
// Whether an object is of one of the cp classes.
bool isWrapper(JSObject* object);
// The id in a wrapper's slot (0 for none).
uint32_t wrapperId(JSObject* object);
// Gives `object` the id, owning or not, and maps the record to it unless another live wrapper
// is mapped already.
void attach(JSContext* cx, JS::HandleObject object, uint32_t id, bool owns);
// A new object of a class with that class's prototype.
JSObject* newWrapper(JSContext* cx, Class c);
// The object result rule: the wrapper mapped to the id, else a new non-owning one of class `c`;
// null for id 0.
bool wrapperFor(JSContext* cx, uint32_t id, Class c, JS::MutableHandleValue out);

// ---- failures ----------------------------------------------------------------------------------

inline constexpr const char* kInvalidCount = "Invalid number of arguments";
inline constexpr const char* kErrorProcessing = "Error processing arguments";
inline constexpr const char* kInvalidNative = "Invalid Native Object";
inline constexpr const char* kClassesFile = "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_auto_classes";
inline constexpr const char* kFunctionsFile = "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_functions";
inline constexpr const char* kManualFile = "scripting/javascript/bindings/chipmunk/js_bindings_chipmunk_manual";

// The failure convention (two log lines, the message raised unless one is pending); false.
bool fail(JSContext* cx, const char* file, const char* function, const char* message);

// ---- value conversions -------------------------------------------------------------------------

bool jsval_to_CGPoint(JSContext* cx, JS::HandleValue value, cpVect* out);
JS::Value CGPoint_to_jsval(JSContext* cx, cpVect v);
bool jsval_to_cpBB(JSContext* cx, JS::HandleValue value, cpBB* out);
JS::Value cpBB_to_jsval(JSContext* cx, cpBB box);
// A flat array x0, y0, x1, y1, ... into a block from malloc (the caller frees it).
bool jsval_to_array_of_cpvect(JSContext* cx, JS::HandleValue value, cpVect** vertices, int* count);
// The host's int32 and uint32 conversions (NaN fails).
bool jsval_to_int(JSContext* cx, JS::HandleValue v, int* out);
bool jsval_to_uint(JSContext* cx, JS::HandleValue v, unsigned int* out);
// An int32 as an unsigned value: collision types and groups.
bool jsval_to_unsigned_int(JSContext* cx, JS::HandleValue value, unsigned int* out);
JS::Value unsigned_int_to_jsval(uint32_t value);
// A handle number naming a live object of the kind (0 only where `nullable`).
bool jsval_to_handle(JSContext* cx, JS::HandleValue value, Kind kind, Sub sub, bool nullable, uint32_t* id);
// A script object of a cp class whose record is usable as the kind: ok; null or undefined:
// "Error converting jsval to object" (failed); any other object: invalid.
enum class ObjArg : uint8_t { ok, failed, invalid };
ObjArg jsval_to_c_class(JSContext* cx, JS::HandleValue value, Kind kind, Sub sub, uint32_t* id);

// ---- the templates of members and free functions ----------------------------------------------

enum class Form : uint8_t { Object, Handle };

template <class F>
struct Fn;
template <class R, class... A>
struct Fn<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr unsigned arity = sizeof...(A);
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<T*> {
    using P = std::remove_const_t<T>;
    static constexpr bool value = std::is_same_v<P, cpSpace> || std::is_same_v<P, cpBody> ||
                                  std::is_same_v<P, cpShape> || std::is_same_v<P, cpConstraint> ||
                                  std::is_same_v<P, cpArbiter>;
};
// The chipmunk type a handle parameter points to.
template <class T>
using Pointee = std::remove_const_t<std::remove_pointer_t<T>>;

// The class an object result of a pointer type is wrapped in.
template <class T>
constexpr Class resultClass() {
    if constexpr (std::is_same_v<T, cpSpace>) return Class::Space;
    else if constexpr (std::is_same_v<T, cpBody>) return Class::Body;
    else if constexpr (std::is_same_v<T, cpShape>) return Class::Shape;
    else if constexpr (std::is_same_v<T, cpArbiter>) return Class::Arbiter;
    else return Class::Constraint;
}

// A new object a free function made: the script that holds its handle owns it.
template <class T>
struct Made {
    T* ptr;
};
template <auto F>
struct Maker;
template <class R, class... A, R* (*F)(A...)>
struct Maker<F> {
    static Made<R> call(A... a) { return {F(a...)}; }
};
template <class R, class... A, std::optional<R*> (*F)(A...)>
struct Maker<F> {
    static std::optional<Made<R>> call(A... a) {
        std::optional<R*> made = F(a...);
        if (!made) return std::nullopt;
        return Made<R>{*made};
    }
};
template <auto F>
constexpr auto made = &Maker<F>::call;

// Add and remove with the space's hold on the object (both forms).
std::optional<cpBody*> addBody(cpSpace* space, cpBody* body);
std::optional<cpShape*> addShape(cpSpace* space, cpShape* shape);
std::optional<cpShape*> addStaticShape(cpSpace* space, cpShape* shape);
std::optional<cpConstraint*> addConstraint(cpSpace* space, cpConstraint* constraint);
cp6::Status removeBody(cpSpace* space, cpBody* body);
cp6::Status removeShape(cpSpace* space, cpShape* shape);
cp6::Status removeStaticShape(cpSpace* space, cpShape* shape);
cp6::Status removeConstraint(cpSpace* space, cpConstraint* constraint);

// A shape result that is null, not 0, when there is none (the free function's point query).
struct ShapeOrNull {
    cpShape* shape;
};

// One argument: the outcome of converting it.
enum class Outcome : uint8_t { ok, failed, invalid };

template <class T, Form F, Sub S>
Outcome convert(JSContext* cx, JS::HandleValue v, T* out) {
    if constexpr (std::is_same_v<T, double>) {
        return JS::ToNumber(cx, v, out) ? Outcome::ok : Outcome::failed;
    } else if constexpr (std::is_same_v<T, cpVect>) {
        return jsval_to_CGPoint(cx, v, out) ? Outcome::ok : Outcome::failed;
    } else if constexpr (std::is_same_v<T, cpBB>) {
        return jsval_to_cpBB(cx, v, out) ? Outcome::ok : Outcome::failed;
    } else if constexpr (std::is_same_v<T, int>) {
        return jsval_to_int(cx, v, out) ? Outcome::ok : Outcome::failed;
    } else if constexpr (std::is_same_v<T, unsigned int>) {
        return jsval_to_uint(cx, v, out) ? Outcome::ok : Outcome::failed;
    } else if constexpr (std::is_same_v<T, uintptr_t>) {
        unsigned int u = 0;
        if (!jsval_to_unsigned_int(cx, v, &u)) return Outcome::failed;
        *out = u;
        return Outcome::ok;
    } else if constexpr (IsHandle<T>::value) {
        using P = Pointee<T>;
        uint32_t id = 0;
        if constexpr (F == Form::Handle) {
            if (!jsval_to_handle(cx, v, kindOf<P>(), S, false, &id)) return Outcome::failed;
        } else {
            ObjArg got = jsval_to_c_class(cx, v, kindOf<P>(), S, &id);
            if (got != ObjArg::ok) return got == ObjArg::failed ? Outcome::failed : Outcome::invalid;
        }
        *out = static_cast<T>(record(id)->ptr);
        return Outcome::ok;
    } else {
        // cp6::OrNull<P>: a handle that may be 0 (free functions only).
        using P = std::remove_pointer_t<decltype(out->ptr)>;
        uint32_t id = 0;
        if (!jsval_to_handle(cx, v, kindOf<P>(), Sub::Any, true, &id)) return Outcome::failed;
        out->ptr = id == 0 ? nullptr : static_cast<P*>(record(id)->ptr);
        return Outcome::ok;
    }
}

// A result into the return slot; false when it is a refusal (nothing was done).
template <Form F, class R>
bool result(JSContext* cx, R&& value, JS::MutableHandleValue out) {
    using T = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<T, cp6::Status>) {
        out.setUndefined();
        return value.ok;
    } else if constexpr (std::is_same_v<T, double>) {
        out.setNumber(value);
    } else if constexpr (std::is_same_v<T, cpVect>) {
        out.set(CGPoint_to_jsval(cx, value));
    } else if constexpr (std::is_same_v<T, cpBB>) {
        out.set(cpBB_to_jsval(cx, value));
    } else if constexpr (std::is_same_v<T, int>) {
        out.setInt32(value);
    } else if constexpr (std::is_same_v<T, cpBool>) {
        out.setInt32(static_cast<int>(value));
    } else if constexpr (std::is_same_v<T, unsigned int>) {
        out.set(unsigned_int_to_jsval(value));
    } else if constexpr (std::is_same_v<T, uintptr_t>) {
        out.set(unsigned_int_to_jsval(static_cast<uint32_t>(value)));
    } else if constexpr (requires { value.ptr; } && !requires { value.has_value(); }) {
        // Made<P>: a new record owned by the handle's holder.
        using P = std::remove_pointer_t<decltype(value.ptr)>;
        out.setInt32(static_cast<int32_t>(adopt(value.ptr, kindOf<P>())));
    } else if constexpr (std::is_same_v<T, ShapeOrNull>) {
        if (value.shape == nullptr) {
            out.setNull();
        } else {
            out.setInt32(static_cast<int32_t>(idOf(value.shape, Kind::Shape)));
        }
    } else if constexpr (IsHandle<T>::value) {
        using P = Pointee<T>;
        const uint32_t id = idOf(const_cast<P*>(value), kindOf<P>());
        if constexpr (F == Form::Handle) {
            out.setInt32(static_cast<int32_t>(id));
        } else {
            return wrapperFor(cx, id, resultClass<P>(), out);
        }
    } else {
        // std::optional<X>: empty is a refusal.
        if (!value.has_value()) return false;
        return result<F>(cx, *value, out);
    }
    return true;
}

namespace detail {

template <class R, Form F, class Call>
bool callAndStore(JSContext* cx, const JS::CallArgs& args, const char* file, const char* name, Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        args.rval().setUndefined();
        return true;
    } else {
        if (!result<F>(cx, call(), args.rval())) {
            return fail(cx, file, name, kErrorProcessing);
        }
        return true;
    }
}

// Converts the arguments from index `first` of the script's into `values`.
template <Form F, Sub S, class Tuple, size_t... I>
Outcome convertAll(JSContext* cx, const JS::CallArgs& args, unsigned first, Tuple& values,
                   std::index_sequence<I...>) {
    Outcome all = Outcome::ok;
    [[maybe_unused]] auto one = [&](auto& slot, unsigned index, Sub sub) {
        if (all == Outcome::invalid) return;
        using T = std::remove_reference_t<decltype(slot)>;
        Outcome got = sub == Sub::Any ? convert<T, F, Sub::Any>(cx, args[index], &slot)
                                      : convert<T, F, S>(cx, args[index], &slot);
        if (got == Outcome::invalid) {
            all = Outcome::invalid;
        } else if (got == Outcome::failed) {
            all = Outcome::failed;
        }
    };
    // The sub-kind applies to the first handle argument only (the joint or shape of the call).
    (one(std::get<I>(values), first + static_cast<unsigned>(I), I == 0 ? S : Sub::Any), ...);
    return all;
}

template <class Tuple>
struct Values;
template <class... A>
struct Values<std::tuple<A...>> {
    using type = std::tuple<std::remove_cvref_t<A>...>;
};

template <class... A>
struct Tail;
template <class H, class... A>
struct Tail<std::tuple<H, A...>> {
    using Head = H;
    using type = std::tuple<std::remove_cvref_t<A>...>;
};

}  // namespace detail

// The handle of `this` for a member of a class whose objects wrap a P (Sub: the member's class).
template <class P>
P* thisHandle(const JS::CallArgs& args, Sub sub) {
    if (!args.thisv().isObject()) return nullptr;
    JSObject* self = &args.thisv().toObject();
    if (!isWrapper(self)) return nullptr;
    Record* r = usable(wrapperId(self), kindOf<P>(), sub);
    return r != nullptr ? static_cast<P*>(r->ptr) : nullptr;
}

// A generated member of a cp class: exact count, `this`, the arguments, the chipmunk call.
template <jsb::Name N, auto Func, Sub S = Sub::Any>
bool member(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    using T = Fn<decltype(Func)>;
    using Split = detail::Tail<typename T::Args>;
    using Self = Pointee<typename Split::Head>;
    using Rest = typename Split::type;
    if (args.length() != T::arity - 1) {
        return fail(cx, kClassesFile, N.text, kInvalidCount);
    }
    Self* self = thisHandle<Self>(args, S);
    if (self == nullptr) {
        return fail(cx, kClassesFile, N.text, kInvalidNative);
    }
    Rest values{};
    Outcome got = detail::convertAll<Form::Object, Sub::Any>(cx, args, 0, values,
                                                             std::make_index_sequence<T::arity - 1>());
    if (got != Outcome::ok) {
        return fail(cx, kClassesFile, N.text, got == Outcome::invalid ? kInvalidNative : kErrorProcessing);
    }
    return detail::callAndStore<typename T::Result, Form::Object>(
        cx, args, kClassesFile, N.text,
        [&] { return std::apply([&](auto&... a) { return Func(self, a...); }, values); });
}

// A free function of cp: exact count, the arguments (handles as numbers), the chipmunk call.
template <jsb::Name N, auto Func, Sub S = Sub::Any>
bool function(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    using T = Fn<decltype(Func)>;
    using V = typename detail::Values<typename T::Args>::type;
    if (args.length() != T::arity) {
        return fail(cx, kFunctionsFile, N.text, kInvalidCount);
    }
    V values{};
    if (detail::convertAll<Form::Handle, S>(cx, args, 0, values, std::make_index_sequence<T::arity>()) !=
        Outcome::ok) {
        return fail(cx, kFunctionsFile, N.text, kErrorProcessing);
    }
    return detail::callAndStore<typename T::Result, Form::Handle>(
        cx, args, kFunctionsFile, N.text, [&] { return std::apply(Func, values); });
}

// The constructor of a class whose objects own what a chipmunk creator makes: exact count, the
// object made first, the arguments, the creator; the new object owns the result.
template <jsb::Name N, Class C, auto Func>
bool construct(JSContext* cx, unsigned argc, JS::Value* vp);

template <auto Func>
constexpr unsigned arity() {
    return Fn<decltype(Func)>::arity;
}

bool constructWith(JSContext* cx, const JS::CallArgs& args, Class c, const char* name, unsigned count,
                   JS::MutableHandleObject made);
void own(JSContext* cx, JS::HandleObject made, void* ptr, Kind kind, JS::MutableHandleValue rval);

template <jsb::Name N, Class C, auto Func>
bool construct(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    using T = Fn<decltype(Func)>;
    using V = typename detail::Values<typename T::Args>::type;
    JS::RootedObject made(cx);
    if (!constructWith(cx, args, C, N.text, T::arity, &made)) {
        return false;
    }
    V values{};
    Outcome got = detail::convertAll<Form::Object, Sub::Any>(cx, args, 0, values,
                                                             std::make_index_sequence<T::arity>());
    if (got != Outcome::ok) {
        return fail(cx, kClassesFile, N.text, got == Outcome::invalid ? kInvalidNative : kErrorProcessing);
    }
    auto* ptr = std::apply(Func, values);
    using P = Pointee<typename T::Result>;
    own(cx, made, ptr, kindOf<P>(), args.rval());
    return true;
}

// ---- registration ------------------------------------------------------------------------------

// The method tables of the generated classes and of cp.Base (defined with the classes).
const JSFunctionSpec* methodsOf(Class c);
JSNative constructorOf(Class c);
// Registers cp.Base and the eighteen classes on `ns` (the manual part adds its members to the
// tables it owns).
void registerClasses(JSContext* cx, JS::HandleObject ns);
// The generated free functions, then the scalar and vector ones.
extern const JSFunctionSpec kGeneratedFunctions[];
// The hand-written members and functions (js_bindings_chipmunk_manual.cpp).
extern const JSFunctionSpec kManualFunctions[];
// The collision handlers' records (js_bindings_chipmunk_manual.cpp): those of a space go with it;
// their functions are traced, the `this` objects weak; all go at the VM's end.
void dropCollisionHandlers(cpSpace* space);
void dropAllCollisionHandlers();
void traceCollisionHandlers(JSTracer* trc);
void sweepCollisionHandlers(JSTracer* trc);
// cc.PhysicsSprite and cc.PhysicsDebugNode (js_bindings_chipmunk_nodes.cpp).
void registerPhysicsNodes(JSContext* cx, JS::HandleObject global);
// Starts the table for a new VM (its tracing and teardown); once per VM.
void tableInit(JSContext* cx);

}  // namespace cpjs

// The registration callback of the launch: "cp" with its classes and functions, then the physics
// nodes' classes in "cc".
void register_chipmunk_bindings(JSContext* cx, JS::Handle<JSObject*> global);
