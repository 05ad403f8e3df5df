/*
 * Shows a title label and a background sprite chosen by the button's state, and turns touches into
 * control events. Tables hold the title, colour, label and background of each state, and a state
 * without an entry uses the normal one. The per-state setters store a value and lay out again if
 * that state is showing; needsLayout then picks the values, sizes the background and fits the
 * button around both. Touch handlers update the highlight first and send the event afterwards. The
 * tables are made in initWithLabelAndBackgroundSprite, and the per-state setters do nothing before
 * that.
 */
#include "extensions/GUI/control/ControlButton.h"

#include <algorithm>

#include "extensions/GUI/control/Color3bObject.h"
#include "extensions/GUI/control/Scale9Sprite.h"
#include "tessera/actions/ScaleTo.h"
#include "tessera/base/Create.h"
#include "tessera/base/Retained.h"
#include "tessera/base/String.h"
#include "tessera/input/Touch.h"
#include "tessera/labels/LabelBMFont.h"
#include "tessera/labels/LabelProtocol.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/scene/RGBAProtocol.h"

namespace tessera::extension {

ControlButton::~ControlButton() = default;

namespace {

// The table value of a state, else of the normal state, when it is of the asked kind.
template <typename T>
T* buttonLookup(tessera::Dictionary* table, int state) {
    // No table means no value, as happens before initialisation. An entry of another type is
    // treated like a missing one and also leads to the normal state, so the result can still be
    // null if that has nothing suitable.
    if (!table) return nullptr;
    if (auto* value = dynamic_cast<T*>(table->objectForKey(static_cast<intptr_t>(state)))) return value;
    return dynamic_cast<T*>(table->objectForKey(static_cast<intptr_t>(Control::NORMAL)));
}

}  // namespace

// ---- creation ----

ControlButton* ControlButton::create() { return tessera::makeAutoreleased<ControlButton>(); }

// The label must implement both LabelProtocol and RGBAProtocol, or initialisation fails.
ControlButton* ControlButton::create(tessera::Node* label, Scale9Sprite* backgroundSprite) {
    return tessera::makeAutoreleased<ControlButton>(&ControlButton::initWithLabelAndBackgroundSprite, label,
                                                    backgroundSprite);
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return tessera::makeAutoreleased<ControlButton>(&ControlButton::initWithTitleAndFontNameAndFontSize, title,
                                                    fontName, fontSize);
}

// Gives the button an empty title, so the text has to be set later through setTitleForState.
ControlButton* ControlButton::create(Scale9Sprite* backgroundSprite) {
    return tessera::makeAutoreleased<ControlButton>(&ControlButton::initWithBackgroundSprite, backgroundSprite);
}

// Replaces the plain Control set-up with a complete button: an empty title and a default
// background, so that the tables exist here too.
bool ControlButton::init() {
    tessera::LabelTTF* label = tessera::LabelTTF::create("", "Helvetica", 12);
    return label && initWithLabelAndBackgroundSprite(label, Scale9Sprite::create());
}

bool ControlButton::initWithLabelAndBackgroundSprite(tessera::Node* node, Scale9Sprite* backgroundSprite) {
    if (!Control::init()) return false;
    auto* label = dynamic_cast<tessera::LabelProtocol*>(node);
    auto* rgba = dynamic_cast<tessera::RGBAProtocol*>(node);
    // Text and colour are both read from the node below, so it needs both interfaces. A null node
    // fails here as well, since dynamic_cast of null gives null.
    if (!label || !rgba) return false;

    // From here on needsLayout does real work. Control::init above has already called it through
    // the flag setters, when there were no tables to read.
    _parentInited = true;
    _titleDispatchTable = tessera::adoptRetained(new tessera::Dictionary());
    _titleColorDispatchTable = tessera::adoptRetained(new tessera::Dictionary());
    _titleLabelDispatchTable = tessera::adoptRetained(new tessera::Dictionary());
    _backgroundSpriteDispatchTable = tessera::adoptRetained(new tessera::Dictionary());

    setTouchEnabled(true);
    _isPushed = false;
    _zoomOnTouchDown = true;
    _currentTitle = nullptr;
    setAdjustBackgroundImage(true);
    // A zero size means no fixed size, so the background follows the title.
    setPreferredSize(tessera::Size::ZERO);
    _zoomOnTouchDown = true;

    ignoreAnchorPointForPosition(false);
    setAnchorPoint(tessera::Point(0.5f, 0.5f));

    setTitleLabel(node);
    setBackgroundSprite(backgroundSprite);

    // The background table is still empty, so colour and opacity reach the layer but not the
    // sprite passed in.
    setColor(tessera::Color3B(255, 255, 255));
    setOpacity(255);
    setOpacityModifyRGB(true);

    // Text and colour go in before the label. Registering the label lays the button out, and that
    // writes the state's title and colour into it; with no colour stored yet, the label's own
    // colour would be overwritten with white before it could be read.
    setTitleForState(tessera::String::create(label->getString() ? label->getString() : ""), NORMAL);
    setTitleColorForState(rgba->getColor(), NORMAL);
    setTitleLabelForState(node, NORMAL);
    setBackgroundSpriteForState(backgroundSprite, NORMAL);

    setLabelAnchorPoint(tessera::Point(0.5f, 0.5f));
    needsLayout();
    return true;
}

bool ControlButton::initWithBackgroundSprite(Scale9Sprite* backgroundSprite) {
    tessera::LabelTTF* label = tessera::LabelTTF::create("", "Arial", 30);
    return label && initWithLabelAndBackgroundSprite(label, backgroundSprite);
}

bool ControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                        float fontSize) {
    tessera::LabelTTF* label = tessera::LabelTTF::create(title.c_str(), fontName.c_str(), fontSize);
    return label && initWithLabelAndBackgroundSprite(label, Scale9Sprite::create());
}

