#pragma once
// The touchable entry of a Menu: the menu tells it when it is pressed, released and activated; on
// activation it calls its native callback and sends the menu event to the script that owns it.
#include <functional>

#include "tessera/base/Rect.h"
#include "tessera/scene/NodeRGBA.h"

namespace tessera {

// The native action of an item; it receives the item.
using MenuCallback = std::function<void(Object* sender)>;

class MenuItem : public NodeRGBA {
public:
    static MenuItem* create();
    static MenuItem* create(const MenuCallback& callback);
    bool initWithHandler(const MenuCallback& callback);
    void setCallback(const MenuCallback& callback) { _callback = callback; }

    // The item's box in its parent's coordinates.
    Rect rect() const;

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isSelected() const { return _selected; }

protected:
    bool _selected = false;
    bool _enabled = false;
    MenuCallback _callback;
};

}  // namespace tessera
