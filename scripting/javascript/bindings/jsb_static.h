#pragma once
// Static functions with one engine signature whose arguments are checked like a method's: a
// count outside the accepted ones is "wrong number of arguments" (as for every static function),
// while a failed conversion is the precondition failure "Error processing arguments" and an
// object argument without a live native of its class "Invalid Native Object" (both logged under
// the native's name). Trailing arguments may be missing and then take the defaults, as with
// jsb::Method: JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create, 29).
#include "scripting/javascript/bindings/jsb_frame.h"

namespace jsb {

template <Name N, auto F, auto... Defaults>
struct StaticChecked {
    using Arm = detail::StaticArm<F>;
    using Params = typename Arm::params;
    static constexpr unsigned most = Params::count;
    static constexpr unsigned length = most - sizeof...(Defaults);
    static bool native(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        if (!detail::count_within(argc, length, most)) {
            return detail::report_overload_miss(cx);
        }
        try {
            return detail::run<Arm, length, Defaults...>(cx, args, nullptr, N.text, false, Params{},
                                                         std::make_index_sequence<most>{}) ==
                   detail::Outcome::done;
        } catch (...) {
            return report_native_exception(cx, N.text);
        }
    }
    static constexpr const JSJitInfo* jit_info = nullptr;  // `this` is the class object
};

}  // namespace jsb
