#pragma once
// The scene-reader glue: what scripts need beyond the reader's and the animation manager's script
// classes. cc._Reader.create() makes a reader over the process-wide loader library (with the
// script layer under the empty class name), reader.load(file[, owner[, size]]) and
// cc._Reader.loadScene (with a reader as `this`) read a document into nodes or a scene, and
// animationManager.setCompletedAnimationCallback(target, fn) calls fn on target when a sequence
// completes.
#include <jsapi.h>

#include <string>

#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/LayerLoaders.h"
#include "scripting/javascript/bindings/JSCallbackWrapper.h"
#include "tessera/base/Retained.h"
#include "tessera/layers/Layer.h"

// The root of a document whose class name is empty: it answers every menu-item and control
// callback of the document with its own, which calls the owner's script function of the name
// resolved last (without its ":" characters); it takes every outlet and no custom property.
// Nothing happens while its owner is no script object.
class CCBScriptCallbackProxy : public tessera::Layer,
                               public tessera::extension::CCBSelectorResolver,
                               public tessera::extension::CCBMemberVariableAssigner {
public:
    CCBScriptCallbackProxy();
    ~CCBScriptCallbackProxy() override;
    static CCBScriptCallbackProxy* create();

    tessera::extension::SEL_MenuHandler onResolveCCBCCMenuItemSelector(tessera::Object* target,
                                                                       const char* selectorName) override;
    tessera::extension::SEL_ControlHandler onResolveCCBCCControlSelector(tessera::Object* target,
                                                                         const char* selectorName) override;
    bool onAssignCCBMemberVariable(tessera::Object* target, const char* memberVariableName,
                                   tessera::Node* node) override;
    void onNodeLoaded(tessera::Node*, tessera::extension::NodeLoader*) {}
    // A new proxy with the same owner (not autoreleased, not initialised).
    tessera::extension::CCBSelectorResolver* createNew();

    void menuItemCallback(tessera::Object* sender);
    void controlCallback(tessera::Object* sender, int controlEvent);

    const std::string& getCallbackName() const { return _callbackName; }
    // Undefined until an owner is given.
    JS::Value getJSOwner() const;

private:
    void callOwner();

    std::string _callbackName;
    // Holds the owner value rooted (as the wrapper's `this`) for as long as the VM lives.
    tessera::Retained<JSCallbackWrapper> _owner;
};

class JSLayerLoader : public tessera::extension::LayerLoader {
public:
    static JSLayerLoader* loader();

protected:
    tessera::Node* createNode(tessera::Node* parent, tessera::extension::CCBReader* reader) override;
};

// The completion function of one animation manager and the object it runs on.
class JSCCBAnimationWrapper : public JSCallbackWrapper {
public:
    void animationCompleteCallback();
};

// The registration function of the launch's scene-reader slot.
void register_tesserabuilder_glue(JSContext* cx, JS::HandleObject global);
