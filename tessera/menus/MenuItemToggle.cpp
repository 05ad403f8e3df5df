#include "tessera/menus/MenuItemToggle.h"

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"

namespace tessera {

MenuItemToggle::MenuItemToggle() = default;
MenuItemToggle::~MenuItemToggle() = default;

MenuItemToggle* MenuItemToggle::create() { return create(nullptr); }

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    return makeAutoreleased<MenuItemToggle>(&MenuItemToggle::initWithItem, item);
}

bool MenuItemToggle::initWithItem(MenuItem* item) {
    initWithHandler(MenuCallback());
    _subItems = adoptRetained(new Array());
    _subItems->init();
    if (item) _subItems->addObject(item);
    _selectedIndex = kNoSubItem;
    setSelectedIndex(0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    // A toggle made by its plain constructor has no list until its init: the first item starts one.
    if (!_subItems) {
        _subItems = adoptRetained(new Array());
        _subItems->init();
    }
    _subItems->addObject(item);
}

void MenuItemToggle::setSubItems(Array* items) { _subItems = items; }

void MenuItemToggle::setSelectedIndex(uint32_t index) {
    if (index == _selectedIndex || !_subItems || index >= _subItems->count()) return;
    _selectedIndex = index;
    if (Node* shown = getChildByTag(kCurrentItemTag)) shown->removeFromParentAndCleanup(false);
    auto* item = static_cast<MenuItem*>(_subItems->getObjectAtIndex(index));
    addChild(item, 0, kCurrentItemTag);
    const Size& size = item->getContentSize();
    setContentSize(size);
    item->setPosition(Point(size.width / 2, size.height / 2));
}

MenuItem* MenuItemToggle::getSelectedItem() {
    // Nothing without sub-items, nor before the first selection.
    if (!_subItems || _subItems->count() == 0 || _selectedIndex == kNoSubItem) return nullptr;
    // A shorter list set since the selection keeps the index: the last item stands for it until
    // the next activation brings the index back into the list.
    const uint32_t last = _subItems->count() - 1;
    return static_cast<MenuItem*>(_subItems->getObjectAtIndex(_selectedIndex < last ? _selectedIndex : last));
}

void MenuItemToggle::selected() {
    MenuItem* shown = getSelectedItem();
    if (!shown) return;
    MenuItem::selected();
    shown->selected();
}

void MenuItemToggle::unselected() {
    MenuItem* shown = getSelectedItem();
    if (!shown) return;
    MenuItem::unselected();
    shown->unselected();
}

void MenuItemToggle::activate() {
    if (!_enabled || !getSelectedItem()) return;
    // Unsigned: no selection yet (the largest index) selects the first item.
    setSelectedIndex((_selectedIndex + 1) % _subItems->count());
    MenuItem::activate();
}

void MenuItemToggle::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    if (!_subItems) return;
    for (unsigned int i = 0; i < _subItems->count(); ++i)
        static_cast<MenuItem*>(_subItems->getObjectAtIndex(i))->setEnabled(enabled);
}

}  // namespace tessera
