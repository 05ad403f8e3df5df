/*
 * Connects menu items to their callbacks and gives image items their frames.
 * NodeLoader::parseProperties resolves the handler or frame first and then calls the apply methods
 * here, with null when nothing was found. Each method checks the name before the value, so an
 * unexpected name is logged even when its value is null.
 */
#include "extensions/CCBReader/MenuItemLoaders.h"

#include <cstring>
#include <string>

#include "tessera/base/Create.h"
#include "tessera/menus/MenuItem.h"
#include "tessera/menus/MenuItemImage.h"

namespace tessera::extension {

using tessera::Node;

void MenuItemLoader::applyBlock(Node* node, Node*, const char* name, const BlockData* value, CCBReader*) {
    auto* item = dynamic_cast<tessera::MenuItem*>(node);
    if (!item || std::string(name) != "block") {
        unexpectedProperty(name);
        return;
    }
    // Null means that no handler was resolved; the item keeps the callback it has.
    if (!value) return;
    // The target is not retained: it is the document root or the owner, as for every callback
    // the document resolves.
    tessera::Object* target = value->target;
    SEL_MenuHandler selector = value->selMenuHandler;
    // Target and selector are captured by value because the BlockData is a local of
    // parseProperties and is gone when the item fires. The target has to outlive the item.
    item->setCallback([target, selector](tessera::Object* sender) { (target->*selector)(sender); });
}

void MenuItemLoader::applyCheck(Node* node, Node* parent, const char* name, bool value, CCBReader* reader) {
    auto* item = dynamic_cast<tessera::MenuItem*>(node);
    if (item && std::strcmp(name, "isEnabled") == 0)
        item->setEnabled(value);
    else
        NodeLoader::applyCheck(node, parent, name, value, reader);
}

MenuItemImageLoader* MenuItemImageLoader::loader() { return tessera::newAutoreleased<MenuItemImageLoader>(); }

Node* MenuItemImageLoader::createNode(Node*, CCBReader*) { return tessera::MenuItemImage::create(); }

void MenuItemImageLoader::applySpriteFrame(Node* node, Node*, const char* name, tessera::SpriteFrame* value, CCBReader*) {
    auto* item = dynamic_cast<tessera::MenuItemImage*>(node);
    const std::string n = name;
    if (!item || (n != "normalSpriteFrame" && n != "selectedSpriteFrame" && n != "disabledSpriteFrame")) {
        unexpectedProperty(name);
        return;
    }
    // A frame that was not found leaves the item's current one in place.
    if (!value) return;
    if (n == "normalSpriteFrame")
        item->setNormalSpriteFrame(value);
    else if (n == "selectedSpriteFrame")
        item->setSelectedSpriteFrame(value);
    else
        item->setDisabledSpriteFrame(value);
}

}  // namespace tessera::extension
