#pragma once
// Holds a list of layers and shows exactly one of them as its child at a time.
#include "tessera/base/Retained.h"
#include "tessera/layers/Layer.h"

namespace tessera {

class Array;

class LayerMultiplex : public Layer {
public:
    // Null when the array is null or empty, or no Director exists.
    static LayerMultiplex* createWithArray(Array* layers);
    bool initWithArray(Array* layers);

    // Appended; the shown layer does not change.
    void addLayer(Layer* layer);
    // Removes the shown layer (with cleanup) and shows layer n. An index out of range, or of an
    // entry already released, keeps the current layer.
    void switchTo(unsigned int n);
    // Like switchTo, and the list lets go of the layer that was shown.
    void switchToAndReleaseMe(unsigned int n);

    unsigned int getEnabledLayer() const { return _enabledLayer; }
    Array* getLayers() const { return _layers; }

private:
    bool canSwitchTo(unsigned int n) const;

    unsigned int _enabledLayer = 0;
    Retained<Array> _layers;
};

}  // namespace tessera
