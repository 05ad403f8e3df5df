/*
 * Turns file names or sprite frames into sprites and passes them to MenuItemSprite, which owns the
 * choice of the look to show. Files are used at initialisation and frames afterwards, through the
 * setters.
 */
#include "tessera/menus/MenuItemImage.h"

#include "tessera/base/Create.h"
#include "tessera/sprites/Sprite.h"

namespace tessera {

namespace {

// A null file name means that the look is not wanted, so no sprite is attempted.
Node* spriteFromFile(const char* file) { return file ? Sprite::create(file) : nullptr; }

}  // namespace

MenuItemImage* MenuItemImage::create() { return makeAutoreleased<MenuItemImage>(); }

MenuItemImage* MenuItemImage::create(const char* normalFile, const char* selectedFile, const char* disabledFile) {
    return create(normalFile, selectedFile, disabledFile, MenuCallback());
}

MenuItemImage* MenuItemImage::create(const char* normalFile, const char* selectedFile, const char* disabledFile,
                                     const MenuCallback& callback) {
    return makeAutoreleased<MenuItemImage>(&MenuItemImage::initWithNormalImage, normalFile, selectedFile,
                                           disabledFile, callback);
}

// An item made this way has no look and takes no size from an image; setNormalSpriteFrame supplies
// both later.
bool MenuItemImage::init() { return initWithNormalSprite(nullptr, nullptr, nullptr, MenuCallback()); }

bool MenuItemImage::initWithNormalImage(const char* normalFile, const char* selectedFile, const char* disabledFile,
                                        const MenuCallback& callback) {
    return initWithNormalSprite(spriteFromFile(normalFile), spriteFromFile(selectedFile),
                                spriteFromFile(disabledFile), callback);
}

// A new sprite is made on every call, so setting the same frame again still replaces the old
// sprite. This look also resizes the item; the other two do not.
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) { setNormalImage(Sprite::createWithSpriteFrame(frame)); }

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

}  // namespace tessera
