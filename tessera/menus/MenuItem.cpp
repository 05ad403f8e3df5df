#include "tessera/menus/MenuItem.h"

#include "tessera/base/Create.h"
#include "tessera/base/Retained.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/base/ScriptEngineProtocol.h"

namespace tessera {

MenuItem* MenuItem::create() { return create(MenuCallback()); }

MenuItem* MenuItem::create(const MenuCallback& callback) {
    return makeAutoreleased<MenuItem>(&MenuItem::initWithHandler, callback);
}

bool MenuItem::initWithHandler(const MenuCallback& callback) {
    setAnchorPoint(Point(0.5f, 0.5f));
    _callback = callback;
    _selected = false;
    _enabled = true;
    return true;
}

Rect MenuItem::rect() const {
    return Rect(_position.x - _contentSize.width * _anchorPoint.x, _position.y - _contentSize.height * _anchorPoint.y,
                _contentSize.width, _contentSize.height);
}

void MenuItem::activate() {
    if (!_enabled) return;
    // A callback may take the item out of its menu (a button closing its own screen): the item
    // lives until the script has been told too.
    Retained<MenuItem> keepAlive(this);
    if (_callback) _callback(this);
    if (_scriptKind == kScriptKindNone) return;
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->installedEngine();
    if (!engine) return;
    ScriptEvent event(ScriptEventMenuItemData{this});
    engine->dispatchEvent(&event);
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

}  // namespace tessera
