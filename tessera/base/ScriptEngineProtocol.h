#pragma once
// The one interface through which the engine talks to the installed script engine.
#include "tessera/base/ScriptEvent.h"

namespace tessera {

class Object;

// Values of ScriptEngineProtocol::getScriptKind.
enum ScriptKind {
    kScriptKindNone = 0,        // what a node stores when no engine is installed
    kScriptKindOther = 1,       // another language; never installed in this system
    kScriptKindJavaScript = 2,  // the script host of this system
};

class ScriptEngineProtocol {
public:
    virtual ~ScriptEngineProtocol() = default;

    virtual int getScriptKind() = 0;
    // The native object is being destroyed: drop the script object bound to it.
    virtual void removeProxiesOfObject(Object* object) = 0;
    // A script handler is no longer used.
    virtual void dropScriptHandler(int handler) = 0;
    // Delivers one event. The result matters only for a single-touch began event, where non-zero
    // means the script claimed the touch.
    virtual int dispatchEvent(ScriptEvent* event) = 0;
};

}  // namespace tessera
