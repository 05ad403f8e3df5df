// The scene reader against building the same nodes by hand, on the headless surface, in one run,
// for three documents (bench/scene_reader), each read from its bytes by CCBReader:
// - "bench.ccbi", a layer with 2,000 sprites, each placed, turned, scaled, tinted, faded and
//   visible, half showing an image file, half a frame of a sheet, against the same 2,001 nodes
//   made in C++ with the same calls the loaders make (a frame made of the file's texture, found
//   once, or taken from the sheet's cache per sprite);
// - "mixed.ccbi", a layer of 2,000 nodes, alternately a sprite of an image file (already in the
//   texture cache; six properties) and a colour layer (four), against Sprite::create(file) and
//   LayerColor::create() with the same setters;
// - "sprites.ccbi" (make_file_sprites.py), a layer of 2,000 sprites each naming the one image file
//   (placed, tinted, faded, scaled and turned), a colour layer after each, against
//   Sprite::createWithTexture() of the file's texture, found once, and against Sprite::create(file)
//   for each, with LayerColor::create() and the same setters.
// The sides' repetitions are interleaved; printed are the medians and the ratio (reader / C++), of
// wall time and of the thread's CPU time (steadier on a loaded machine).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/FrameBench.h"
#include "bench/CpuTime.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/NodeLoaderLibrary.h"
#include "os/foundation/Paths.h"
#include "tessera/base/Create.h"
#include "tessera/base/Data.h"
#include "tessera/base/PoolManager.h"
#include "tessera/config/Configuration.h"
#include "tessera/layers/Layer.h"
#include "tessera/layers/LayerColor.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/sprites/SpriteFrameCache.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureCache.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tessera;
using tessera::extension::CCBReader;
using tessera::extension::NodeLoaderLibrary;

constexpr int kSprites = 2000;  // as make_scene.py writes
constexpr int kRounds = 21;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The documents' root: a layer of the screen's size.
Layer* rootLayer() {
  Layer* root = Layer::create();
  root->setPosition(Point(0, 0));
  root->setContentSize(Size(640, 960));
  return root;
}

// The nodes of the document, made by hand.
Node* byHand() {
  Layer* root = rootLayer();
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  Texture2D* texture = TextureCache::getInstance()->addImage("red.png");
  const Size size = texture->getContentSize();
  for (int i = 0; i < kSprites; ++i) {
    Sprite* sprite = Sprite::create();
    sprite->setPosition(Point(static_cast<float>(i % 40 * 16) + 0.5f, static_cast<float>(i / 40 * 16) + 0.25f));
    SpriteFrame* frame = nullptr;
    if (i % 2 == 0) {
      frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height));
    } else {
      frame = frames->getSpriteFrameByName(i % 4 == 1 ? "green" : "white");
    }
    sprite->setDisplayFrame(frame);
    sprite->setColor(Color3B(static_cast<GLubyte>(i % 256), static_cast<GLubyte>(255 - i % 256), 128));
    sprite->setOpacity(static_cast<GLubyte>(128 + i % 128));
    sprite->setScaleX(1.0f + static_cast<float>(i % 3) * 0.25f);
    sprite->setScaleY(1.5f);
    sprite->setRotation(static_cast<float>(i % 360));
    sprite->setVisible(true);
    root->addChild(sprite);
  }
  return root;
}

// A sprite of the image file set as the mixed and file-sprite documents set them (rows of the
// given height).
Sprite* fileSprite(Sprite* sprite, int i, float rowHeight) {
  sprite->setPosition(Point(static_cast<float>(i % 40 * 16) + 0.5f, static_cast<float>(i / 40) * rowHeight + 0.25f));
  sprite->setColor(Color3B(static_cast<GLubyte>(i % 256), static_cast<GLubyte>(255 - i % 256), 128));
  sprite->setOpacity(static_cast<GLubyte>(128 + i % 128));
  sprite->setScaleX(1.0f + static_cast<float>(i % 3) * 0.25f);
  sprite->setScaleY(1.5f);
  sprite->setRotation(static_cast<float>(i % 360));
  return sprite;
}

// A colour layer of the mixed and file-sprite documents.
LayerColor* colourLayer(int i, float rowHeight) {
  LayerColor* layer = LayerColor::create();
  layer->setPosition(Point(static_cast<float>(i % 40 * 16), static_cast<float>(i / 40) * rowHeight));
  layer->setContentSize(Size(16, static_cast<float>(8 + i % 8)));
  layer->setColor(Color3B(static_cast<GLubyte>(255 - i % 256), 64, static_cast<GLubyte>(i % 256)));
  layer->setOpacity(static_cast<GLubyte>(255 - i % 128));
  return layer;
}

