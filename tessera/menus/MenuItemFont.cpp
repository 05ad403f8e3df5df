/*
 * Builds text items from a font name and size. The defaults are shared by the process and copied
 * into each item by initWithString; the per-item setters change the copy and go through
 * recreateLabel.
 */
#include "tessera/menus/MenuItemFont.h"

#include "tessera/base/Create.h"
#include "tessera/labels/LabelTTF.h"

namespace tessera {

namespace {

// A function-local static is built on first use, so other static initialisers can call it whatever
// their order.
std::string& defaultFontName() {
    static std::string name = "Marker Felt";
    return name;
}

uint32_t s_defaultFontSize = 32;

}  // namespace

void MenuItemFont::setFontSize(uint32_t size) { s_defaultFontSize = size; }
uint32_t MenuItemFont::getFontSize() { return s_defaultFontSize; }
// A null name becomes the empty string, as std::string cannot be assigned from null.
void MenuItemFont::setFontName(const char* name) { defaultFontName() = name ? name : ""; }
const char* MenuItemFont::getFontName() { return defaultFontName().c_str(); }

MenuItemFont* MenuItemFont::create(const char* text) { return create(text, MenuCallback()); }

MenuItemFont* MenuItemFont::create(const char* text, const MenuCallback& callback) {
    return makeAutoreleased<MenuItemFont>(&MenuItemFont::initWithString, text, callback);
}

bool MenuItemFont::initWithString(const char* text, const MenuCallback& callback) {
    _fontName = defaultFontName();
    _fontSize = s_defaultFontSize;
    LabelTTF* label = LabelTTF::create(text, _fontName.c_str(), static_cast<float>(_fontSize));
    initWithLabel(label, callback);
    return true;
}

void MenuItemFont::setFontSizeObj(uint32_t size) {
    _fontSize = size;
    recreateLabel();
}

void MenuItemFont::setFontNameObj(const char* name) {
    _fontName = name ? name : "";
    recreateLabel();
}

void MenuItemFont::recreateLabel() {
    // The text is read from the old label before setLabel removes it. A label without
    // LabelProtocol, or none, gives empty text.
    auto* current = dynamic_cast<LabelProtocol*>(_label);
    setLabel(LabelTTF::create(current ? current->getString() : "", _fontName.c_str(), static_cast<float>(_fontSize)));
}

}  // namespace tessera
