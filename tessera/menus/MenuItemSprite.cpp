/*
 * Shows one of up to three child images for the normal, pressed and disabled looks. The image
 * setters go through replaceImage, which swaps the child, and then updateImagesVisibility, which
 * picks the look from _enabled. selected() and unselected() switch the looks directly during a
 * touch. The item's size comes from the normal image.
 */
#include "tessera/menus/MenuItemSprite.h"

#include "tessera/base/Create.h"

namespace tessera {

namespace {

constexpr int kNormalTag = 1;
constexpr int kSelectedTag = 2;
constexpr int kDisabledTag = 3;

// Any look may be absent, so a null image is skipped.
void show(Node* image, bool visible) {
    if (image) image->setVisible(visible);
}

}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, MenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    return makeAutoreleased<MenuItemSprite>(&MenuItemSprite::initWithNormalSprite, normal, selected, disabled,
                                            callback);
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const MenuCallback& callback) {
    // Runs first because it sets _enabled, which the image setters below read to choose the
    // visible look.
    initWithHandler(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// `slot` is a reference to the member for the role, so the last line updates the item itself. The
// new image is added before the old one is removed, and a null image simply empties the role.
// Anchor (0, 0) lines the image's corner up with the item's.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(Point(0, 0));
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    // Without this test the same node would be added again and then removed as the old image.
    if (image == _normalImage) return;
    replaceImage(_normalImage, image, kNormalTag);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    // The normal image, or the one already in this role, is never added a second time.
    if (image == _normalImage || image == _selectedImage) return;
    replaceImage(_selectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (image == _normalImage || image == _disabledImage) return;
    replaceImage(_disabledImage, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    // Without a normal image the visibility is left alone. Without a selected image the normal one
    // stays up, so the item does not vanish while pressed.
    if (!_normalImage) return;
    show(_disabledImage, false);
    if (_selectedImage) {
        show(_normalImage, false);
        show(_selectedImage, true);
    } else {
        show(_normalImage, true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (!_normalImage) return;
    show(_normalImage, true);
    show(_selectedImage, false);
    show(_disabledImage, false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Unchanged calls stop here, so enabling an item that is already enabled does not reset the
    // look of a press in progress.
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    if (_enabled) {
        show(_normalImage, true);
        show(_selectedImage, false);
        show(_disabledImage, false);
    } else if (_disabledImage) {
        show(_normalImage, false);
        show(_selectedImage, false);
        show(_disabledImage, true);
    } else {
        // A disabled item without a disabled image falls back to its normal look.
        show(_normalImage, true);
        show(_selectedImage, false);
    }
}

}  // namespace tessera
