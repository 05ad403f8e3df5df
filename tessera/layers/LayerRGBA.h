/*
 * Keeps opacity and colour in two versions: the real pair, which getOpacity and getColor return,
 * and the displayed pair, for which the updateDisplayed methods are handed the parent's value. The
 * cascade flags are plain state behind their accessors.
 */
#pragma once
// A layer with colour and opacity that cascade to and from its parent and children like a
// coloured node's.
#include "tessera/layers/Layer.h"
#include "tessera/scene/RGBAProtocol.h"

namespace tessera {

class LayerRGBA : public Layer, public RGBAProtocol {
public:
    static LayerRGBA* create();
    bool init() override;

    uint8_t getOpacity() const override { return _realOpacity; }
    uint8_t getDisplayedOpacity() const override { return _displayedOpacity; }
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() const override { return _cascadeOpacityEnabled; }
    // Stores the flag and nothing more: no displayed value is recomputed here.
    void setCascadeOpacityEnabled(bool enabled) override { _cascadeOpacityEnabled = enabled; }

    const Color3B& getColor() const override { return _realColor; }
    const Color3B& getDisplayedColor() const override { return _displayedColor; }
    void setColor(const Color3B& color) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    bool isCascadeColorEnabled() const override { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { _cascadeColorEnabled = enabled; }

    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    // Both pairs start as opaque white, so real and displayed values agree until something is set.
    uint8_t _displayedOpacity = 255;
    uint8_t _realOpacity = 255;
    Color3B _displayedColor = Color3B::WHITE;
    Color3B _realColor = Color3B::WHITE;
    // Cascading starts off; a subclass has to turn it on, as Menu does in initWithArray.
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
};

}  // namespace tessera
