/*
 * Keeps a real and a displayed value for colour and opacity, the displayed one being the real one
 * scaled by what the parent shows. A setter on a cascading layer fetches the parent's displayed
 * value and calls the matching update method, which recomputes this layer and passes the result
 * down to its children.
 */
#include "tessera/layers/LayerRGBA.h"

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"

namespace tessera {

namespace {

// real x parent / 255: integer product, double division, truncated.
uint8_t cascaded(uint8_t real, uint8_t parent) {
    // Rounds down: 200 under a parent of 128 gives 100.39, stored as 100. A parent of 255 leaves
    // the value unchanged.
    return static_cast<uint8_t>(static_cast<int>(real) * static_cast<int>(parent) / 255.0);
}

// Children without RGBAProtocol are skipped, and the cascade does not go below them. The array may
// be null.
template <class Push>
void forEachRGBAChild(Array* children, Push push) {
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i)
        if (auto* child = dynamic_cast<RGBAProtocol*>(children->getObjectAtIndex(i))) push(child);
}

}  // namespace

LayerRGBA* LayerRGBA::create() { return makeAutoreleased<LayerRGBA>(); }

bool LayerRGBA::init() {
    if (!Layer::init()) return false;
    _displayedOpacity = _realOpacity = 255;
    _realColor = _displayedColor = Color3B::WHITE;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

void LayerRGBA::setOpacity(uint8_t opacity) {
    _displayedOpacity = _realOpacity = opacity;
    if (!_cascadeOpacityEnabled) return;
    auto* parent = dynamic_cast<RGBAProtocol*>(_parent);
    // A parent that does not cascade, or is no RGBAProtocol, counts as 255 and so dims nothing.
    updateDisplayedOpacity(parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255);
}

void LayerRGBA::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = cascaded(_realOpacity, parentOpacity);
    // The flag governs only the way down: the layer has already taken the parent's value, but its
    // children are left as they were.
    if (!_cascadeOpacityEnabled) return;
    forEachRGBAChild(_children, [this](RGBAProtocol* child) { child->updateDisplayedOpacity(_displayedOpacity); });
}

void LayerRGBA::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    if (!_cascadeColorEnabled) return;
    auto* parent = dynamic_cast<RGBAProtocol*>(_parent);
    updateDisplayedColor(parent && parent->isCascadeColorEnabled() ? parent->getDisplayedColor() : Color3B::WHITE);
}

void LayerRGBA::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = cascaded(_realColor.r, parentColor.r);
    _displayedColor.g = cascaded(_realColor.g, parentColor.g);
    _displayedColor.b = cascaded(_realColor.b, parentColor.b);
    if (!_cascadeColorEnabled) return;
    forEachRGBAChild(_children, [this](RGBAProtocol* child) { child->updateDisplayedColor(_displayedColor); });
}

}  // namespace tessera
