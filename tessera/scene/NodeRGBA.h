#pragma once
// A node with colour and opacity that can cascade from its parent to its subtree. Coloured nodes
// (sprites, atlas nodes, labels) derive from it and redraw with the displayed values.
#include "tessera/scene/Node.h"
#include "tessera/scene/RGBAProtocol.h"

namespace tessera {

class NodeRGBA : public Node, public RGBAProtocol {
public:
    NodeRGBA();

    static NodeRGBA* create();

    // Resets colour, opacity and the cascade flags.
    bool init() override;

    uint8_t getOpacity() const override;
    uint8_t getDisplayedOpacity() const override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() const override;
    void setCascadeOpacityEnabled(bool enabled) override;

    const Color3B& getColor() const override;
    const Color3B& getDisplayedColor() const override;
    void setColor(const Color3B& color) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    bool isCascadeColorEnabled() const override;
    void setCascadeColorEnabled(bool enabled) override;

    // Nothing here; textured subclasses premultiply.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override;

protected:
    uint8_t _displayedOpacity = 255;
    uint8_t _realOpacity = 255;
    Color3B _displayedColor = Color3B::WHITE;
    Color3B _realColor = Color3B::WHITE;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
};

}  // namespace tessera
