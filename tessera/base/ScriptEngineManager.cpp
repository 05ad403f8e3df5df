#include "tessera/base/ScriptEngineManager.h"

namespace tessera {

namespace {
ScriptEngineManager* s_manager = nullptr;
}  // namespace

ScriptEngineManager* ScriptEngineManager::getInstance() {
    if (s_manager == nullptr) {
        s_manager = new ScriptEngineManager();
    }
    return s_manager;
}

void ScriptEngineManager::destroyInstance() {
    ScriptEngineManager* manager = s_manager;
    if (manager == nullptr) {
        return;
    }
    delete manager;
    s_manager = nullptr;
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
