#pragma once
// The interfaces through which the owner of a scene document, its root or one of its nodes takes
// part in a read: outlets and custom properties assigned by name, callbacks resolved by name, and
// the notice that a node has been loaded. They hold no data; a class takes part by deriving.
#include "extensions/GUI/control/Invocation.h"
#include "tessera/actions/CallFuncN.h"

namespace tessera {
class Node;
class Object;
}  // namespace tessera

namespace tessera::extension {

class CCBValue;
class NodeLoader;

// A menu item's callback: a member function taking the sender.
using SEL_MenuHandler = void (tessera::Object::*)(tessera::Object* sender);
#define menu_selector(_SELECTOR) static_cast<tessera::extension::SEL_MenuHandler>(&_SELECTOR)

class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() = default;
    // True when the outlet was taken.
    virtual bool onAssignCCBMemberVariable(tessera::Object* target, const char* memberVariableName,
                                           tessera::Node* node) = 0;
    // True when the custom property was taken.
    virtual bool onAssignCCBCustomProperty(tessera::Object* /*target*/, const char* /*memberVariableName*/,
                                           CCBValue* /*value*/) {
        return false;
    }
};

class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() = default;
    virtual SEL_MenuHandler onResolveCCBCCMenuItemSelector(tessera::Object* target, const char* selectorName) = 0;
    virtual tessera::SEL_CallFuncN onResolveCCBCCCallFuncSelector(tessera::Object* /*target*/,
                                                                  const char* /*selectorName*/) {
        return nullptr;
    }
    virtual SEL_ControlHandler onResolveCCBCCControlSelector(tessera::Object* target, const char* selectorName) = 0;
};

class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeLoaded(tessera::Node* node, NodeLoader* nodeLoader) = 0;
};

}  // namespace tessera::extension
