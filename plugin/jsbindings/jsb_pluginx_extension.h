#pragma once
// What the plugin classes get besides their tables: the listener setters, the call-by-name
// functions with PluginParam arguments, and the PluginParam class. Runs after
// register_all_pluginx_protocols on every new VM.
#include <jsapi.h>

void register_plugin_extras(JSContext* cx, JS::HandleObject global);

// PluginParam on the namespace object "plugin".
void js_register_plugin_PluginParam(JSContext* cx, JS::HandleObject ns);
