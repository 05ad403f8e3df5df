#pragma once
// A script engine for tests: installed in the ScriptEngineManager (which owns and deletes it), it
// records every event and every destroyed object reported to it, and answers 0 (so a script
// touch-began handler declines the touch).
#include <utility>
#include <vector>

#include "tessera/base/ScriptEngineProtocol.h"

namespace vorta::test {

struct RecordedScriptEvent {
    int kind = 0;
    int handler = 0;                         // schedule ticks
    float elapsed = 0;                       // schedule ticks
    tessera::Object* node = nullptr;         // life-cycle, touch, key and acceleration events
    int action = 0;                          // life-cycle, touch and key events
};

class RecordingScriptEngine : public tessera::ScriptEngineProtocol {
public:
    // `deleted`, when given, becomes true when the engine is deleted.
    explicit RecordingScriptEngine(int kind = tessera::kScriptKindJavaScript, bool* deleted = nullptr)
        : _kind(kind), _deleted(deleted) {}
    ~RecordingScriptEngine() override;

    int getScriptKind() override { return _kind; }
    void removeProxiesOfObject(tessera::Object* object) override;
    void dropScriptHandler(int) override {}
    int dispatchEvent(tessera::ScriptEvent* event) override;

    std::vector<RecordedScriptEvent> events;
    std::vector<const void*> removed;
    // Node life-cycle events also go here as (node, action) when set (it outlives the engine).
    std::vector<std::pair<tessera::Object*, int>>* lifecycle = nullptr;

private:
    int _kind;
    bool* _deleted;
};

}  // namespace vorta::test
