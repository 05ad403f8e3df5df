#pragma once
// The eighteen concrete eases share one script surface: clone, update and reverse on the
// prototype (each acting through the ease's own curve), "ctor", the constructor that ignores its
// arguments, and a static `create` of the given kind over the given engine arms. Everything else
// is inherited from their family's prototype (ActionEase, EaseRateAction, EaseElastic or
// EaseBounce).
//   JSB_EASE_LEAF(EaseIn, EaseRateAction, jsb::StaticChecked, &tessera::EaseIn::create);
#include "scripting/javascript/bindings/jsb_static.h"

#define JSB_EASE_LEAF(T, Parent, Kind, ...)                                                      \
    namespace {                                                                                  \
    namespace T##_tables {                                                                       \
    using Self = tessera::T;                                                                     \
    const JSFunctionSpec kMethods[] = {                                                          \
        JSB_FN("clone", jsb::Method, "js_tessera_" #T "_clone", &Self::clone),                   \
        JSB_FN("update", jsb::Method, "js_tessera_" #T "_update", &Self::update),                \
        JSB_FN("reverse", jsb::Method, "js_tessera_" #T "_reverse", &Self::reverse),             \
        JSB_CTOR(Self),                                                                          \
        JS_FS_END,                                                                               \
    };                                                                                           \
    const JSFunctionSpec kStatics[] = {                                                          \
        JSB_FN("create", Kind, "js_tessera_" #T "_create", __VA_ARGS__),                         \
        JS_FS_END,                                                                               \
    };                                                                                           \
    }                                                                                            \
    }                                                                                            \
    JSB_CLASS(tessera::T, T,                                                                     \
              {                                                                                  \
                  .name = #T,                                                                    \
                  .parent = jsb::type<tessera::Parent>,                                          \
                  .constructor = jsb::plain<tessera::T>,                                   \
                  .methods = T##_tables::kMethods,                                               \
                  .statics = T##_tables::kStatics,                                               \
              })