// ---- per-state values ----

tessera::String* ControlButton::getTitleForState(State state) {
    if (!_titleDispatchTable) return tessera::String::create("");
    return buttonLookup<tessera::String>(_titleDispatchTable, state);
}

// A null title removes the entry, after which the state shows the normal title again.
void ControlButton::setTitleForState(tessera::String* title, State state) {
    if (!_titleDispatchTable) return;
    _titleDispatchTable->removeObjectForKey(static_cast<intptr_t>(state));
    if (title) _titleDispatchTable->setObject(title, static_cast<intptr_t>(state));
    if (getState() == state) needsLayout();
}

tessera::Color3B ControlButton::getTitleColorForState(State state) const {
    // White is the answer only when neither the state nor the normal state has a colour.
    if (auto* color = buttonLookup<Color3bObject>(_titleColorDispatchTable, state)) return color->value;
    return tessera::Color3B::WHITE;
}

// The colour is wrapped in a Color3bObject because the table holds engine objects.
void ControlButton::setTitleColorForState(tessera::Color3B color, State state) {
    if (!_titleColorDispatchTable) return;
    _titleColorDispatchTable->removeObjectForKey(static_cast<intptr_t>(state));
    _titleColorDispatchTable->setObject(Color3bObject::create(color), static_cast<intptr_t>(state));
    if (getState() == state) needsLayout();
}

tessera::Node* ControlButton::getTitleLabelForState(State state) {
    return buttonLookup<tessera::Node>(_titleLabelDispatchTable, state);
}

// Swaps the label of one state and keeps table and child list in step: what leaves the table is
// also removed as a child. A null label only removes, and the state then falls back to the normal
// label.
void ControlButton::setTitleLabelForState(tessera::Node* label, State state) {
    if (!_titleLabelDispatchTable) return;
    const auto key = static_cast<intptr_t>(state);
    // The label may be the one the state holds already: removing that must not free it.
    tessera::Retained<tessera::Node> keep(label);
    // Looks up the exact key, without the fallback of buttonLookup. Otherwise setting a first
    // label for HIGHLIGHTED would remove the one that belongs to NORMAL.
    if (auto* previous = dynamic_cast<tessera::Node*>(_titleLabelDispatchTable->objectForKey(key))) {
        removeChild(previous, true);
        _titleLabelDispatchTable->removeObjectForKey(key);
    }
    if (label) {
        _titleLabelDispatchTable->setObject(label, key);
        // Labels of all states are children at the same time, so a new one stays hidden until
        // needsLayout picks it.
        label->setVisible(false);
        label->setAnchorPoint(tessera::Point(0.5f, 0.5f));
        addChild(label, 1);
    }
    if (getState() == state) needsLayout();
}

