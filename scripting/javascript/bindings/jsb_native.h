#pragma once
// The one way from a script call into native code. Every native of the system is entered by the
// frame: bound classes' natives by the table templates of jsb_frame.h, and the natives no table
// describes (the host's globals, the network classes, the local store, test globals) as plain
// functions of the call's arguments through jsb::native<F>. Light on purpose: code outside the
// bindings (the JS test host) includes it without the frame's templates.
#include <js/CallArgs.h>
#include <js/RootingAPI.h>
#include <jsapi.h>

#include <cstddef>

namespace jsb {

// A native's name (or a message) as a template argument.
template <size_t N>
struct Name {
    char text[N]{};
    constexpr Name(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) {
            text[i] = s[i];
        }
    }
};

// A hand-written native: the call's arguments in, the success flag out (the result in
// args.rval()).
using HandNative = bool (*)(JSContext* cx, const JS::CallArgs& args);

// Called inside a catch block: reports the C++ exception being handled as a script error of the
// native `name` (logged like a precondition failure) and returns false. No exception of ours may
// unwind through the script engine.
bool report_native_exception(JSContext* cx, const char* name);

// The script engine's entry for F.
template <HandNative F>
bool native(JSContext* cx, unsigned argc, JS::Value* vp) {
    try {
        return F(cx, JS::CallArgsFromVp(argc, vp));
    } catch (...) {
        return report_native_exception(cx, "native");
    }
}

// F behind a count check: any other count than Count raises Message (not logged) and fails.
template <unsigned Count, Name Message, HandNative F>
bool exactly(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() != Count) {
        JS_ReportErrorUTF8(cx, "%s", Message.text);
        return false;
    }
    return F(cx, args);
}

// A hand-written method of a class that keeps its natives its own way: This::find(cx, self)
// gives the native of `this` (null when there is none; `self` is null when `this` is no object),
// and This::refuse(cx, N) reports that failure in the class's own words. F then gets the native
// and the `this` object.
template <class This, Name N, auto F>
bool method(JSContext* cx, const JS::CallArgs& args) {
    JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    auto* found = This::find(cx, self);
    if (found == nullptr) {
        This::refuse(cx, N.text);
        return false;
    }
    return F(cx, args, found, self);
}

}  // namespace jsb
