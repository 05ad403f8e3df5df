/*
 * Keeps its own list of layers and has the one at _enabledLayer as its child. Switching checks the
 * target first, then removes the old child, moves the index and adds the new one, so a refused
 * switch changes nothing. Other methods need a successful initWithArray, which creates the list.
 */
#include "tessera/layers/LayerMultiplex.h"

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Log.h"

namespace tessera {

LayerMultiplex* LayerMultiplex::createWithArray(Array* layers) {
    return makeAutoreleased<LayerMultiplex>(&LayerMultiplex::initWithArray, layers);
}

bool LayerMultiplex::initWithArray(Array* layers) {
    if (!Layer::init()) return false;
    if (!layers || layers->count() == 0 || !dynamic_cast<Node*>(layers->getObjectAtIndex(0))) {
        log("LayerMultiplex: no layers to show");
        return false;
    }
    // A copy, so that addLayer and switchToAndReleaseMe leave the caller's array alone.
    Array* copy = Array::createWithCapacity(layers->count());
    copy->addObjectsFromArray(layers);
    _layers = copy;
    _enabledLayer = 0;
    addChild(static_cast<Node*>(_layers->getObjectAtIndex(0)));
    return true;
}

void LayerMultiplex::addLayer(Layer* layer) {
    if (layer) _layers->addObject(layer);
}

// The cast also fails for a null entry, which rejects slots emptied by switchToAndReleaseMe.
bool LayerMultiplex::canSwitchTo(unsigned int n) const {
    if (n < _layers->count() && dynamic_cast<Node*>(_layers->getObjectAtIndex(n))) return true;
    log("LayerMultiplex: no layer at index %u to switch to", n);
    return false;
}

void LayerMultiplex::switchTo(unsigned int n) {
    if (!canSwitchTo(n)) return;
    if (auto* shown = dynamic_cast<Node*>(_layers->getObjectAtIndex(_enabledLayer))) removeChild(shown, true);
    _enabledLayer = n;
    addChild(static_cast<Node*>(_layers->getObjectAtIndex(n)));
}

void LayerMultiplex::switchToAndReleaseMe(unsigned int n) {
    if (!canSwitchTo(n)) return;
    if (auto* shown = dynamic_cast<Node*>(_layers->getObjectAtIndex(_enabledLayer))) removeChild(shown, true);
    // Emptied rather than removed, so the later layers keep their indexes.
    _layers->replaceObjectAtIndex(_enabledLayer, nullptr);
    _enabledLayer = n;
    addChild(static_cast<Node*>(_layers->getObjectAtIndex(n)));
}

}  // namespace tessera