// Builds a new label with the state's current title at size 12, so a size set earlier is lost;
// call setTitleTTFSizeForState after this.
void ControlButton::setTitleTTFForState(const char* fontName, State state) {
    tessera::String* title = getTitleForState(state);
    tessera::LabelTTF* label =
        tessera::LabelTTF::create(title ? title->getCString() : "", fontName ? fontName : "", 12);
    if (label) setTitleLabelForState(label, state);
}

const char* ControlButton::getTitleTTFForState(State state) {
    if (auto* ttf = dynamic_cast<tessera::LabelTTF*>(getTitleLabelForState(state))) return ttf->getFontName();
    return "";
}

// The label is found with the fallback. For a state without a label of its own this changes the
// normal label, and with it each state that shares it. A label that is not a LabelTTF is left
// alone.
void ControlButton::setTitleTTFSizeForState(float size, State state) {
    if (auto* ttf = dynamic_cast<tessera::LabelTTF*>(getTitleLabelForState(state))) ttf->setFontSize(size);
}

// Zero stands for no label or one that is not a LabelTTF.
float ControlButton::getTitleTTFSizeForState(State state) {
    if (auto* ttf = dynamic_cast<tessera::LabelTTF*>(getTitleLabelForState(state))) return ttf->getFontSize();
    return 0;
}

// Replaces the state's label, whatever its kind, with a bitmap font one carrying the same title.
// If the label cannot be created the old one stays.
void ControlButton::setTitleBMFontForState(const char* fntFile, State state) {
    tessera::String* title = getTitleForState(state);
    tessera::LabelBMFont* label =
        tessera::LabelBMFont::create(title ? title->getCString() : "", fntFile ? fntFile : "");
    if (label) setTitleLabelForState(label, state);
}

const char* ControlButton::getTitleBMFontForState(State state) {
    if (auto* bmFont = dynamic_cast<tessera::LabelBMFont*>(getTitleLabelForState(state))) return bmFont->getFntFile();
    return "";
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) {
    return buttonLookup<Scale9Sprite>(_backgroundSpriteDispatchTable, state);
}

// Works like setTitleLabelForState: exact key, old sprite removed from table and children, new one
// hidden until a layout selects it. A null sprite makes the state use the normal background.
void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, State state) {
    if (!_backgroundSpriteDispatchTable) return;
    const auto key = static_cast<intptr_t>(state);
    // The sprite may be the one the state holds already: removing that must not free it.
    tessera::Retained<Scale9Sprite> keep(sprite);
    if (auto* previous = dynamic_cast<Scale9Sprite*>(_backgroundSpriteDispatchTable->objectForKey(key))) {
        removeChild(previous, true);
        _backgroundSpriteDispatchTable->removeObjectForKey(key);
    }
    if (sprite) {
        _backgroundSpriteDispatchTable->setObject(sprite, key);
        sprite->setVisible(false);
        sprite->setAnchorPoint(tessera::Point(0.5f, 0.5f));
        addChild(sprite);
        // A preferred size of zero means the background follows the title, so there is nothing to
        // pass on. For 100 x 40 the sprite gets 101 x 41 and then 100 x 40.
        if (_preferredSize.width != 0 || _preferredSize.height != 0) {
            // Another size first, so the sprite resizes even when it had the preferred size already.
            sprite->setPreferredSize(tessera::Size(_preferredSize.width + 1, _preferredSize.height + 1));
            sprite->setPreferredSize(_preferredSize);
        }
    }
    if (getState() == state) needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(tessera::SpriteFrame* frame, State state) {
    // If no sprite can be made from the frame, the state keeps its present background.
    if (Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame)) setBackgroundSpriteForState(sprite, state);
}

// ---- other settings ----

void ControlButton::setBackgroundSprite(Scale9Sprite* sprite) { _backgroundSprite = sprite; }

// Margins are added on both sides, and needsLayout uses them only while the background adjusts to
// the title. A 50 x 20 title with margins 8 and 4 gives a 66 x 28 background.
void ControlButton::setMargins(int marginH, int marginV) {
    _marginV = marginV;
    _marginH = marginH;
    needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    _doesAdjustBackgroundImage = adjust;
    needsLayout();
}

