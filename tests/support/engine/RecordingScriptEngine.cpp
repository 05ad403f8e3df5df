/*
 * Turns each dispatched script event into a flat record that tests can compare, and lists the
 * objects whose proxies are to go, in order of arrival.
 */
#include "tests/support/engine/RecordingScriptEngine.h"

#include "tessera/base/ScriptEvent.h"
#include "tessera/scene/Node.h"

namespace vorta::test {

RecordingScriptEngine::~RecordingScriptEngine() {
    // The flag belongs to the caller and must outlive the engine.
    if (_deleted) *_deleted = true;
}

void RecordingScriptEngine::removeProxiesOfObject(tessera::Object* object) { removed.push_back(object); }

int RecordingScriptEngine::dispatchEvent(tessera::ScriptEvent* event) {
    RecordedScriptEvent r;
    r.kind = event->kind();
    // The first matching payload type wins; an event matching none is still recorded, with its
    // kind alone.
    if (auto* data = event->as<tessera::ScriptEventScheduleData>()) {
        r.handler = data->handler;
        r.elapsed = data->elapsed;
    } else if (auto* data = event->as<tessera::ScriptEventNodeData>()) {
        r.node = data->node;
        r.action = data->action;
        // A second list, since `events` dies with the engine.
        if (lifecycle) lifecycle->emplace_back(r.node, r.action);
    } else if (auto* data = event->as<tessera::ScriptEventTouchData>()) {
        r.node = data->nativeObject;
        r.action = static_cast<int>(data->action);
    } else if (auto* data = event->as<tessera::ScriptEventTouchesData>()) {
        r.node = data->nativeObject;
        r.action = static_cast<int>(data->action);
    } else if (auto* data = event->as<tessera::ScriptEventKeypadData>()) {
        r.node = data->nativeObject;
        r.action = data->action;
    } else if (auto* data = event->as<tessera::ScriptEventAccelerationData>()) {
        r.node = data->nativeObject;
    }
    events.push_back(r);
    return 0;
}

}  // namespace vorta::test
