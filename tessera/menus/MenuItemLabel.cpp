/*
 * Wraps a label node as a menu item, with a zoom for the press and a colour swap for the disabled
 * state. selected() records the resting scale, and unselected() and activate() return to it.
 * setEnabled() likewise saves the label's colour on disabling and puts it back on enabling.
 */
#include "tessera/menus/MenuItemLabel.h"

#include "tessera/actions/ScaleTo.h"
#include "tessera/base/Create.h"
#include "tessera/labels/LabelProtocol.h"
#include "tessera/scene/RGBAProtocol.h"

namespace tessera {

namespace {

constexpr float kZoomSeconds = 0.1f;
constexpr float kZoomFactor = 1.2f;

// The tag lets selected() and unselected() find and stop this zoom without touching the item's
// other actions.
void runZoom(Node* item, float scale) {
    Action* zoom = ScaleTo::create(kZoomSeconds, scale);
    zoom->setTag(kZoomActionTag);
    item->runAction(zoom);
}

}  // namespace

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, MenuCallback()); }

MenuItemLabel* MenuItemLabel::create(Node* label, const MenuCallback& callback) {
    return makeAutoreleased<MenuItemLabel>(&MenuItemLabel::initWithLabel, label, callback);
}

bool MenuItemLabel::initWithLabel(Node* label, const MenuCallback& callback) {
    initWithHandler(callback);
    _restScale = 1.0f;
    _colorBackup = Color3B::WHITE;
    _disabledColor = Color3B(126, 126, 126);
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    // The label already shown stays (removing it would free the node the item still points at).
    if (label && label == _label) return;
    // The new label is added before the old one goes. A null label just removes the old one and
    // leaves the item's size as it was.
    if (label) {
        addChild(label);
        label->setAnchorPoint(Point(0, 0));
        setContentSize(label->getContentSize());
    }
    if (_label) removeChild(_label, true);
    _label = label;
}

void MenuItemLabel::setString(const char* text) {
    if (auto* label = dynamic_cast<LabelProtocol*>(_label)) label->setString(text);
    if (_label) setContentSize(_label->getContentSize());
}

void MenuItemLabel::activate() {
    if (!_enabled) return;
    // Stops every action on the item, not just the zoom, and jumps to the resting scale, so the
    // callback finds the item at its normal size.
    stopAllActions();
    setScale(_restScale);
    MenuItem::activate();
}

// From a scale of 1.0 the zoom aims at 1.2. Taking the scale again at 1.1, halfway through, would
// make the target 1.32, and the item would grow with each quick press.
void MenuItemLabel::selected() {
    if (!_enabled) return;
    MenuItem::selected();
    // A press during the previous zoom keeps the resting scale of the first press.
    if (Action* running = getActionByTag(kZoomActionTag))
        stopAction(running);
    else
        _restScale = getScale();
    runZoom(this, _restScale * kZoomFactor);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    MenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    runZoom(this, _restScale);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Saves the colour only on a real change: disabling twice would otherwise store the disabled
    // colour as the one to restore.
    if (_enabled != enabled) {
        if (auto* label = dynamic_cast<RGBAProtocol*>(_label)) {
            if (enabled) {
                label->setColor(_colorBackup);
            } else {
                _colorBackup = label->getColor();
                label->setColor(_disabledColor);
            }
        }
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace tessera