// Visits the backgrounds of all states, not just the visible one. The callback must not add or
// remove table entries, since the walk follows the table's own links. The template is defined in
// this source, so it can only be used here.
template <typename F>
void ControlButton::forEachBackground(F apply) {
    if (!_backgroundSpriteDispatchTable) return;
    for (tessera::DictElement* e = _backgroundSpriteDispatchTable->firstElement(); e; e = e->getNext()) {
        if (auto* sprite = dynamic_cast<Scale9Sprite*>(e->getObject())) apply(sprite);
    }
}

// Also selects the sizing mode: 0 x 0 lets the background follow the title, anything else fixes
// it. With 100 x 0 the mode is fixed, and needsLayout takes the height from the title. A later
// setAdjustBackgroundImage call overrides the mode chosen here.
void ControlButton::setPreferredSize(const tessera::Size& size) {
    if (size.width == 0 && size.height == 0) {
        _doesAdjustBackgroundImage = true;
    } else {
        _doesAdjustBackgroundImage = false;
        forEachBackground([&size](Scale9Sprite* sprite) { sprite->setPreferredSize(size); });
    }
    // Kept for sprites registered later, which get it in setBackgroundSpriteForState.
    _preferredSize = size;
    needsLayout();
}

// The point is stored even without a label, because needsLayout applies it again.
void ControlButton::setLabelAnchorPoint(const tessera::Point& point) {
    _labelAnchorPoint = point;
    if (_titleLabel) _titleLabel->setAnchorPoint(point);
}

// Reaches the backgrounds registered at this moment, including hidden ones; a sprite added later
// keeps its own opacity.
void ControlButton::setOpacity(uint8_t opacity) {
    LayerRGBA::setOpacity(opacity);
    forEachBackground([opacity](Scale9Sprite* sprite) { sprite->setOpacity(opacity); });
}

void ControlButton::setColor(const tessera::Color3B& color) {
    LayerRGBA::setColor(color);
    forEachBackground([&color](Scale9Sprite* sprite) { sprite->setColor(color); });
}

// The base call sets the state to NORMAL or DISABLED first, so the layout shows that state's title
// and background.
void ControlButton::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    needsLayout();
}

