#pragma once
// A menu item made of three nodes: the normal, selected and disabled looks (each optional). The
// item shows the one that fits its state.
#include "tessera/menus/MenuItem.h"

namespace tessera {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    Node* getNormalImage() const { return _normalImage; }
    // The item takes the image's size; null keeps the size it has.
    void setNormalImage(Node* image);
    Node* getSelectedImage() const { return _selectedImage; }
    void setSelectedImage(Node* image);
    Node* getDisabledImage() const { return _disabledImage; }
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    virtual void updateImagesVisibility();

    // Puts `image` in the role held by `slot` (a child with `tag`), the previous one removed.
    void replaceImage(Node*& slot, Node* image, int tag);

    Node* _normalImage = nullptr;  // children while set
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

}  // namespace tessera
