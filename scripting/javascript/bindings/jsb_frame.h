#pragma once
// The binding frame: every engine class that scripts use directly is bound through these
// templates, so the checks, messages, log lines and registration steps exist once.
//
// How to bind a class (classes/jsb_tessera_Node.cpp is a full one). The tables in classes/ are
// written by hand against this header; nothing generates them.
//
//   1. One file per class in classes/, named jsb_<module>_<Class>.cpp, including this header and
//      the engine headers of every type its methods take or return (object arguments are checked
//      with dynamic_cast, so those classes must be complete).
//   2. The method table: a JSFunctionSpec array ending in JS_FS_END, one entry per script method,
//      in the table order the class's description gives:
//        JSB_METHOD(getTag)                    script name = engine name, one signature; the
//                                              native is named JSB_PREFIX "getTag"
//        JSB_FN("getId", jsb::Method, JSB_PREFIX "getID", &Self::getID)
//                                              script and engine names differ
//        JSB_FN("removeChild", jsb::Method, JSB_PREFIX "removeChild", &Self::removeChild, true)
//                                              trailing values are the defaults of optional
//                                              trailing arguments (counts 1 or 2 here)
//        JSB_FN("addChild", jsb::Overloaded, JSB_PREFIX "addChild",
//               jsb::pick<void(tessera::Node*)>(&Self::addChild),
//               jsb::pick<void(tessera::Node*, int)>(&Self::addChild))
//                                              overload arms, tried in order by argument count
//        JSB_CTOR(Self)                        the "ctor" method, last entry
//      An arm is a member function pointer or, where the class has a quirk, a captureless lambda
//      whose first parameter is the native (`[](tessera::Set* set) { ... }`); parameters and
//      results convert through jsb::Conv<T> by their C++ type. Static functions go in a second
//      table through jsb::Static (arms without a native parameter); the declared length of every
//      entry is computed from its arms. Accessor properties go in a JSPropertySpec table ending
//      in JS_PS_END: JSB_PROP(level, getLevel, setLevel) or JSB_PROP_GET(level, getLevel) (the
//      accessors are single-signature methods of Self, natives JSB_PREFIX "getLevel"...).
//   3. The class record, one declaration that also instantiates the type id and the proxy
//      functions of the engine type:
//        JSB_CLASS(tessera::NodeRGBA, NodeRGBA, {
//            .name = "NodeRGBA",                      // the script class name
//            .parent = jsb::type<tessera::Node>,      // nearest bound engine base; omit for none
//            .constructor = jsb::strict<Self>,        // or jsb::plain<Self> (arguments
//                                                     // ignored), jsb::placeholder (the default)
//            .initialised = &kReady,                  // optional: what objects made by `new`
//                                                     // must have before the methods use them
//            .methods = kMethods,                     // and .statics, .properties: omit if none
//        });
//      The second argument names the record, jsb_<Id>_record (the engine class's own name).
//   4. One line in the ordered list of the registration function that registers the class
//      (classes/jsb_tessera_classes.cpp for "cc"): X(NodeRGBA), after the line of its parent.
//      register_classes walks the list in order; a class whose parent was not registered before
//      it is refused with a log line, and the walk goes on.
//
// Natives no table describes (hand-written globals and classes) are functions of the call's
// arguments entered through jsb::native<F> (jsb_native.h); every conversion is a jsb::Conv<T>
// trait (jsb_conv.h), which a parameter or result type picks.
//
// What a native does (the order matters to scripts): the `this` object's native is looked up and
// checked for class ("Invalid Native Object"); the argument count is checked ("wrong number of
// arguments: %d, was expecting %d" with the smallest accepted count, or "wrong number of
// arguments" for overloads and static functions); every argument is converted, then one check
// ("Error processing arguments"), except that an object argument without a live native of the
// right class fails at once ("Invalid Native Object"); the engine is called and the result
// converted, engine objects through js_get_or_create_proxy of the declared type. An object made by
// a script (`new`, "ctor") whose class declares a precondition is refused as `this` (in the
// class's words) and as an argument ("Invalid Native Object") until it holds. The two
// precondition failures are logged (JSB_PRECONDITION3); count errors are not.
#include <jsapi.h>

#include <js/CallArgs.h>
#include <js/Conversions.h>
#include <js/experimental/JitInfo.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/jsb_conv.h"
#include "scripting/javascript/bindings/js_proxy.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "scripting/javascript/bindings/jsb_precondition.h"
#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Object.h"

