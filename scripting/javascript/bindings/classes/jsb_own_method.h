#pragma once
// Methods an engine class inherits (the amplitude accessors of the wave effects, the grid actions'
// clone and getGrid) bound so that `this` must be of the class whose table lists them: a Liquid is
// not a Waves3D, although both have the accessors of one base. JSB_OWN(name) is JSB_METHOD(name)
// with the member taken as a member of `Self`.
#include "scripting/javascript/bindings/jsb_static.h"

namespace jsb {

// The member function M called on a D (a class derived from the one declaring M).
template <class D, auto M, class = decltype(M)>
struct Own;
template <class D, auto M, class R, class B, class... P>
    requires std::is_base_of_v<B, D>
struct Own<D, M, R (B::*)(P...)> {
    static R call(D* self, P... args) { return (self->*M)(std::forward<P>(args)...); }
};
template <class D, auto M, class R, class B, class... P>
    requires std::is_base_of_v<B, D>
struct Own<D, M, R (B::*)(P...) const> {
    static R call(D* self, P... args) { return (self->*M)(std::forward<P>(args)...); }
};

}  // namespace jsb

#define JSB_OWN(name) JSB_FN(#name, jsb::Method, JSB_PREFIX #name, &jsb::Own<Self, &Self::name>::call)
