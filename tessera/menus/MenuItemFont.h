#pragma once
// A label item whose label is a system-font label. New items take the process-wide default font
// name and size; changing the defaults leaves existing items alone.
#include <cstdint>
#include <string>

#include "tessera/menus/MenuItemLabel.h"

namespace tessera {

class MenuItemFont : public MenuItemLabel {
public:
    static void setFontSize(uint32_t size);
    static uint32_t getFontSize();
    static void setFontName(const char* name);
    static const char* getFontName();

    static MenuItemFont* create(const char* text);
    static MenuItemFont* create(const char* text, const MenuCallback& callback);
    bool initWithString(const char* text, const MenuCallback& callback);

    // Store the value and rebuild the label with the current text.
    void setFontSizeObj(uint32_t size);
    uint32_t getFontSizeObj() const { return _fontSize; }
    void setFontNameObj(const char* name);
    const char* getFontNameObj() const { return _fontName.c_str(); }

protected:
    void recreateLabel();

    uint32_t _fontSize = 0;
    std::string _fontName;
};

}  // namespace tessera