// The attributes of every bound method and static function.
#define JSB_FN_ATTRS (JSPROP_ENUMERATE | JSPROP_PERMANENT)

// One table entry: script name, kind (jsb::Method, jsb::Overloaded, jsb::Static), native name,
// then the kind's arguments (arms, and for jsb::Method the defaults).
#define JSB_FN(script, Kind, ...)                                                            \
    JS_FNINFO(script, (Kind<__VA_ARGS__>::native), (Kind<__VA_ARGS__>::jit_info),            \
              (Kind<__VA_ARGS__>::length), JSB_FN_ATTRS)
// The common entry: a method of `Self` bound under its own name, native JSB_PREFIX "name".
#define JSB_METHOD(name) JSB_FN(#name, jsb::Method, JSB_PREFIX #name, &Self::name)
// The "ctor" method of a class whose engine type is T.
#define JSB_CTOR(T) JS_FN("ctor", (jsb::ctor<T>), 0, JSB_FN_ATTRS)
// The attributes of every accessor property.
#define JSB_PROP_ATTRS (JSPROP_ENUMERATE | JSPROP_PERMANENT)
// An accessor property over a getter and a setter of `Self`, natives JSB_PREFIX "getter"...
#define JSB_PROP(script, getter, setter)                                         \
    JS_PSGS(#script, (jsb::Method<JSB_PREFIX #getter, &Self::getter>::native),   \
            (jsb::Method<JSB_PREFIX #setter, &Self::setter>::native), JSB_PROP_ATTRS)
// A read-only accessor property over a getter of `Self`.
#define JSB_PROP_GET(script, getter) \
    JS_PSG(#script, (jsb::Method<JSB_PREFIX #getter, &Self::getter>::native), JSB_PROP_ATTRS)

// The placeholder constructor shared by the classes scripts may not construct: it raises the
// catchable error "<Class> cannot be constructed" and creates nothing.
bool jsb_empty_constructor(JSContext* cx, unsigned argc, JS::Value* vp);

namespace jsb {

inline constexpr const char* kInvalidNative = "Invalid Native Object";
inline constexpr const char* kErrorProcessing = "Error processing arguments";

// Picks one overload of a member function: jsb::pick<void(tessera::Node*, int)>(&Node::addChild).
template <class Signature, class C>
constexpr auto pick(Signature C::*member) {
    return member;
}
// The same for static functions: jsb::pick<Node*(int)>(&Node::create).
template <class Signature>
constexpr auto pick(Signature* function) {
    return function;
}

// ---- the machinery behind the table entries ---------------------------------------------------

namespace detail {

template <class T>
using Bare = std::remove_cvref_t<T>;

template <class T, class = void>
struct StorageOf {
    using type = Bare<T>;
};
template <class T>
struct StorageOf<T, std::void_t<typename Conv<Bare<T>>::storage>> {
    using type = typename Conv<Bare<T>>::storage;
};
template <class T>
using Storage = typename StorageOf<T>::type;

template <class P, class S>
decltype(auto) pass(S& stored) {
    if constexpr (requires { Conv<Bare<P>>::pass(stored); }) {
        return Conv<Bare<P>>::pass(stored);
    } else {
        return static_cast<S&>(stored);
    }
}

template <class P>
Arg read(JSContext* cx, JS::HandleValue value, Storage<P>* out) {
    using Trait = Conv<Bare<P>>;
    if constexpr (std::is_same_v<decltype(Trait::from(cx, value, out)), Arg>) {
        return Trait::from(cx, value, out);
    } else {
        return Trait::from(cx, value, out) ? Arg::ok : Arg::failed;
    }
}

template <class... P>
struct Pack {
    static constexpr unsigned count = sizeof...(P);
};

template <class F>
struct Signature;
template <class R, class C, class... P>
struct Signature<R (C::*)(P...)> {
    static constexpr bool member = true;
    using result = R;
    using self = C;
    using params = Pack<P...>;
};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) const> : Signature<R (C::*)(P...)> {};
template <class R, class... P>
struct Signature<R (*)(P...)> {
    static constexpr bool member = false;
    using result = R;
    using params = Pack<P...>;
};
// Captureless lambdas, through their function pointer.
template <class L>
struct Signature : Signature<decltype(+std::declval<L>())> {};

template <class First, class... Rest>
struct SplitFirst {
    using first = First;
    using rest = Pack<Rest...>;
};
template <class... P>
SplitFirst<P...> split(Pack<P...>);

// An arm of a method: the native's class, the script arguments and the call.
template <auto F, bool Member = Signature<Bare<decltype(F)>>::member>
struct MethodArm {
    using S = Signature<Bare<decltype(F)>>;
    using self = typename S::self;
    using params = typename S::params;
    using result = typename S::result;
    template <class... A>
    static decltype(auto) invoke(self* native, A&&... args) {
        return (native->*F)(std::forward<A>(args)...);
    }
};
template <auto F>
struct MethodArm<F, false> {
    using S = Signature<Bare<decltype(F)>>;
    using Split = decltype(split(std::declval<typename S::params>()));
    using self = std::remove_pointer_t<typename Split::first>;
    using params = typename Split::rest;
    using result = typename S::result;
    template <class... A>
    static decltype(auto) invoke(self* native, A&&... args) {
        return F(native, std::forward<A>(args)...);
    }
};

// An arm of a static function: no native.
template <auto F>
struct StaticArm {
    using S = Signature<Bare<decltype(F)>>;
    using self = void;
    using params = typename S::params;
    using result = typename S::result;
    template <class... A>
    static decltype(auto) invoke(void*, A&&... args) {
        return F(std::forward<A>(args)...);
    }
};

template <size_t J, auto V, auto... Rest>
constexpr auto nth() {
    if constexpr (J == 0) {
        return V;
    } else {
        return nth<J - 1, Rest...>();
    }
}

enum class Outcome : uint8_t { done, miss, failed };

// The JIT's direct entry of a method: called from compiled script on an object of a frame class
// with the object's record (its slot, null when unpaired) in place of a `this` lookup; the entry
// then does what the method's native does. It may run any script (conversions), so it is fallible
// and aliases everything.
template <JSJitMethodOp Op>
inline constexpr JSJitInfo method_info = {
    {.method = Op},
    {.protoID = 0},
    {.depth = 0},
    JSJitInfo::Method,
    JSJitInfo::AliasEverything,
    JSVAL_TYPE_UNKNOWN,
    false,  // isInfallible
    false,  // isMovable
    false,  // isEliminatable
    false,  // isAlwaysInSlot
    false,  // isLazilyCachedInSlot
    false,  // isTypedMethod
    0,      // slotIndex
};

// Non-template halves of the checks and reports.
js_proxy* computed_this_proxy(JSContext* cx, const JS::CallArgs& args);
// The record of the call's `this`: inline for the usual object `this`, else computed first.
inline js_proxy* this_proxy(JSContext* cx, const JS::CallArgs& args) {
    if (args.thisv().isObject()) {
        return js_proxy_for_jsobject(&args.thisv().toObject());
    }
    return computed_this_proxy(cx, args);
}
bool report_count_error(JSContext* cx, unsigned argc, unsigned expected);
inline bool count_within(unsigned argc, unsigned least, unsigned most) {
    return argc >= least && argc <= most;
}
bool report_overload_miss(JSContext* cx);
// The refusal of a `this` that has not met its class's precondition, in the class's words.
bool report_unready(JSContext* cx, const js_proxy* proxy, const char* name);

// Converts the arguments of one arm, calls the engine and stores the result. Arguments from
// `First` on may be missing; they then take the defaults D. In a single-signature native a failed
// conversion is "Error processing arguments"; in an overload it abandons the arm (miss).
template <class Arm, unsigned First, auto... D, class Args, class... P, size_t... I>
Outcome run(JSContext* cx, const Args& args, typename Arm::self* native, const char* name,
            bool overload, Pack<P...>, std::index_sequence<I...>) {
    std::tuple<Storage<P>...> stored{};
    Arg status = Arg::ok;
    auto step = [&](auto index, auto* slot) {
        constexpr size_t i = decltype(index)::value;
        using Param = std::tuple_element_t<i, std::tuple<P...>>;
        if (status == Arg::invalid_native || (overload && status == Arg::failed)) {
            return;
        }
        if constexpr (i + 1 > First) {
            if (i >= args.length()) {
                *slot = nth<i - First, D...>();
                return;
            }
        }
        Arg one = read<Param>(cx, args[i], slot);
        if (one > status) {
            status = one;
        }
    };
    (step(std::integral_constant<size_t, I>{}, &std::get<I>(stored)), ...);
    (void)step;  // no arguments: never called
    if (status == Arg::invalid_native) {
        jsb_report_failure(cx, __FILE__, __LINE__, name, kInvalidNative);
        return Outcome::failed;
    }
    if (status == Arg::failed) {
        if (overload) {
            return Outcome::miss;
        }
        jsb_report_failure(cx, __FILE__, __LINE__, name, kErrorProcessing);
        return Outcome::failed;
    }
    using R = typename Arm::result;
    if constexpr (std::is_void_v<R>) {
        Arm::invoke(native, pass<P>(std::get<I>(stored))...);
        args.rval().setUndefined();
    } else {
        decltype(auto) result = Arm::invoke(native, pass<P>(std::get<I>(stored))...);
        if (!Conv<Bare<R>>::to(cx, result, args.rval())) {
            return Outcome::failed;
        }
    }
    return Outcome::done;
}

// `checked` is the native of `this` as the first arm's class, already checked (null for static
// functions): an arm of that class or of one of its bases uses it as it is.
template <class Arm, class Args, class Checked>
Outcome try_arm(JSContext* cx, const Args& args, js_proxy* proxy, Checked* checked,
                const char* name) {
    using Params = typename Arm::params;
    using Self = typename Arm::self;
    if (args.length() != Params::count) {
        return Outcome::miss;
    }
    Self* native = nullptr;
    if constexpr (std::is_void_v<Self>) {
    } else if constexpr (std::is_base_of_v<Self, Checked>) {
        native = checked;
    } else {
        native = js_proxy_native_as<Self>(proxy);
        if (native == nullptr) {
            jsb_report_failure(cx, __FILE__, __LINE__, name, kInvalidNative);
            return Outcome::failed;
        }
    }
    return run<Arm, Params::count>(cx, args, native, name, true, Params{},
                                   std::make_index_sequence<Params::count>{});
}

template <class... Arms, class Args, class Checked>
bool run_overloads(JSContext* cx, const Args& args, js_proxy* proxy, Checked* checked,
                   const char* name) {
    Outcome outcome = Outcome::miss;
    ((outcome == Outcome::miss ? (outcome = try_arm<Arms>(cx, args, proxy, checked, name))
                               : outcome),
     ...);
    if (outcome == Outcome::miss) {
        return report_overload_miss(cx);
    }
    if (outcome == Outcome::done && JS_IsExceptionPending(cx)) {
        // An earlier arm's conversion raised before that arm missed; this call succeeded.
        JS_ClearPendingException(cx);
    }
    return outcome == Outcome::done;
}

template <unsigned... Counts>
constexpr unsigned smallest() {
    unsigned m = ~0u;
    ((m = Counts < m ? Counts : m), ...);
    return m;
}

}  // namespace detail

#define JSB_PRECONDITION_THIS(native, cx, name) \
    JSB_PRECONDITION3((native) != nullptr, cx, false, name, ::jsb::kInvalidNative)

namespace detail {

// The two ways into a method of kind K (its `call` of the arguments and the `this` record): the
// script engine's native, and the JIT's direct entry.
template <class K>
struct Entries {
    static bool native(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        try {
            return K::call(cx, args, this_proxy(cx, args));
        } catch (...) {
            return report_native_exception(cx, K::name);
        }
    }
    static bool jit(JSContext* cx, JS::HandleObject, void* record,
                    const JSJitMethodCallArgs& args) {
        try {
            return K::call(cx, args, static_cast<js_proxy*>(record));
        } catch (...) {
            return report_native_exception(cx, K::name);
        }
    }
    static constexpr const JSJitInfo* jit_info = &method_info<&Entries::jit>;
};

}  // namespace detail

// A method with one engine signature. `Defaults` give the values of optional trailing arguments:
// the method accepts every count from (all - defaults) to all; other counts are the count error
// with the smallest count.
template <Name N, auto F, auto... Defaults>
struct Method : detail::Entries<Method<N, F, Defaults...>> {
    static constexpr const char* name = N.text;
    using Arm = detail::MethodArm<F>;
    using Params = typename Arm::params;
    static constexpr unsigned most = Params::count;
    static constexpr unsigned length = most - sizeof...(Defaults);
    template <class Args>
    static bool call(JSContext* cx, const Args& args, js_proxy* proxy) {
        auto* self = js_proxy_native_as<typename Arm::self>(proxy);
        JSB_PRECONDITION_THIS(self, cx, N.text);
        if (!js_proxy_usable(proxy, N.text)) {
            return detail::report_unready(cx, proxy, N.text);
        }
        const unsigned argc = args.length();
        if (!detail::count_within(argc, length, most)) {
            return detail::report_count_error(cx, argc, length);
        }
        return detail::run<Arm, length, Defaults...>(cx, args, self, N.text, false, Params{},
                                                     std::make_index_sequence<most>{}) ==
               detail::Outcome::done;
    }
};

// A method over several engine signatures (overloads, const and non-const forms, merged
// operations): the arm whose count matches and whose arguments convert is called; otherwise
// "wrong number of arguments". The first arm's class is the class `this` must have.
template <Name N, auto... Arms>
struct Overloaded : detail::Entries<Overloaded<N, Arms...>> {
    static constexpr const char* name = N.text;
    static constexpr unsigned length =
        detail::smallest<detail::MethodArm<Arms>::params::count...>();
    template <class Args>
    static bool call(JSContext* cx, const Args& args, js_proxy* proxy) {
        using First = detail::MethodArm<detail::nth<0, Arms...>()>;
        auto* self = js_proxy_native_as<typename First::self>(proxy);
        JSB_PRECONDITION_THIS(self, cx, N.text);
        if (!js_proxy_usable(proxy, N.text)) {
            return detail::report_unready(cx, proxy, N.text);
        }
        return detail::run_overloads<detail::MethodArm<Arms>...>(cx, args, proxy, self, N.text);
    }
};

// A static function on the class object: its arms by count, any count mismatch is "wrong number
// of arguments".
template <Name N, auto... Arms>
struct Static {
    static constexpr unsigned length =
        detail::smallest<detail::StaticArm<Arms>::params::count...>();
    static bool native(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        try {
            return detail::run_overloads<detail::StaticArm<Arms>...>(
                cx, args, nullptr, static_cast<void*>(nullptr), N.text);
        } catch (...) {
            return report_native_exception(cx, N.text);
        }
    }
    static constexpr const JSJitInfo* jit_info = nullptr;  // `this` is the class object
};

// ---- construction and registration ------------------------------------------------------------

namespace detail {

// Pairs a new native with a new script object of its registered class and returns it as the
// call's result (the native is already autoreleased).
bool construct(JSContext* cx, JS::CallArgs& args, void* native, tessera::Object* engine,
               uint32_t type_id);
// Pairs a new native with the call's `this` object.
bool bind_this(JSContext* cx, JS::CallArgs& args, void* native, tessera::Object* engine,
               uint32_t type_id);
}  // namespace detail

// The namespace object `name` of the global ("cc"): the existing value as an object, or a new
// plain object set there. Null (an exception may be pending) when neither works.
JSObject* namespace_object(JSContext* cx, JS::HandleObject global, const char* name);

// The strict constructor: no argument (else the count error expecting 0), a new engine object
// of T made by its plain constructor, autoreleased, paired with a new script object.
template <class T>
struct Constructor {
    static bool native(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        if (argc != 0) {
            return detail::report_count_error(cx, argc, 0);
        }
        try {
            T* object = tessera::newAutoreleased<T>();
            return detail::construct(cx, args, object, object, TypeTest<T>::s_id());
        } catch (...) {
            return report_native_exception(cx, "constructor");
        }
    }
};

// The "ctor" method: binds a new engine object of T to `this` (a script subclass's object).
template <class T>
bool ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    try {
        T* object = tessera::newAutoreleased<T>();
        return detail::bind_this(cx, args, object, object, TypeTest<T>::s_id());
    } catch (...) {
        return report_native_exception(cx, "ctor");
    }
}

// The script prototype registered for T (null before its registration).
template <class T>
JSObject* prototype() {
    js_type_class* type = js_find_type_class(TypeTest<T>::s_id());
    return type ? type->prototype.get() : nullptr;
}

}  // namespace jsb

// The plain constructor: arguments ignored, otherwise the strict constructor's work.
template <class T>
bool js_placeholder_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    try {
        T* object = tessera::newAutoreleased<T>();
        return jsb::detail::construct(cx, args, object, object, TypeTest<T>::s_id());
    } catch (...) {
        return jsb::report_native_exception(cx, "constructor");
    }
}