// Selection does not change the state, so it has no title or background of its own. It does stop
// the zoom in setHighlighted and the drag events in ccTouchMoved.
void ControlButton::setSelected(bool selected) {
    Control::setSelected(selected);
    needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
    // Set before the base call, which already lays out and would otherwise show the previous
    // state.
    _state = highlighted ? HIGHLIGHTED : NORMAL;
    Control::setHighlighted(highlighted);
    // A zoom still running from the last change is stopped, so that two scale actions do not pull
    // the button in different directions.
    if (getActionByTag(kZoomActionTag)) stopActionByTag(kZoomActionTag);
    needsLayout();
    if (_zoomOnTouchDown) {
        // Grows to 1.1 only while highlighted, enabled and not selected; in all other cases it
        // returns to 1.0. The scale is absolute, so repeated touches do not add up.
        const float scale = (isHighlighted() && isEnabled() && !isSelected()) ? 1.1f : 1.0f;
        tessera::Action* zoom = tessera::ScaleTo::create(0.05f, scale);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

// ---- layout ----

void ControlButton::needsLayout() {
    // Base initialisation calls this through the flag setters before the tables exist.
    if (!_parentInited) return;
    // The pair on show is hidden first because the new state may use other nodes; the chosen pair
    // is made visible at the end.
    if (_titleLabel) _titleLabel->setVisible(false);
    if (_backgroundSprite) _backgroundSprite->setVisible(false);
    setLabelAnchorPoint(_labelAnchorPoint);

    _currentTitle = getTitleForState(_state);
    _currentTitleColor = getTitleColorForState(_state);

    setTitleLabel(getTitleLabelForState(_state));
    const tessera::Size size = getContentSize();
    const tessera::Point centre(size.width / 2, size.height / 2);
    if (_titleLabel) {
        // The text is written before the label is measured, since the bounding box depends on it.
        // A null title leaves the label's own text in place.
        if (auto* label = dynamic_cast<tessera::LabelProtocol*>(_titleLabel.get()); label && _currentTitle)
            label->setString(_currentTitle->getCString());
        if (auto* rgba = dynamic_cast<tessera::RGBAProtocol*>(_titleLabel.get())) rgba->setColor(_currentTitleColor);
        _titleLabel->setPosition(centre);
    }

    setBackgroundSprite(getBackgroundSpriteForState(_state));
    if (_backgroundSprite) _backgroundSprite->setPosition(centre);

    tessera::Size titleSize = _titleLabel ? _titleLabel->getBoundingBox().size : tessera::Size::ZERO;
    if (_backgroundSprite) {
        if (_doesAdjustBackgroundImage) {
            // The title size comes from its bounding box, so a scaled label counts with its scaled
            // size.
            _backgroundSprite->setContentSize(
                tessera::Size(titleSize.width + _marginH * 2.0f, titleSize.height + _marginV * 2.0f));
        } else {
            tessera::Size preferred = _backgroundSprite->getPreferredSize();
            // A side without a preferred length takes the title's, each side on its own: 100 x 0
            // with a 50 x 20 title becomes 100 x 20.
            if (preferred.width <= 0) preferred.width = titleSize.width;
            if (preferred.height <= 0) preferred.height = titleSize.height;
            _backgroundSprite->setContentSize(preferred);
        }
    }

    // The smallest rectangle around both (a missing one counts as the zero rect).
    tessera::Rect a = _titleLabel ? _titleLabel->getBoundingBox() : tessera::Rect::ZERO;
    tessera::Rect b = _backgroundSprite ? _backgroundSprite->getBoundingBox() : tessera::Rect::ZERO;
    // With both centred on one point, the union is as large as the bigger one on each axis. A 50 x
    // 20 title and a 66 x 28 background around (0, 0) span -33 to 33 and -14 to 14, so the button
    // becomes 66 x 28.
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    const float maxX = std::max(a.getMaxX(), b.getMaxX());
    const float maxY = std::max(a.getMaxY(), b.getMaxY());
    setContentSize(tessera::Size(maxX - minX, maxY - minY));

    // The content size has changed, so the centre used above is out of date. If it was (0, 0) and
    // the button is now 66 x 28, both nodes move to (33, 14).
    const tessera::Size newSize = getContentSize();
    const tessera::Point newCentre(newSize.width / 2, newSize.height / 2);
    if (_titleLabel) {
        _titleLabel->setPosition(newCentre);
        _titleLabel->setVisible(true);
    }
    if (_backgroundSprite) {
        _backgroundSprite->setPosition(newCentre);
        _backgroundSprite->setVisible(true);
    }
}

// ---- touches ----

bool ControlButton::ccTouchBegan(tessera::Touch* touch, void*) {
    // Own visibility is tested apart from hasVisibleParents, which starts at the parent. Returning
    // false declines the touch and leaves the button unchanged.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    _isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(TOUCH_DOWN);
    return true;
}

void ControlButton::ccTouchMoved(tessera::Touch* touch, void*) {
    // A button disabled or selected during a drag loses its highlight and sends no drag events.
    if (!isEnabled() || !isPushed() || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // The highlight remembers whether the last position was inside, so comparing it with the new
    // one tells crossing from staying. Moving in sends DRAG_ENTER once, staying in DRAG_INSIDE,
    // moving out DRAG_EXIT once, and staying out DRAG_OUTSIDE.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(DRAG_ENTER);
    } else if (inside && isHighlighted()) {
        sendActionsForControlEvents(DRAG_INSIDE);
    } else if (!inside && isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(DRAG_EXIT);
    } else {
        sendActionsForControlEvents(DRAG_OUTSIDE);
    }
}

// Pushed flag and highlight are cleared before the event goes out, so an action finds the button
// already released. The position decides which one of the two events is sent.
void ControlButton::ccTouchEnded(tessera::Touch* touch, void*) {
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? TOUCH_UP_INSIDE : TOUCH_UP_OUTSIDE);
}

// Resets the button as a normal release does, but sends TOUCH_CANCEL alone, so actions waiting for
// a touch up do not run.
void ControlButton::ccTouchCancelled(tessera::Touch*, void*) {
    _isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(TOUCH_CANCEL);
}

}  // namespace tessera::extension
