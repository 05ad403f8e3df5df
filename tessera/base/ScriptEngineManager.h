#pragma once
// Holder of the installed script engine (owned).
#include "tessera/base/ScriptEngineProtocol.h"

namespace tessera {

class ScriptEngineManager {
public:
    // Created on the first call, with no engine.
    static ScriptEngineManager* getInstance();
    // Deletes the installed engine, then the holder.
    static void destroyInstance();

    // Deletes the engine installed before and installs `engine`; installing the engine that is
    // already installed changes nothing.
    void setScriptEngine(ScriptEngineProtocol* engine);
    ScriptEngineProtocol* installedEngine() const { return _engine; }

private:
    ScriptEngineManager() = default;
    ~ScriptEngineManager();
    ScriptEngineManager(const ScriptEngineManager&) = delete;
    ScriptEngineManager& operator=(const ScriptEngineManager&) = delete;

    ScriptEngineProtocol* _engine = nullptr;
};

}  // namespace tessera
