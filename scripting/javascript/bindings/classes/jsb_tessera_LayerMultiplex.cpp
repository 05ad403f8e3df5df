// "LayerMultiplex": a layer that shows one of its layers at a time. The engine leaves the layer
// list and the index to its callers; scripts are refused before the engine is called.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/Array.h"
#include "tessera/layers/LayerMultiplex.h"

namespace {
namespace JSB_FILE {

using Self = tessera::LayerMultiplex;
using jsb::Checked;
#define JSB_PREFIX "js_tessera_LayerMultiplex_"

// The layer list exists once initWithArray has run; an index names one of its layers.
bool hasLayer(Self* multiplex, unsigned int index) {
    return multiplex->getLayers() != nullptr && index < multiplex->getLayers()->count();
}

constexpr auto kAddLayer = [](Self* multiplex, tessera::Layer* layer) -> Checked<void> {
    if (multiplex->getLayers() == nullptr) {
        return jsb::refuse(JSB_PREFIX "addLayer");
    }
    multiplex->addLayer(layer);
    return {};
};
constexpr auto kSwitchTo = [](Self* multiplex, unsigned int index) -> Checked<void> {
    if (!hasLayer(multiplex, index)) {
        return jsb::refuse(JSB_PREFIX "switchTo");
    }
    multiplex->switchTo(index);
    return {};
};
constexpr auto kSwitchToAndReleaseMe = [](Self* multiplex, unsigned int index) -> Checked<void> {
    if (!hasLayer(multiplex, index)) {
        return jsb::refuse(JSB_PREFIX "switchToAndReleaseMe");
    }
    multiplex->switchToAndReleaseMe(index);
    return {};
};

const JSFunctionSpec kMethods[] = {
    JSB_METHOD(initWithArray),
    JSB_FN("switchToAndReleaseMe", jsb::Method, JSB_PREFIX "switchToAndReleaseMe", kSwitchToAndReleaseMe),
    JSB_FN("addLayer", jsb::Method, JSB_PREFIX "addLayer", kAddLayer),
    JSB_FN("switchTo", jsb::Method, JSB_PREFIX "switchTo", kSwitchTo),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::LayerMultiplex, LayerMultiplex, {
    .name = "LayerMultiplex",
    .parent = jsb::type<tessera::Layer>,
    .constructor = jsb::strict<Self>,
    .methods = kMethods,
});
