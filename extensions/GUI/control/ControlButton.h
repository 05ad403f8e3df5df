#pragma once
// A button: a title label over a nine-slice background, with per-state titles, title colours,
// title labels and backgrounds (a state without its own value shows the normal state's). The
// background is sized around the title with margins or to a preferred size; the button zooms
// while pressed and turns touches into control events.
#include "extensions/GUI/control/Control.h"
#include "extensions/GUI/control/Scale9Sprite.h"
#include "tessera/base/Color.h"
#include "tessera/base/Size.h"
#include "tessera/base/String.h"

namespace tessera {
class Node;
class SpriteFrame;
}  // namespace tessera

namespace tessera::extension {

class ControlButton : public Control {
public:
    // The tag of the running zoom action.
    static constexpr int kZoomActionTag = static_cast<int>(0xCCCB0001u);

    ControlButton() = default;
    ~ControlButton() override;

    // Each null when initialisation fails. create() has an empty title in "Helvetica" at 12.
    static ControlButton* create();
    static ControlButton* create(tessera::Node* label, Scale9Sprite* backgroundSprite);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    // An empty title in "Arial" at 30.
    static ControlButton* create(Scale9Sprite* backgroundSprite);

    bool init() override;
    // The label must show text (label protocol) and have a colour; false otherwise.
    virtual bool initWithLabelAndBackgroundSprite(tessera::Node* label, Scale9Sprite* backgroundSprite);
    virtual bool initWithBackgroundSprite(Scale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                     float fontSize);

    // Per-state values; a state without its own gets the normal state's.
    virtual tessera::String* getTitleForState(State state);
    virtual void setTitleForState(tessera::String* title, State state);
    virtual tessera::Color3B getTitleColorForState(State state) const;
    virtual void setTitleColorForState(tessera::Color3B color, State state);
    virtual tessera::Node* getTitleLabelForState(State state);
    virtual void setTitleLabelForState(tessera::Node* label, State state);
    virtual void setTitleTTFForState(const char* fontName, State state);
    virtual const char* getTitleTTFForState(State state);
    virtual void setTitleTTFSizeForState(float size, State state);
    virtual float getTitleTTFSizeForState(State state);
    virtual void setTitleBMFontForState(const char* fntFile, State state);
    virtual const char* getTitleBMFontForState(State state);
    virtual Scale9Sprite* getBackgroundSpriteForState(State state);
    virtual void setBackgroundSpriteForState(Scale9Sprite* sprite, State state);
    virtual void setBackgroundSpriteFrameForState(tessera::SpriteFrame* frame, State state);

    virtual void setMargins(int marginH, int marginV);
    virtual tessera::String* getCurrentTitle() const { return _currentTitle; }
    virtual const tessera::Color3B& getCurrentTitleColor() const { return _currentTitleColor; }
    virtual tessera::Node* getTitleLabel() const { return _titleLabel; }
    virtual void setTitleLabel(tessera::Node* label) { _titleLabel = label; }
    virtual Scale9Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    virtual void setBackgroundSprite(Scale9Sprite* sprite);
    virtual const tessera::Size& getPreferredSize() const { return _preferredSize; }
    // Zero in both dimensions turns background adjustment on; any other size is given to every
    // background.
    virtual void setPreferredSize(const tessera::Size& size);
    virtual bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    virtual void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    virtual const tessera::Point& getLabelAnchorPoint() const { return _labelAnchorPoint; }
    virtual void setLabelAnchorPoint(const tessera::Point& point);
    virtual tessera::Dictionary* getTitleDispatchTable() const { return _titleDispatchTable; }
    virtual void setTitleDispatchTable(tessera::Dictionary* table) { _titleDispatchTable = table; }
    virtual tessera::Dictionary* getTitleColorDispatchTable() const { return _titleColorDispatchTable; }
    virtual void setTitleColorDispatchTable(tessera::Dictionary* table) { _titleColorDispatchTable = table; }
    virtual tessera::Dictionary* getTitleLabelDispatchTable() const { return _titleLabelDispatchTable; }
    virtual void setTitleLabelDispatchTable(tessera::Dictionary* table) { _titleLabelDispatchTable = table; }
    virtual tessera::Dictionary* getBackgroundSpriteDispatchTable() const { return _backgroundSpriteDispatchTable; }
    virtual void setBackgroundSpriteDispatchTable(tessera::Dictionary* table) {
        _backgroundSpriteDispatchTable = table;
    }
    virtual int getVerticalMargin() const { return _marginV; }
    virtual int getHorizontalOrigin() const { return _marginH; }

    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return _doesAdjustBackgroundImage; }
    bool isPushed() const { return _isPushed; }

    void needsLayout() override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    // Also starts the zoom (1.1 while highlighted, enabled and not selected) when it is on.
    void setHighlighted(bool highlighted) override;

    bool ccTouchBegan(tessera::Touch* touch, void* event) override;
    void ccTouchMoved(tessera::Touch* touch, void* event) override;
    void ccTouchEnded(tessera::Touch* touch, void* event) override;
    void ccTouchCancelled(tessera::Touch* touch, void* event) override;

    uint8_t getOpacity() const override { return _realOpacity; }
    // Also every stored background's.
    void setOpacity(uint8_t opacity) override;
    const tessera::Color3B& getColor() const override { return _realColor; }
    void setColor(const tessera::Color3B& color) override;

protected:
    template <typename F>
    void forEachBackground(F apply);

    bool _isPushed = false;
    bool _parentInited = false;
    bool _doesAdjustBackgroundImage = false;
    tessera::Retained<tessera::String> _currentTitle;
    tessera::Color3B _currentTitleColor = tessera::Color3B::WHITE;
    tessera::Retained<tessera::Node> _titleLabel;
    tessera::Retained<Scale9Sprite> _backgroundSprite;
    tessera::Size _preferredSize;
    bool _zoomOnTouchDown = false;
    tessera::Point _labelAnchorPoint;
    // Keyed by the integer state value.
    tessera::Retained<tessera::Dictionary> _titleDispatchTable;             // String
    tessera::Retained<tessera::Dictionary> _titleColorDispatchTable;        // Color3bObject
    tessera::Retained<tessera::Dictionary> _titleLabelDispatchTable;        // Node with the label protocol
    tessera::Retained<tessera::Dictionary> _backgroundSpriteDispatchTable;  // Scale9Sprite
    int _marginV = 2;
    int _marginH = 8;
};

}  // namespace tessera::extension