// The nodes of the mixed document, made by hand.
Node* mixedByHand() {
  Layer* root = rootLayer();
  for (int i = 0; i < kSprites; ++i) {
    if (i % 2 == 0)
      root->addChild(fileSprite(Sprite::create("red.png"), i, 16));
    else
      root->addChild(colourLayer(i, 16));
  }
  return root;
}

// The nodes of the file-sprite document, made by hand, each sprite made by `make`.
template <typename MakeSprite>
Node* fileSpritesByHand(const MakeSprite& make) {
  Layer* root = rootLayer();
  for (int i = 0; i < kSprites; ++i) {
    root->addChild(fileSprite(make(), i, 8));
    root->addChild(colourLayer(i, 8));
  }
  return root;
}

// ... of the image's texture, found once, as the reader finds the file once per read.
Node* fileSpritesOfTheTexture() {
  Texture2D* texture = TextureCache::getInstance()->addImage("red.png");
  return fileSpritesByHand([texture] { return Sprite::createWithTexture(texture); });
}

// ... each of the file.
Node* fileSpritesOfTheFile() {
  return fileSpritesByHand([] { return Sprite::create("red.png"); });
}

Retained<Data> readDocument(const char* name, unsigned long* size) {
  unsigned char* bytes = FileUtils::getInstance()->getFileData(
      FileUtils::getInstance()->fullPathForFilename(name).c_str(), "rb", size);
  if (!bytes) {
    std::fprintf(stderr, "no %s in %s\n", name, VORTA_SCENE_BENCH_DIR);
    return nullptr;
  }
  Retained<Data> data = adoptRetained(new Data(bytes, static_cast<int>(*size)));
  delete[] bytes;
  return data;
}

}  // namespace

int main() {
  bench::HeadlessScreen screen(640, 960);
  if (!screen.ok()) return 1;
  Configuration::getInstance()->collectGLCapabilities();  // images load only after it
  os::Paths::instance().setBundleRoot(VORTA_SCENE_BENCH_DIR);
  FileUtils::destroyInstance();
  Retained<NodeLoaderLibrary> library = adoptRetained(new NodeLoaderLibrary());
  library->registerDefaultNodeLoaders();
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui.plist");
  if (!TextureCache::getInstance()->addImage("red.png")) {
    std::fprintf(stderr, "red.png does not load\n");
    return 1;
  }

  double lastCpu = 0;
  auto timed = [&](const auto& make, int* count) {
    auto start = Clock::now();
    double before = bench::threadCpuMs();
    Node* root = make();
    lastCpu = bench::threadCpuMs() - before;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    *count = root ? static_cast<int>(root->getChildrenCount()) + 1 : 0;
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    return ms;
  };
  auto compare = [&](const char* document, Node* (*hand)(), const char* how) {
    unsigned long size = 0;
    Retained<Data> data = readDocument(document, &size);
    if (!data) return false;
    auto read = [&] {
      auto* reader = new CCBReader(library);
      Node* root = reader->readNodeGraphFromData(data, nullptr, Size(640, 960));
      reader->release();
      return root;
    };
    int readCount = 0, handCount = 0;
    timed(read, &readCount);  // warm both: the textures load once
    timed(hand, &handCount);
    std::vector<double> reader, byHandMs, readerCpu, handCpu;
    for (int r = 0; r < kRounds; ++r) {
      reader.push_back(timed(read, &readCount));
      readerCpu.push_back(lastCpu);
      byHandMs.push_back(timed(hand, &handCount));
      handCpu.push_back(lastCpu);
    }
    double a = median(reader), b = median(byHandMs);
    std::printf("%s%s: %d nodes from a %lu KB document: reader %.3f ms, by hand %.3f ms, ratio %.3f (%d nodes by hand)\n",
                document, how, readCount, size >> 10, a, b, a / b, handCount);
    std::printf("  CPU: reader %.3f ms, by hand %.3f ms, ratio %.3f\n", median(readerCpu), median(handCpu),
                median(readerCpu) / median(handCpu));
    return true;
  };
  if (!compare("bench.ccbi", byHand, "")) return 1;
  if (!compare("mixed.ccbi", mixedByHand, "")) return 1;
  if (!compare("sprites.ccbi", fileSpritesOfTheTexture, " (by hand: the texture found once)")) return 1;
  if (!compare("sprites.ccbi", fileSpritesOfTheFile, " (by hand: Sprite::create(file) each)")) return 1;
  return 0;
}