// ---- class records -----------------------------------------------------------------------------

namespace jsb {

// An engine type as a class record names it: its type id and, for log lines, its C++ type.
struct TypeRef {
    uint32_t (*id)() = nullptr;
    const std::type_info* info = nullptr;
};
template <class T>
inline constexpr TypeRef type{&TypeTest<T>::s_id, &typeid(T)};

// The three constructor kinds.
template <class T>
inline constexpr JSNative strict = &Constructor<T>::native;  // no argument, a new T
template <class T>
inline constexpr JSNative plain = &js_placeholder_constructor<T>;  // arguments ignored
inline constexpr JSNative placeholder = &jsb_empty_constructor;  // "<Class> cannot be constructed"

// What a class file states of its class (JSB_CLASS adds the engine type).
struct ClassSpec {
    const char* name = nullptr;  // the script class name
    TypeRef parent{};            // the nearest bound engine base class; none by default
    JSNative constructor = placeholder;
    // What objects made by `new` or "ctor" must have before the methods use them (js_proxy.h);
    // none by default, a subclass without its own keeps its parent's.
    const js_precondition* initialised = nullptr;
    const JSFunctionSpec* methods = nullptr;     // on the prototype, "ctor" last
    const JSFunctionSpec* statics = nullptr;     // on the class object
    const JSPropertySpec* properties = nullptr;  // accessors on the prototype
};

// One bound class, constant: its script class (reserved slot 0 for the object's proxy record,
// slots 1 and 2 for the callbacks of menu items, default hooks; a class whose methods the JIT may
// call directly), engine type, parent, constructor and tables.
struct ClassRecord {
    JSClass script_class;
    TypeRef type;
    TypeRef parent;
    JSNative constructor;
    const js_precondition* initialised;
    const JSFunctionSpec* methods;
    const JSFunctionSpec* statics;
    const JSPropertySpec* properties;
};

template <class T>
constexpr ClassRecord record(const ClassSpec& spec) {
    return ClassRecord{
        {spec.name, JSCLASS_HAS_RESERVED_SLOTS(3) | kJsbProxySlotFlag | JSCLASS_IS_DOMJSCLASS,
         nullptr, nullptr, nullptr, nullptr},
        type<T>,      spec.parent,  spec.constructor, spec.initialised,
        spec.methods, spec.statics, spec.properties,
    };
}

// Registers the classes of `list` on `ns` in list order. Each: JS_InitClass with its parent's
// prototype, its tables and its constructor; the class property made enumerable and read-only;
// its type-registry record. A class whose parent is not registered yet is refused with a log line
// naming both; a step that fails leaves its class out. The walk goes on either way.
void register_classes(JSContext* cx, JS::HandleObject ns, std::span<const ClassRecord* const> list);

}  // namespace jsb

