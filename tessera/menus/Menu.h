#pragma once
// A full-window layer holding menu items: it follows one touch at a time, shows the item under the
// finger as pressed and activates the item the finger is lifted on. It registers ahead of ordinary
// layers (priority -128) and swallows the touches it claims. Its origin is the window's centre.
#include "tessera/layers/LayerRGBA.h"

namespace tessera {

class Array;
class MenuItem;

enum class MenuState : int32_t { Idle = 0, Tracking = 1 };

inline constexpr int kMenuHandlerPriority = -128;

class Menu : public LayerRGBA {
public:
    static Menu* create();
    // The items up to a null argument.
    static Menu* create(MenuItem* item, ...) __attribute__((sentinel));
    static Menu* createWithArray(Array* items);
    // Null when no Director exists.
    bool initWithArray(Array* items);
    bool init() override;

    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    MenuState getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

    // Moves the live registration only; a later re-registration uses the layer's priority again.
    void setHandlerPriority(int priority);
    // Always one-by-one and swallowing.
    void registerWithTouchDispatcher() override;

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    bool ccTouchBegan(Touch* touch, void* event) override;
    void ccTouchMoved(Touch* touch, void* event) override;
    void ccTouchEnded(Touch* touch, void* event) override;
    void ccTouchCancelled(Touch* touch, void* event) override;

    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    // `rows` holds Integer counts of items per row, top row first; only the children the counts
    // cover are placed.
    void alignItemsInColumns(Array* rows);
    // `columns` holds Integer counts of items per column, left column first.
    void alignItemsInRows(Array* columns);

protected:
    // The first visible, enabled item whose box holds the touch, or null.
    MenuItem* findItemForTouch(Touch* touch);

    bool _enabled = false;
    MenuState _state = MenuState::Idle;
    MenuItem* _selectedItem = nullptr;  // a child, not retained
};

}  // namespace tessera
