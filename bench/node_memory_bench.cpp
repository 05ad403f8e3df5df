// Heap bytes per node of 10,000 plain nodes and of 10,000 sprites in a running scene, on the
// headless 640x960 surface: made and left alone, then in the running scene, then after the
// director's first drawn frame, then after 60 more frames (the figure itself, no baseline; the aim
// is that drawing a node adds next to nothing to what an idle one costs).
#include <malloc.h>

#include <cstdio>
#include <vector>

#include "bench/FrameBench.h"
#include "tessera/base/Create.h"
#include "tessera/base/PoolManager.h"
#include "tessera/director/Director.h"
#include "tessera/scene/Node.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/textures/Texture2D.h"

using namespace tessera;

namespace {

constexpr int kNodes = 10000;

size_t heapInUse() { return mallinfo2().uordblks; }

void report(const char* kind, const char* stage, size_t before, size_t after, size_t size) {
    std::printf("%-7s %-18s %6d  %6.0f B per node (sizeof %zu)\n", kind, stage, kNodes,
                static_cast<double>(after - before) / kNodes, size);
    std::fflush(stdout);
}

// One frame of the director, finished as a presented frame would be (the GL driver's own memory for
// the frame's draws is given back then, not counted against the nodes).
void frame() {
    Director::getInstance()->drawScene();
    glFinish();
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
}

// Makes `kNodes` nodes by `make`, runs them as the children of a scene and reports each stage.
template <class Make>
void measure(const char* kind, size_t size, Make make) {
    Director* director = Director::getInstance();
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    const size_t start = heapInUse();
    std::vector<Node*> nodes;
    nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        Node* node = make(i);
        node->retain();
        nodes.push_back(node);
    }
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    report(kind, "idle", start, heapInUse(), size);

    Scene* scene = Scene::create();
    scene->retain();
    for (Node* node : nodes) scene->addChild(node);
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    report(kind, "running", start, heapInUse(), size);

    director->pushScene(scene);
    frame();
    report(kind, "first drawn frame", start, heapInUse(), size);
    for (int f = 0; f < 60; ++f) frame();
    report(kind, "61 frames", start, heapInUse(), size);

    director->popScene();
    director->drawScene();
    scene->onExit();
    scene->removeAllChildrenWithCleanup(true);
    scene->release();
    for (Node* node : nodes) node->release();
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    frame();
    // What is still held with every node gone: the GL driver's memory for a frame of this many
    // draws, which it keeps for the next frame.
    report(kind, "all released", start, heapInUse(), size);
}

}  // namespace

int main() {
    bench::HeadlessScreen screen(640, 960);
    if (!screen.ok()) return 1;
    std::vector<unsigned char> pixels(32 * 32 * 4, 0xFF);
    Retained<Texture2D> texture(newAutoreleased<Texture2D>());
    texture->initWithData(pixels.data(), Texture2D::PixelFormat::RGBA8888, 32, 32, Size(32, 32));

    measure("node", sizeof(Node), [](int i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 960));
        return node;
    });
    measure("sprite", sizeof(Sprite), [&](int i) -> Node* {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 960));
        return sprite;
    });
    texture = nullptr;
    Director::getInstance()->end();
    Director::getInstance()->mainLoop();
    return 0;
}
