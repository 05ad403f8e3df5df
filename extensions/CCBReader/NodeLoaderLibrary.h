#pragma once
// The class names of scene documents and the loaders that build them. The process-wide library
// knows the engine's and the GUI extensions' classes; a name keeps the first loader registered.
#include <map>
#include <string>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera::extension {

class NodeLoader;

class NodeLoaderLibrary : public tessera::Object {
public:
    NodeLoaderLibrary();
    ~NodeLoaderLibrary() override;
    static NodeLoaderLibrary* getInstance();
    // Drops the process-wide library; the next getInstance makes and fills a new one (tests).
    static void destroyInstance();

    void registerDefaultNodeLoaders();
    // A name already registered keeps its loader.
    void registerNodeLoader(const char* className, NodeLoader* loader);
    NodeLoader* getNodeLoader(const char* className) const;
    void purge(bool releaseNodeLoaders);

private:
    std::map<std::string, tessera::Retained<NodeLoader>> _loaders;
};

}  // namespace tessera::extension
