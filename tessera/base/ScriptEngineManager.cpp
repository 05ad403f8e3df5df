#include "tessera/base/ScriptEngineManager.h"

#include <atomic>
#include <mutex>

namespace tessera {

namespace {
// Every engine object's destructor asks for the holder, also on loader threads, so the first
// calls may come from two threads at once: one of them makes it, the other waits for it.
std::atomic<ScriptEngineManager*> s_manager{nullptr};
std::mutex s_creation;
}  // namespace

ScriptEngineManager* ScriptEngineManager::getInstance() {
    ScriptEngineManager* manager = s_manager.load(std::memory_order_acquire);
    if (manager != nullptr) {
        return manager;
    }
    std::lock_guard<std::mutex> lock(s_creation);
    manager = s_manager.load(std::memory_order_relaxed);
    if (manager == nullptr) {
        manager = new ScriptEngineManager();
        s_manager.store(manager, std::memory_order_release);
    }
    return manager;
}

void ScriptEngineManager::destroyInstance() {
    ScriptEngineManager* manager = s_manager.load(std::memory_order_acquire);
    if (manager == nullptr) {
        return;
    }
    // Still installed while it goes: objects the engine destroys on its way out find the holder
    // (by then without an engine) instead of making a new one.
    delete manager;
    s_manager.store(nullptr, std::memory_order_release);
}

ScriptEngineManager::~ScriptEngineManager() {
    setScriptEngine(nullptr);
}

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* engine) {
    if (engine == _engine) {
        return;
    }
    // The old engine is taken out before it is deleted: objects it destroys on its way out must
    // not report to an engine that is half gone.
    ScriptEngineProtocol* old = _engine;
    _engine = nullptr;
    delete old;
    _engine = engine;
}

}  // namespace tessera
