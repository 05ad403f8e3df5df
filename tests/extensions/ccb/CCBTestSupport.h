#pragma once
// The scene-reader tests' common ground: a director on the headless frame buffer under the manual
// clock, the written documents as the bundle (the test sounds on the search path), a library with
// the test root class, and owners and roots that record what a read hands them.
#include <map>
#include <string>
#include <vector>

#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/LayerLoaders.h"
#include "extensions/CCBReader/NodeLoaderLibrary.h"
#include "os/foundation/Paths.h"
#include "tessera/base/Create.h"
#include "tessera/base/Data.h"
#include "tessera/base/Retained.h"
#include "tessera/layers/Layer.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/scene/Scene.h"
#include "tests/support/TestSupport.h"
#include "tests/tessera/sprites/SpriteTestSupport.h"

namespace ccb_test {

using namespace tessera::extension;

// Records outlets and resolves the callbacks the documents name: "onMenu", "onButton", "onHalf".
class TestOwner : public tessera::Object, public CCBMemberVariableAssigner, public CCBSelectorResolver {
public:
    bool onAssignCCBMemberVariable(tessera::Object* target, const char* name, tessera::Node* node) override {
        outlets[name] = node;
        outletTargets[name] = target;
        return true;
    }
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(tessera::Object*, const char* name) override {
        return std::string(name) == "onMenu" ? menu_selector(TestOwner::onMenu) : nullptr;
    }
    tessera::SEL_CallFuncN onResolveCCBCCCallFuncSelector(tessera::Object*, const char* name) override {
        return std::string(name) == "onHalf" ? callfuncN_selector(TestOwner::onHalf) : nullptr;
    }
    SEL_ControlHandler onResolveCCBCCControlSelector(tessera::Object*, const char* name) override {
        return std::string(name) == "onButton" ? cccontrol_selector(TestOwner::onButton) : nullptr;
    }
    void onMenu(tessera::Object* sender) { calls.push_back(sender ? "onMenu(sender)" : "onMenu"); }
    void onHalf(tessera::Node*) { calls.push_back("onHalf"); }
    void onButton(tessera::Object*, int event) { calls.push_back("onButton " + std::to_string(event)); }

    std::map<std::string, tessera::Node*> outlets;
    std::map<std::string, tessera::Object*> outletTargets;
    std::vector<std::string> calls;
};

// A document root that takes part itself: outlets of the root, the "onRoot" callback, custom
// properties and the node-loaded notice.
class TestRoot : public tessera::Layer,
                 public CCBMemberVariableAssigner,
                 public CCBSelectorResolver,
                 public NodeLoaderListener {
public:
    static TestRoot* create() { return tessera::makeAutoreleased<TestRoot>(); }
    bool onAssignCCBMemberVariable(tessera::Object*, const char* name, tessera::Node* node) override {
        outlets[name] = node;
        return true;
    }
    bool onAssignCCBCustomProperty(tessera::Object*, const char* name, CCBValue* value) override {
        custom[name] = value;
        return true;
    }
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(tessera::Object*, const char*) override { return nullptr; }
    tessera::SEL_CallFuncN onResolveCCBCCCallFuncSelector(tessera::Object*, const char* name) override {
        return std::string(name) == "onRoot" ? callfuncN_selector(TestRoot::onRoot) : nullptr;
    }
    SEL_ControlHandler onResolveCCBCCControlSelector(tessera::Object*, const char*) override { return nullptr; }
    void onNodeLoaded(tessera::Node*, NodeLoader*) override { ++loadedNotices; }
    void onRoot(tessera::Node* node) { calls.push_back(node == this ? "onRoot(root)" : "onRoot"); }

    std::map<std::string, tessera::Node*> outlets;
    std::map<std::string, tessera::Retained<CCBValue>> custom;
    std::vector<std::string> calls;
    int loadedNotices = 0;
};

class TestRootLoader : public LayerLoader {
public:
    static TestRootLoader* loader() { return tessera::newAutoreleased<TestRootLoader>(); }

protected:
    tessera::Node* createNode(tessera::Node*, CCBReader*) override { return TestRoot::create(); }
};

inline std::string ccbiFixture(const std::string& name) { return std::string(VORTA_CCBI_FIXTURES) + "/" + name; }

inline std::string fileBytes(const std::string& path) {
    unsigned long size = 0;
    unsigned char* bytes = tessera::FileUtils::getInstance()->getFileData(path.c_str(), "rb", &size);
    std::string data(reinterpret_cast<const char*>(bytes), size);
    delete[] bytes;
    return data;
}

class CCBFixture : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        home_ = std::make_unique<vorta::test::ScopedAppHome>();
        os::Paths::instance().setBundleRoot(VORTA_CCBI_FIXTURES);
        tessera::FileUtils::destroyInstance();
        tessera::FileUtils::getInstance()->addSearchPath(VORTA_AUDIO_FIXTURES);
        library = tessera::adoptRetained(new NodeLoaderLibrary());
        library->registerDefaultNodeLoaders();
        library->registerNodeLoader("TestRoot", TestRootLoader::loader());
        owner = tessera::adoptRetained(new TestOwner());
    }
    void TearDown() override {
        // A tree that never ran in a scene still holds the actions its auto-played timelines
        // started (a running action and its node keep each other).
        for (auto& root : roots) root->cleanup();
        roots.clear();
        CCBReader::setResolutionScale(1.0f);
        owner = nullptr;
        library = nullptr;
        NodeLoaderLibrary::destroyInstance();
        SpriteFixture::TearDown();
        home_.reset();
    }

    // A fresh reader over the test library with the owner as assigner and resolver.
    CCBReader* newReader() {
        auto* reader = new CCBReader(library, owner.get(), owner.get());
        reader->autorelease();
        return reader;
    }
    tessera::Node* read(const char* file, tessera::Size parentSize = tessera::Size(200, 100)) {
        return track(newReader()->readNodeGraphFromFile(file, owner, parentSize));
    }
    // Keeps a root a read gave until the test ends.
    tessera::Node* track(tessera::Node* root) {
        if (root) roots.emplace_back(root);
        return root;
    }
    tessera::Node* readBytes(const std::string& bytes) {
        tessera::Retained<tessera::Data> data =
            tessera::adoptRetained(new tessera::Data(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size())));
        return track(newReader()->readNodeGraphFromData(data, owner, tessera::Size(200, 100)));
    }
    // Runs a scene holding `node` and primes its actions, so the next frame of dt moves them by dt.
    void runInScene(tessera::Node* node) {
        tessera::Scene* scene = tessera::Scene::create();
        scene->addChild(node);
        director->runWithScene(scene);
        frame(0);
    }
    static CCBAnimationManager* managerOf(tessera::Node* node) {
        return dynamic_cast<CCBAnimationManager*>(node->getUserObject());
    }
    static tessera::Node* child(tessera::Node* node, unsigned int index) {
        return static_cast<tessera::Node*>(node->getChildren()->getObjectAtIndex(index));
    }

    tessera::Retained<NodeLoaderLibrary> library;
    tessera::Retained<TestOwner> owner;
    std::vector<tessera::Retained<tessera::Node>> roots;

private:
    std::unique_ptr<vorta::test::ScopedAppHome> home_;
};

}  // namespace ccb_test
