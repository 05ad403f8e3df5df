/*
 * Turns the properties of a scene document into setter calls on buttons, nine-part sprites and
 * scroll views. Each apply method receives one property as a node, a name and a typed value; it
 * casts the node to the class it serves, compares the name and calls the matching setter. Whatever
 * it doesn't take goes on to a base loader or ends at unexpectedProperty. Button properties pass
 * through ControlLoader on the way to NodeLoader, while the other two loaders call NodeLoader
 * directly. The names belong to the document format, so they must match it letter for letter.
 */
#include "extensions/CCBReader/ControlLoaders.h"

#include <string>

#include "extensions/GUI/control/Control.h"
#include "extensions/GUI/control/ControlButton.h"
#include "extensions/GUI/control/Scale9Sprite.h"
#include "extensions/GUI/scrollview/ScrollView.h"
#include "tessera/base/Create.h"
#include "tessera/base/String.h"

namespace tessera::extension {

using tessera::Node;

namespace {

// Compares the characters; == on the two pointers would compare addresses. The name must not be
// null, as a std::string is built from it.
bool named(const char* name, const char* expected) { return std::string(name) == expected; }

// The button state of a per-state property ("title|1" .. "title|3": normal, highlighted,
// disabled); 0 when the name is not `prefix` with one of those suffixes.
int stateOf(const char* name, const char* prefix) {
    const std::string n = name;
    // The bar is part of the prefix, which keeps "title" from matching "titleTTF|1".
    const std::string p = std::string(prefix) + "|";
    // For "title|2" and "title", p has 6 characters and n has 7, so the last one, '2', gives
    // HIGHLIGHTED. "title|12" has 8 and is refused. The size test also rules out an empty n before
    // back() is called.
    if (n.size() != p.size() + 1 || n.compare(0, p.size(), p) != 0) return 0;
    switch (n.back()) {
        case '1': return Control::NORMAL;
        case '2': return Control::HIGHLIGHTED;
        case '3': return Control::DISABLED;
        // Callers use the result as a condition as well as a state, which relies on none of the
        // three Control states being 0.
        default: return 0;
    }
}

}  // namespace

// A node that isn't a Control makes the cast null, so both tests fail and the property still
// reaches NodeLoader.
void ControlLoader::applyCheck(Node* node, Node* parent, const char* name, bool value, CCBReader* reader) {
    auto* control = dynamic_cast<Control*>(node);
    if (control && named(name, "enabled"))
        control->setEnabled(value);
    else if (control && named(name, "selected"))
        control->setSelected(value);
    else
        NodeLoader::applyCheck(node, parent, name, value, reader);
}

// For "ccControl" the value must not be null, since the target, handler and events are read
// straight from it. There is no base loader call here: another name or another kind of node ends
// at unexpectedProperty.
void ControlLoader::applyBlockControl(Node* node, Node*, const char* name, const BlockControlData* value, CCBReader*) {
    auto* control = dynamic_cast<Control*>(node);
    if (control && named(name, "ccControl"))
        control->addTargetWithActionForControlEvents(value->target, value->selControlHandler, value->controlEvents);
    else
        unexpectedProperty(name);
}

ControlButtonLoader* ControlButtonLoader::loader() { return tessera::newAutoreleased<ControlButtonLoader>(); }

// Neither parent nor reader is needed: the button starts out plain and the apply methods below
// fill it in property by property.
Node* ControlButtonLoader::createNode(Node*, CCBReader*) { return ControlButton::create(); }

// "enabled" and "selected" aren't matched here; they go one level up to ControlLoader, and names
// unknown there go on to NodeLoader.
void ControlButtonLoader::applyCheck(Node* node, Node* parent, const char* name, bool value, CCBReader* reader) {
    auto* button = dynamic_cast<ControlButton*>(node);
    if (button && named(name, "zoomOnTouchDown"))
        button->setZoomOnTouchDown(value);
    else
        ControlLoader::applyCheck(node, parent, name, value, reader);
}

void ControlButtonLoader::applyString(Node* node, Node* parent, const char* name, const std::string& value,
                                      CCBReader* reader) {
    auto* button = dynamic_cast<ControlButton*>(node);
    // The state is declared inside the if so that it can be tested together with the button:
    // neither a foreign node nor an unknown suffix gets as far as the cast. "title|3" sets the
    // title for DISABLED, while "title|4" yields 0 and goes to ControlLoader.
    if (const int state = stateOf(name, "title"); button && state)
        button->setTitleForState(tessera::String::create(value), static_cast<Control::State>(state));
    else
        ControlLoader::applyString(node, parent, name, value, reader);
}

// Unlike applyString, this doesn't try the base loader: a name other than "titleTTF|1" to
// "titleTTF|3" goes straight to unexpectedProperty.
void ControlButtonLoader::applyFontTTF(Node* node, Node*, const char* name, const std::string& value, CCBReader*) {
    auto* button = dynamic_cast<ControlButton*>(node);
    if (const int state = stateOf(name, "titleTTF"); button && state)
        button->setTitleTTFForState(value.c_str(), static_cast<Control::State>(state));
    else
        unexpectedProperty(name);
}

// The size is handed over just as it arrives; no scaling is applied at this point.
void ControlButtonLoader::applyFloatScale(Node* node, Node*, const char* name, float value, CCBReader*) {
    auto* button = dynamic_cast<ControlButton*>(node);
    if (const int state = stateOf(name, "titleTTFSize"); button && state)
        button->setTitleTTFSizeForState(value, static_cast<Control::State>(state));
    else
        unexpectedProperty(name);
}

void ControlButtonLoader::applyPoint(Node* node, Node* parent, const char* name, tessera::Point value, CCBReader* reader) {
    auto* button = dynamic_cast<ControlButton*>(node);
    if (button && named(name, "labelAnchorPoint"))
        button->setLabelAnchorPoint(value);
    else
        ControlLoader::applyPoint(node, parent, name, value, reader);
}

void ControlButtonLoader::applySize(Node* node, Node* parent, const char* name, tessera::Size value, CCBReader* reader) {
    auto* button = dynamic_cast<ControlButton*>(node);
    // Spelled with one r fewer than the setter, because this is the property's name in the
    // document. Correcting the string would stop the match and send the size to ControlLoader.
    if (button && named(name, "preferedSize"))
        button->setPreferredSize(value);
    else
        ControlLoader::applySize(node, parent, name, value, reader);
}

void ControlButtonLoader::applySpriteFrame(Node* node, Node*, const char* name, tessera::SpriteFrame* value, CCBReader*) {
    auto* button = dynamic_cast<ControlButton*>(node);
    if (const int state = stateOf(name, "backgroundSpriteFrame"); button && state) {
        // A null frame under a known name is skipped without a report, and the setter isn't called
        // for that state. The check sits inside the branch because, as part of the outer
        // condition, it would make a missing frame look like an unknown name.
        if (value) button->setBackgroundSpriteFrameForState(value, static_cast<Control::State>(state));
    } else {
        unexpectedProperty(name);
    }
}

void ControlButtonLoader::applyColor3(Node* node, Node*, const char* name, tessera::Color3B value, CCBReader*) {
    auto* button = dynamic_cast<ControlButton*>(node);
    if (const int state = stateOf(name, "titleColor"); button && state)
        button->setTitleColorForState(value, static_cast<Control::State>(state));
    else
        unexpectedProperty(name);
}

Scale9SpriteLoader* Scale9SpriteLoader::loader() { return tessera::newAutoreleased<Scale9SpriteLoader>(); }

Node* Scale9SpriteLoader::createNode(Node*, CCBReader*) { return Scale9Sprite::create(); }

void Scale9SpriteLoader::applySpriteFrame(Node* node, Node*, const char* name, tessera::SpriteFrame* value, CCBReader*) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && named(name, "spriteFrame")) {
        // As for the button's backgrounds, a null frame is passed over and doesn't count as an
        // unexpected property.
        if (value) sprite->setSpriteFrame(value);
    } else {
        unexpectedProperty(name);
    }
}

