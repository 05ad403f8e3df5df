#pragma once
// A menu item showing any label node (a LabelProtocol and RGBAProtocol node). Pressing zooms the
// item to 1.2 times its resting scale; a disabled item shows its label in the disabled colour.
#include "tessera/base/Color.h"
#include "tessera/menus/MenuItem.h"

namespace tessera {

// Tag of the zoom action of a pressed label item.
inline constexpr int kZoomActionTag = static_cast<int>(0xC0C05002u);

class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, const MenuCallback& callback);
    bool initWithLabel(Node* label, const MenuCallback& callback);

    Node* getLabel() const { return _label; }
    // The new label becomes a child with anchor (0, 0) and gives the item its size; the previous
    // one is removed with cleanup.
    void setLabel(Node* label);
    const Color3B& getDisabledColor() const { return _disabledColor; }
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    // The label's text; the item takes the label's new size.
    void setString(const char* text);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    Color3B _colorBackup = Color3B::WHITE;
    float _restScale = 1.0f;
    Color3B _disabledColor = Color3B(126, 126, 126);
    Node* _label = nullptr;  // a child
};

}  // namespace tessera
