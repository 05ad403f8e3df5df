#pragma once
// Shared pieces of the frame-machinery tests: a script engine that records events, a target that
// counts its calls, and the one platform view of the process on the headless context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/PoolManager.h"
#include "tessera/base/ScriptEngineManager.h"
#include "tessera/base/ScriptEngineProtocol.h"

namespace frametest {

struct RecordedEvent {
    int kind;
    int handler;
    float elapsed;
};

// Kind 2, like the script host; records every event and answers 0.
class RecordingEngine : public tessera::ScriptEngineProtocol {
public:
    int getScriptKind() override { return tessera::kScriptKindJavaScript; }
    void removeProxiesOfObject(tessera::Object*) override {}
    void dropScriptHandler(int) override {}
    int dispatchEvent(tessera::ScriptEvent* event) override {
        RecordedEvent r{event->kind, 0, 0};
        if (event->kind == tessera::ScheduleTickEvent) {
            auto* data = static_cast<tessera::ScriptEventScheduleData*>(event->data);
            r.handler = data->handler;
            r.elapsed = data->elapsed;
        }
        events.push_back(r);
        return 0;
    }
    std::vector<RecordedEvent> events;
};

// Drains what a test autoreleased.
inline void drainPool() { tessera::PoolManager::sharedPoolManager()->pop(); }

}  // namespace frametest

namespace tessera {
class CCEAGLView;
}

namespace frametest {

// The process's platform view: 320 x 480 points at scale 2 (640 x 960 pixels, RGBA8 + depth 16) on
// the headless test context, in the window and given to the director. Made again when another
// view took its place. Null when there is no GL.
tessera::CCEAGLView* mainView();

}  // namespace frametest
