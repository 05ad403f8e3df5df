/*
 * Builds a character-map label from the text and the map's cell size, then hands it to
 * initWithLabel, which makes it the item's child and gives the item its size.
 */
#include "tessera/menus/MenuItemAtlasFont.h"

#include "tessera/base/Create.h"
#include "tessera/labels/LabelAtlas.h"

namespace tessera {

// An empty callback is valid: MenuItem::activate tests it before calling.
MenuItemAtlasFont* MenuItemAtlasFont::create(const char* text, const char* charMapFile, int itemWidth, int itemHeight,
                                             char startChar) {
    return create(text, charMapFile, itemWidth, itemHeight, startChar, MenuCallback());
}

MenuItemAtlasFont* MenuItemAtlasFont::create(const char* text, const char* charMapFile, int itemWidth, int itemHeight,
                                             char startChar, const MenuCallback& callback) {
    return makeAutoreleased<MenuItemAtlasFont>(&MenuItemAtlasFont::initWithString, text, charMapFile, itemWidth,
                                               itemHeight, startChar, callback);
}

// startChar passes through unsigned char because plain char may be signed. The byte 0xE9 would
// otherwise be -23 and widen to 4294967273 instead of 233.
bool MenuItemAtlasFont::initWithString(const char* text, const char* charMapFile, int itemWidth, int itemHeight,
                                       char startChar, const MenuCallback& callback) {
    // A label without its character map would draw nothing and measure nothing: no item.
    LabelAtlas* label = LabelAtlas::create(text, charMapFile, static_cast<unsigned int>(itemWidth),
                                           static_cast<unsigned int>(itemHeight), static_cast<unsigned int>(
                                               static_cast<unsigned char>(startChar)));
    if (!label) return false;
    return initWithLabel(label, callback);
}

}  // namespace tessera
