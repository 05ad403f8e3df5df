#pragma once
// Loaders of the menu items: the callback and enabled flag of every item, the three frames of an
// image item.
#include "extensions/CCBReader/NodeLoader.h"

namespace tessera::extension {

// Not registered: the base of the item loaders.
class MenuItemLoader : public NodeLoader {
protected:
    void applyBlock(tessera::Node* node, tessera::Node* parent, const char* name, const BlockData* value, CCBReader* reader) override;
    void applyCheck(tessera::Node* node, tessera::Node* parent, const char* name, bool value, CCBReader* reader) override;
};

class MenuItemImageLoader : public MenuItemLoader {
public:
    static MenuItemImageLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, CCBReader* reader) override;
    void applySpriteFrame(tessera::Node* node, tessera::Node* parent, const char* name, tessera::SpriteFrame* value, CCBReader* reader) override;
};

}  // namespace tessera::extension