// A binding file keeps its tables (each names them alike: Self, kMethods, kStatics, ...) in
// `namespace { namespace JSB_FILE { ... } }`, and JSB_CLASS reads its ClassSpec there. The build
// compiles several binding files as one unit and names each file's namespace apart by defining
// JSB_FILE before it; a file compiled alone has the one name below.
#ifndef JSB_FILE
#define JSB_FILE jsb_file
#endif

// Declares the class record jsb_<id>_record of engine type T (a ClassSpec follows, read in the
// file's namespace) and instantiates T's type id and proxy functions here, once.
#define JSB_CLASS(T, id, ...)                                                  \
    template struct TypeTest<T>;                                               \
    template js_proxy* js_get_or_create_proxy<T>(JSContext*, T*);              \
    template js_type_class* js_get_type_from_native<T>(T*);                    \
    namespace {                                                                \
    namespace JSB_FILE {                                                       \
    constexpr ::jsb::ClassSpec jsb_##id##_spec = __VA_ARGS__;                  \
    }                                                                          \
    }                                                                          \
    extern const ::jsb::ClassRecord jsb_##id##_record;                         \
    constinit const ::jsb::ClassRecord jsb_##id##_record = ::jsb::record<T>(JSB_FILE::jsb_##id##_spec)

// An ordered list of class records: `list` is a macro X(id) X(id)... naming the records; the
// array `name` holds them in that order.
#define JSB_CLASS_LIST(name, list)                                               \
    list(JSB_DETAIL_DECLARE_RECORD) constexpr const ::jsb::ClassRecord* name[] = {list(JSB_DETAIL_RECORD_ADDRESS)}
#define JSB_DETAIL_DECLARE_RECORD(id) extern const ::jsb::ClassRecord jsb_##id##_record;
#define JSB_DETAIL_RECORD_ADDRESS(id) &jsb_##id##_record,
