/*
 * Declares how layer nodes are made and which value types they treat differently from plain nodes.
 * Values are parsed by the inherited NodeLoader code, which then calls the apply overrides
 * declared here. The colour, gradient and menu loaders build on LayerLoader, so they share its
 * handling of the touch and accelerometer flags.
 */
#pragma once
// Loaders of the layer classes and the menu.
#include "extensions/CCBReader/NodeLoader.h"

namespace tessera::extension {

// createNode decides the class of the node, and a subclass that overrides only that still gets
// applyCheck.
class LayerLoader : public NodeLoader {
public:
    static LayerLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applyCheck(tessera::Node* node, tessera::Node* parent, const char* name, bool value, CCBReader* reader) override;
};

class LayerColorLoader : public LayerLoader {
public:
    static LayerColorLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applyColor3(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Color3B value, CCBReader* reader) override;
    void applyByte(tessera::Node* node, tessera::Node* parent, const char* name, unsigned char value, CCBReader* reader) override;
    void applyBlendFunc(tessera::Node* node, tessera::Node* parent, const char* name, tessera::BlendFunc value, CCBReader* reader) override;
};

// A sibling of LayerColorLoader, not a subclass: it has start and end values in place of one
// colour and one opacity.
class LayerGradientLoader : public LayerLoader {
public:
    static LayerGradientLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applyColor3(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Color3B value, CCBReader* reader) override;
    void applyByte(tessera::Node* node, tessera::Node* parent, const char* name, unsigned char value, CCBReader* reader) override;
    void applyBlendFunc(tessera::Node* node, tessera::Node* parent, const char* name, tessera::BlendFunc value, CCBReader* reader) override;
    void applyPoint(tessera::Node* node, tessera::Node* parent, const char* name, tessera::Point value, CCBReader* reader) override;
};

// Adds no properties; only the created node differs from LayerLoader.
class MenuLoader : public LayerLoader {
public:
    static MenuLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
};

}  // namespace tessera::extension
