/*
 * Creates layers and menus for a document and gives them the properties a plain node lacks.
 * NodeLoader::parseProperties calls the apply methods here with a value that is already parsed;
 * each casts the node, compares the name and calls a setter. A name that is not taken goes either
 * to the base method, which may still know it, or to unexpectedProperty, which logs it. No state
 * is kept here, so the order of the records matters only as far as the setters care.
 */
#include "extensions/CCBReader/LayerLoaders.h"

#include <cstring>
#include <string>

#include "extensions/CCBReader/NodeCast.h"
#include "tessera/base/Create.h"
#include "tessera/layers/Layer.h"
#include "tessera/layers/LayerColor.h"
#include "tessera/layers/LayerGradient.h"
#include "tessera/menus/Menu.h"

namespace tessera::extension {

using tessera::Node;

LayerLoader* LayerLoader::loader() { return tessera::newAutoreleased<LayerLoader>(); }

Node* LayerLoader::createNode(Node*, CCBReader*) { return tessera::Layer::create(); }

// Flags not taken here go on to NodeLoader, which knows the flags of every node and keeps the rest
// as custom properties. The two mouse and keyboard names are caught first, because NodeLoader
// would otherwise store them too.
void LayerLoader::applyCheck(Node* node, Node* parent, const char* name, bool value, CCBReader* reader) {
    // nodeAs gives null for a node that is no Layer; the touch and accelerometer flags then end up
    // with NodeLoader. A subclass such as LayerColor passes through the slower dynamic_cast.
    auto* layer = nodeAs<tessera::Layer>(node);
    if (layer && is(name, "isTouchEnabled")) {
        layer->setTouchEnabled(value);
    } else if (layer && is(name, "isAccelerometerEnabled")) {
        layer->setAccelerometerEnabled(value);
    } else if (is(name, "isMouseEnabled") || is(name, "isKeyboardEnabled")) {
        // No mouse or keyboard on the device.
    } else {
        NodeLoader::applyCheck(node, parent, name, value, reader);
    }
}

LayerColorLoader* LayerColorLoader::loader() { return tessera::newAutoreleased<LayerColorLoader>(); }

Node* LayerColorLoader::createNode(Node*, CCBReader*) { return tessera::LayerColor::create(); }

// Unknown names are logged directly, since NodeLoader::applyColor3 takes no name and would log
// them as well.
void LayerColorLoader::applyColor3(Node* node, Node*, const char* name, tessera::Color3B value, CCBReader*) {
    auto* layer = nodeAs<tessera::LayerColor>(node);
    if (layer && std::strcmp(name, "color") == 0)
        layer->setColor(value);
    else
        unexpectedProperty(name);
}

void LayerColorLoader::applyByte(Node* node, Node*, const char* name, unsigned char value, CCBReader*) {
    auto* layer = nodeAs<tessera::LayerColor>(node);
    if (layer && std::strcmp(name, "opacity") == 0)
        layer->setOpacity(value);
    else
        unexpectedProperty(name);
}

void LayerColorLoader::applyBlendFunc(Node* node, Node*, const char* name, tessera::BlendFunc value, CCBReader*) {
    auto* layer = nodeAs<tessera::LayerColor>(node);
    if (layer && std::strcmp(name, "blendFunc") == 0)
        layer->setBlendFunc(value);
    else
        unexpectedProperty(name);
}

LayerGradientLoader* LayerGradientLoader::loader() { return tessera::newAutoreleased<LayerGradientLoader>(); }

Node* LayerGradientLoader::createNode(Node*, CCBReader*) { return tessera::LayerGradient::create(); }

// LayerGradientLoader does not derive from LayerColorLoader, so a plain "color" on a gradient is
// logged and not set.
void LayerGradientLoader::applyColor3(Node* node, Node*, const char* name, tessera::Color3B value, CCBReader*) {
    auto* layer = nodeAs<tessera::LayerGradient>(node);
    if (layer && is(name, "startColor"))
        layer->setStartColor(value);
    else if (layer && is(name, "endColor"))
        layer->setEndColor(value);
    else
        unexpectedProperty(name);
}

void LayerGradientLoader::applyByte(Node* node, Node*, const char* name, unsigned char value, CCBReader*) {
    auto* layer = nodeAs<tessera::LayerGradient>(node);
    if (layer && is(name, "startOpacity"))
        layer->setStartOpacity(value);
    else if (layer && is(name, "endOpacity"))
        layer->setEndOpacity(value);
    else
        unexpectedProperty(name);
}

// Handled again here because LayerLoader, the direct base, has no blend handling to inherit.
void LayerGradientLoader::applyBlendFunc(Node* node, Node*, const char* name, tessera::BlendFunc value, CCBReader*) {
    auto* layer = nodeAs<tessera::LayerGradient>(node);
    if (layer && std::strcmp(name, "blendFunc") == 0)
        layer->setBlendFunc(value);
    else
        unexpectedProperty(name);
}

// Names other than "vector" must be passed on: anchorPoint is a point too. LayerLoader has no
// applyPoint of its own, so the call ends in NodeLoader::applyPoint.
void LayerGradientLoader::applyPoint(Node* node, Node* parent, const char* name, tessera::Point value, CCBReader* reader) {
    auto* layer = nodeAs<tessera::LayerGradient>(node);
    if (layer && std::strcmp(name, "vector") == 0)
        layer->setVector(value);
    else
        LayerLoader::applyPoint(node, parent, name, value, reader);
}

// A menu needs only its own createNode; its flags are applied by LayerLoader::applyCheck.
MenuLoader* MenuLoader::loader() { return tessera::newAutoreleased<MenuLoader>(); }

Node* MenuLoader::createNode(Node*, CCBReader*) { return tessera::Menu::create(); }

}  // namespace tessera::extension
