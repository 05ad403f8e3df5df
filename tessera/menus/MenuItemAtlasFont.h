#pragma once
// A label item whose label is a character-map label.
#include "tessera/menus/MenuItemLabel.h"

namespace tessera {

class MenuItemAtlasFont : public MenuItemLabel {
public:
    // Null when the character map cannot be loaded.
    static MenuItemAtlasFont* create(const char* text, const char* charMapFile, int itemWidth, int itemHeight,
                                     char startChar);
    static MenuItemAtlasFont* create(const char* text, const char* charMapFile, int itemWidth, int itemHeight,
                                     char startChar, const MenuCallback& callback);
    // False when the label cannot be made.
    bool initWithString(const char* text, const char* charMapFile, int itemWidth, int itemHeight, char startChar,
                        const MenuCallback& callback);
};

}  // namespace tessera