void Scale9SpriteLoader::applyColor3(Node* node, Node*, const char* name, tessera::Color3B value, CCBReader*) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && named(name, "color"))
        sprite->setColor(value);
    else
        unexpectedProperty(name);
}

void Scale9SpriteLoader::applyByte(Node* node, Node*, const char* name, unsigned char value, CCBReader*) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && named(name, "opacity"))
        sprite->setOpacity(value);
    else
        unexpectedProperty(name);
}

void Scale9SpriteLoader::applyBlendFunc(Node*, Node*, const char* name, tessera::BlendFunc, CCBReader*) {
    // The nine parts keep their own blending.
    if (!named(name, "blendFunc")) unexpectedProperty(name);
}

void Scale9SpriteLoader::applySize(Node* node, Node* parent, const char* name, tessera::Size value, CCBReader* reader) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    // This branch does nothing but has to stay: without it "contentSize" would fall through to
    // NodeLoader::applySize.
    if (sprite && named(name, "contentSize")) {
        // The preferred size decides the sprite's size.
    } else if (sprite && named(name, "preferedSize")) {
        sprite->setPreferredSize(value);
    } else {
        NodeLoader::applySize(node, parent, name, value, reader);
    }
}

// The four insets arrive as separate properties, so each call sets one of them. Names other than
// these go on to NodeLoader.
void Scale9SpriteLoader::applyFloat(Node* node, Node* parent, const char* name, float value, CCBReader* reader) {
    auto* sprite = dynamic_cast<Scale9Sprite*>(node);
    if (sprite && named(name, "insetLeft"))
        sprite->setInsetLeft(value);
    else if (sprite && named(name, "insetTop"))
        sprite->setInsetTop(value);
    else if (sprite && named(name, "insetRight"))
        sprite->setInsetRight(value);
    else if (sprite && named(name, "insetBottom"))
        sprite->setInsetBottom(value);
    else
        NodeLoader::applyFloat(node, parent, name, value, reader);
}

