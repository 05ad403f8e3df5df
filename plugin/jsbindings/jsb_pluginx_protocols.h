#pragma once
// The plugin framework's classes in the script namespace "plugin": PluginProtocol, the six
// protocols and PluginManager. Run on every new VM, before the plugin extras.
#include <jsapi.h>

void register_all_pluginx_protocols(JSContext* cx, JS::HandleObject global);

// The namespace object "plugin" of the global (made when missing); null on failure.
JSObject* pluginx_namespace(JSContext* cx, JS::HandleObject global);

// The classes' prototypes for the extras (null before registration).
JSObject* pluginx_prototype_of(const char* className);
