#pragma once
// What the grid effects' tables share: the grid-size arguments of the two kinds of grid, checked
// before the engine sees them, and the wrappers of inherited members (jsb_own_method.h).
#include "scripting/javascript/bindings/classes/jsb_own_method.h"
#include "tessera/actions/grid/GridAction.h"
#include "tessera/effects/GridBase.h"
#include "tessera/scene/Node.h"

namespace jsb {
using VertexGridSize = GridSize<GridKind::vertices>;
using TileGridSize = GridSize<GridKind::tiles>;
}  // namespace jsb

namespace jsb {

// The shuffle of ShuffleTiles and TurnOffTiles from a script: the first argument (the tile array of
// the engine's form) is not converted; the engine shuffles an array of its own that holds the
// indices 0 .. count - 1, which is then dropped, so only the random generator sees the call. A
// count above the action's tile count is refused before anything is allocated.
template <class T>
Checked<void> shuffle_tiles(T* self, AnyValue, unsigned count, const char* native) {
    const tessera::Size& size = self->getGridSize();
    const double tiles = size.width >= 1 && size.height >= 1
                             ? static_cast<double>(static_cast<long long>(size.width)) *
                                   static_cast<double>(static_cast<long long>(size.height))
                             : 0.0;
    if (static_cast<double>(count) > tiles) {
        return refuse(native);
    }
    std::vector<unsigned> order(count);
    for (unsigned i = 0; i < count; ++i) {
        order[i] = i;
    }
    T::shuffle(order.data(), count);
    return {};
}

}  // namespace jsb

// The effects of (duration, grid size, count, amplitude) share one script surface: the amplitude
// and its rate, initWithDuration and create of those four, clone, update and "ctor", with the
// constructor that ignores its arguments. SizeArg is the grid-size argument of their kind.
//   JSB_WAVE_EFFECT(Waves3D, Grid3DAction, jsb::VertexGridSize);
#define JSB_WAVE_EFFECT(T, Parent, SizeArg)                                                                  \
    namespace {                                                                                              \
    namespace T##_tables {                                                                                   \
        using Self = tessera::T;                                                                             \
        const JSFunctionSpec kMethods[] = {                                                                  \
            JSB_FN("setAmplitudeRate", jsb::Method, "js_tessera_" #T "_setAmplitudeRate",                    \
                   &jsb::Own<Self, &Self::setAmplitudeRate>::call),                                          \
            JSB_FN("initWithDuration", jsb::Method, "js_tessera_" #T "_initWithDuration",                    \
                   [](Self* self, float duration, SizeArg gridSize, unsigned count, float amplitude) {       \
                       return self->initWithDuration(duration, gridSize.size, count, amplitude);             \
                   }),                                                                                       \
            JSB_FN("clone", jsb::Method, "js_tessera_" #T "_clone", &jsb::Own<Self, &Self::clone>::call),    \
            JSB_FN("update", jsb::Method, "js_tessera_" #T "_update", &jsb::Own<Self, &Self::update>::call), \
            JSB_FN("getAmplitudeRate", jsb::Method, "js_tessera_" #T "_getAmplitudeRate",                    \
                   &jsb::Own<Self, &Self::getAmplitudeRate>::call),                                          \
            JSB_FN("setAmplitude", jsb::Method, "js_tessera_" #T "_setAmplitude",                            \
                   &jsb::Own<Self, &Self::setAmplitude>::call),                                              \
            JSB_FN("getAmplitude", jsb::Method, "js_tessera_" #T "_getAmplitude",                            \
                   &jsb::Own<Self, &Self::getAmplitude>::call),                                              \
            JSB_CTOR(Self),                                                                                  \
            JS_FS_END,                                                                                       \
        };                                                                                                   \
        const JSFunctionSpec kStatics[] = {                                                                  \
            JSB_FN("create", jsb::StaticChecked, "js_tessera_" #T "_create",                                 \
                   [](float duration, SizeArg gridSize, unsigned count, float amplitude) {                   \
                       return Self::create(duration, gridSize.size, count, amplitude);                       \
                   }),                                                                                       \
            JS_FS_END,                                                                                       \
        };                                                                                                   \
    }                                                                                                        \
    }                                                                                                        \
    JSB_CLASS(tessera::T, T,                                                                                 \
              {                                                                                              \
                  .name = #T,                                                                                \
                  .parent = jsb::type<tessera::Parent>,                                                      \
                  .constructor = jsb::plain<tessera::T>,                                               \
                  .methods = T##_tables::kMethods,                                                           \
                  .statics = T##_tables::kStatics,                                                           \
              })
