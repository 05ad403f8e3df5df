#pragma once
// A sprite item whose looks are sprites made from image files or sprite frames. An image that
// cannot be loaded leaves that look absent.
#include "tessera/menus/MenuItemSprite.h"

namespace tessera {

class SpriteFrame;

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const char* normalFile, const char* selectedFile, const char* disabledFile = nullptr);
    static MenuItemImage* create(const char* normalFile, const char* selectedFile, const char* disabledFile,
                                 const MenuCallback& callback);
    bool init() override;
    bool initWithNormalImage(const char* normalFile, const char* selectedFile, const char* disabledFile,
                             const MenuCallback& callback);

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
};

}  // namespace tessera
