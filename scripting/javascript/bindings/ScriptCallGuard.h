#pragma once
// Every call from native code into scripts goes through one of these: it enters the realm of the
// target (the host's global when none is given) and, when the outermost entry leaves, reports any
// exception still pending into script_log and clears it. Nested entries (a script calling a
// native that runs script again) leave the exception pending for the calling script to catch.
#include <jsapi.h>

#include "scripting/javascript/bindings/ScriptingCore.h"

class ScriptCallGuard {
public:
    explicit ScriptCallGuard(JSContext* cx, JSObject* target = nullptr);
    ~ScriptCallGuard();

    ScriptCallGuard(const ScriptCallGuard&) = delete;
    ScriptCallGuard& operator=(const ScriptCallGuard&) = delete;

    // Whether this is the outermost entry.
    bool isOutermost() const { return _outermost; }

private:
    ScriptingCore* _host;
    bool _outermost;
    JSAutoRealm _realm;
};
