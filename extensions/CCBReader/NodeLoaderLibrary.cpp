/*
 * Maps class names from scene documents to loader objects and keeps those loaders retained. The
 * shared library is created on the first request and filled with the stock classes right away,
 * while a library constructed directly stays empty until something is registered. Lookups hand out
 * borrowed pointers, which stay valid only while the library or another owner holds the loader.
 */
#include "extensions/CCBReader/NodeLoaderLibrary.h"

#include "extensions/CCBReader/CCBFileLoader.h"
#include "extensions/CCBReader/ControlLoaders.h"
#include "extensions/CCBReader/LayerLoaders.h"
#include "extensions/CCBReader/MenuItemLoaders.h"
#include "extensions/CCBReader/ParticleSystemQuadLoader.h"
#include "extensions/CCBReader/SpriteLoaders.h"

namespace tessera::extension {

namespace {
NodeLoaderLibrary* s_sharedLibrary = nullptr;
}

NodeLoaderLibrary::NodeLoaderLibrary() = default;

NodeLoaderLibrary::~NodeLoaderLibrary() { purge(true); }

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    if (!s_sharedLibrary) {
        s_sharedLibrary = new NodeLoaderLibrary();
        s_sharedLibrary->registerDefaultNodeLoaders();
    }
    return s_sharedLibrary;
}

void NodeLoaderLibrary::destroyInstance() {
    // Drops the reference that came from new in getInstance. Clearing the pointer afterwards is
    // what lets the next request build a fresh library.
    if (s_sharedLibrary) s_sharedLibrary->release();
    s_sharedLibrary = nullptr;
}

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("CCNode", NodeLoader::loader());
    registerNodeLoader("CCLayer", LayerLoader::loader());
    registerNodeLoader("CCLayerColor", LayerColorLoader::loader());
    registerNodeLoader("CCLayerGradient", LayerGradientLoader::loader());
    registerNodeLoader("CCSprite", SpriteLoader::loader());
    registerNodeLoader("CCLabelBMFont", LabelBMFontLoader::loader());
    registerNodeLoader("CCLabelTTF", LabelTTFLoader::loader());
    registerNodeLoader("CCScale9Sprite", Scale9SpriteLoader::loader());
    registerNodeLoader("CCScrollView", ScrollViewLoader::loader());
    registerNodeLoader("CCBFile", CCBFileLoader::loader());
    registerNodeLoader("CCMenu", MenuLoader::loader());
    registerNodeLoader("CCMenuItemImage", MenuItemImageLoader::loader());
    registerNodeLoader("CCControlButton", ControlButtonLoader::loader());
    registerNodeLoader("CCParticleSystemQuad", ParticleSystemQuadLoader::loader());
}

void NodeLoaderLibrary::registerNodeLoader(const char* className, NodeLoader* loader) {
    if (!className || !loader) return;
    // The emplace call leaves an existing entry untouched. Since getInstance registers the stock
    // names first, replacing one of them in the shared library requires a purge beforehand.
    _loaders.emplace(className, tessera::Retained<NodeLoader>(loader));
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const char* className) const {
    // The key is a std::string, which must not be built from a null pointer, hence the substitute.
    auto found = _loaders.find(className ? className : "");
    return found == _loaders.end() ? nullptr : found->second.get();
}

void NodeLoaderLibrary::purge(bool releaseNodeLoaders) {
    if (!releaseNodeLoaders) {
        // The caller keeps the loaders alive: hand each reference over without releasing it.
        for (auto& entry : _loaders) (void)entry.second.detach();
    }
    _loaders.clear();
}

}  // namespace tessera::extension
