/*
 * Setters store the real value and, when this node cascades, scale it by the parent's displayed
 * value; the updateDisplayed methods redo that scaling and recurse into the children. Opacity and
 * colour take the same path but have separate flags, so one can cascade without the other.
 */
#include "tessera/scene/NodeRGBA.h"
#include "tessera/base/Create.h"

namespace tessera {

namespace {

// real x parent / 255, the product as an integer, the division in double, truncated.
uint8_t cascade(uint8_t real, uint8_t parent) {
    // A factor of 255 leaves the other value unchanged and the result never exceeds 255; 128 under
    // 128 is 16384 / 255.0 = 64.25, stored as 64.
    return static_cast<uint8_t>(static_cast<int>(real) * static_cast<int>(parent) / 255.0);
}

}  // namespace

NodeRGBA::NodeRGBA() = default;

NodeRGBA* NodeRGBA::create() {
    return makeAutoreleased<NodeRGBA>();
}

bool NodeRGBA::init() {
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = Color3B::WHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

uint8_t NodeRGBA::getOpacity() const { return _realOpacity; }

uint8_t NodeRGBA::getDisplayedOpacity() const { return _displayedOpacity; }

void NodeRGBA::setOpacity(uint8_t opacity) {
    _displayedOpacity = _realOpacity = opacity;
    if (!_cascadeOpacityEnabled) return;
    uint8_t parentOpacity = 255;
    auto* parent = dynamic_cast<RGBAProtocol*>(_parent);
    // A missing parent, one without RGBAProtocol or one that does not cascade counts as 255, which
    // scales nothing.
    if (parent && parent->isCascadeOpacityEnabled()) parentOpacity = parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void NodeRGBA::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = cascade(_realOpacity, parentOpacity);
    // This node's own flag decides only whether the change goes further down; its displayed value
    // has already taken the parent's.
    if (!_cascadeOpacityEnabled || !_children) return;
    unsigned int count = _children->count();
    // The second test stops the walk in time if an update shortens the child array.
    for (unsigned int i = 0; i < count && i < _children->count(); ++i) {
        // A child without RGBAProtocol is skipped, and the cascade does not reach the nodes below
        // it.
        if (auto* child = dynamic_cast<RGBAProtocol*>(_children->getObjectAtIndex(i))) {
            child->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

bool NodeRGBA::isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }

void NodeRGBA::setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }

const Color3B& NodeRGBA::getColor() const { return _realColor; }

const Color3B& NodeRGBA::getDisplayedColor() const { return _displayedColor; }

void NodeRGBA::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    if (!_cascadeColorEnabled) return;
    Color3B parentColor = Color3B::WHITE;
    auto* parent = dynamic_cast<RGBAProtocol*>(_parent);
    if (parent && parent->isCascadeColorEnabled()) parentColor = parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void NodeRGBA::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel scales on its own: red 200 under a parent's red 100 gives 20000 / 255.0 = 78.4,
    // so 78.
    _displayedColor.r = cascade(_realColor.r, parentColor.r);
    _displayedColor.g = cascade(_realColor.g, parentColor.g);
    _displayedColor.b = cascade(_realColor.b, parentColor.b);
    if (!_cascadeColorEnabled || !_children) return;
    unsigned int count = _children->count();
    for (unsigned int i = 0; i < count && i < _children->count(); ++i) {
        if (auto* child = dynamic_cast<RGBAProtocol*>(_children->getObjectAtIndex(i))) {
            child->updateDisplayedColor(_displayedColor);
        }
    }
}

bool NodeRGBA::isCascadeColorEnabled() const { return _cascadeColorEnabled; }

void NodeRGBA::setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }

void NodeRGBA::setOpacityModifyRGB(bool) {}

bool NodeRGBA::isOpacityModifyRGB() const { return false; }

}  // namespace tessera