ScrollViewLoader* ScrollViewLoader::loader() { return tessera::newAutoreleased<ScrollViewLoader>(); }

Node* ScrollViewLoader::createNode(Node*, CCBReader*) { return ScrollView::create(); }

// For a scroll view, "contentSize" in the document means the size of the view itself, so it goes
// to setViewSize and never reaches NodeLoader under that name.
void ScrollViewLoader::applySize(Node* node, Node* parent, const char* name, tessera::Size value, CCBReader* reader) {
    auto* view = dynamic_cast<ScrollView*>(node);
    if (view && named(name, "contentSize"))
        view->setViewSize(value);
    else
        NodeLoader::applySize(node, parent, name, value, reader);
}

void ScrollViewLoader::applyCheck(Node* node, Node* parent, const char* name, bool value, CCBReader* reader) {
    auto* view = dynamic_cast<ScrollView*>(node);
    if (view && named(name, "clipsToBounds"))
        view->setClippingToBounds(value);
    else if (view && named(name, "bounces"))
        view->setBounceable(value);
    else
        NodeLoader::applyCheck(node, parent, name, value, reader);
}

void ScrollViewLoader::applyCCBFile(Node* node, Node*, const char* name, Node* value, CCBReader*) {
    auto* view = dynamic_cast<ScrollView*>(node);
    if (view && named(name, "container")) {
        view->setContainer(value);
        // Has to follow setContainer, so that the inset is updated with the new container in
        // place.
        view->updateInset();
    } else {
        unexpectedProperty(name);
    }
}

// Takes "scale" before NodeLoader can see it. No cast is needed, as setScale is called on the Node
// itself, but for the same reason the node must not be null here, whereas the methods that cast
// first let a null node fall through.
void ScrollViewLoader::applyFloat(Node* node, Node* parent, const char* name, float value, CCBReader* reader) {
    if (named(name, "scale"))
        node->setScale(value);
    else
        NodeLoader::applyFloat(node, parent, name, value, reader);
}

void ScrollViewLoader::applyIntegerLabeled(Node* node, Node*, const char* name, int value, CCBReader*) {
    auto* view = dynamic_cast<ScrollView*>(node);
    // The number is cast to the enum without a range check, so the document's direction codes have
    // to agree with the values of ScrollView::Direction; renumbering that enum would change what
    // existing documents mean.
    if (view && named(name, "direction"))
        view->setDirection(static_cast<ScrollView::Direction>(value));
    else
        unexpectedProperty(name);
}

}  // namespace tessera::extension
