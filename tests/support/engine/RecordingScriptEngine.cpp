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
    switch (event->kind) {
        case tessera::ScheduleTickEvent: {
            auto* data = static_cast<tessera::ScriptEventScheduleData*>(event->data);
            r.handler = data->handler;
            r.elapsed = data->elapsed;
            break;
        }
        case tessera::NodeLifecycleEvent: {
            auto* data = static_cast<tessera::ScriptEventBasicData*>(event->data);
            r.node = data->nativeObject;
            r.action = *static_cast<int*>(data->value);
            if (lifecycle) lifecycle->emplace_back(r.node, r.action);
            break;
        }
        case tessera::SingleTouchEvent: {
            auto* data = static_cast<tessera::ScriptEventTouchData*>(event->data);
            r.node = data->nativeObject;
            r.action = data->action;
            break;
        }
        case tessera::MultiTouchEvent: {
            auto* data = static_cast<tessera::ScriptEventTouchesData*>(event->data);
            r.node = data->nativeObject;
            r.action = data->action;
            break;
        }
        case tessera::KeyPressEvent: {
            auto* data = static_cast<tessera::ScriptEventKeypadData*>(event->data);
            r.node = data->nativeObject;
            r.action = data->action;
            break;
        }
        case tessera::AccelerationEvent:
            r.node = static_cast<tessera::ScriptEventBasicData*>(event->data)->nativeObject;
            break;
        default:
            break;
    }
    events.push_back(r);
    return 0;
}

}  // namespace vorta::test
