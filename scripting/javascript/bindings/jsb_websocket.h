#pragma once
// The script class WebSocket over the engine's WebSocket client: one native socket per script
// object, events into onopen, onmessage, onerror and onclose on the main thread.
#include <jsapi.h>

// Defines the class, its constants and its global on the global object.
void register_jsb_websocket(JSContext* cx, JS::HandleObject global);
