#pragma once
// A menu item that shows one of its sub-items and moves to the next on each activation.
#include <cstdint>

#include "tessera/base/Retained.h"
#include "tessera/menus/MenuItem.h"

namespace tessera {

class Array;

// Tag of the shown sub-item.
inline constexpr int kCurrentItemTag = static_cast<int>(0xC0C05001u);
// The index of a toggle that shows nothing.
inline constexpr uint32_t kNoSubItem = 0xFFFFFFFFu;

class MenuItemToggle : public MenuItem {
public:
    MenuItemToggle();
    ~MenuItemToggle() override;

    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);
    bool initWithItem(MenuItem* item);

    void addSubItem(MenuItem* item);
    Array* getSubItems() const { return _subItems; }
    // Index and shown child stay as they are.
    void setSubItems(Array* items);

    // Nothing for the current index or one at or past the number of sub-items.
    void setSelectedIndex(uint32_t index);
    uint32_t getSelectedIndex() const { return _selectedIndex; }
    // Null while no sub-item is shown.
    MenuItem* getSelectedItem();

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    uint32_t _selectedIndex = kNoSubItem;
    Retained<Array> _subItems;
};

}  // namespace tessera
