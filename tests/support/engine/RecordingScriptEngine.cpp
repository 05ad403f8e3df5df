#include "tests/support/engine/RecordingScriptEngine.h"

#include "tessera/base/ScriptEvent.h"

namespace vorta::test {

RecordingScriptEngine::~RecordingScriptEngine() {
    if (_deleted) *_deleted = true;
}

void RecordingScriptEngine::removeProxiesOfObject(tessera::Object* object) { removed.push_back(object); }

int RecordingScriptEngine::dispatchEvent(tessera::ScriptEvent* event) {
    RecordedScriptEvent r;
    r.kind = event->kind;
    if (event->kind == tessera::ScheduleTickEvent) {
        auto* data = static_cast<tessera::ScriptEventScheduleData*>(event->data);
        r.handler = data->handler;
        r.elapsed = data->elapsed;
    } else if (event->kind == tessera::NodeLifecycleEvent) {
        auto* data = static_cast<tessera::ScriptEventBasicData*>(event->data);
        r.node = data->nativeObject;
        r.action = *static_cast<int*>(data->value);
        if (lifecycle) lifecycle->emplace_back(r.node, r.action);
    }
    events.push_back(r);
    return 0;
}

}  // namespace vorta::test
