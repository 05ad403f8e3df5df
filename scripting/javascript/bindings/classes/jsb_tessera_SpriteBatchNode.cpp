// "SpriteBatchNode": draws all its child sprites of one texture from one texture atlas. The
// engine's atlas operations trust their callers; scripts are refused before the engine is called
// when the node has no atlas yet (the class's precondition: a node made by `new` has none until
// an init), when a sprite belongs to another batch node, or when an index names no child.
#include "scripting/javascript/bindings/jsb_frame.h"
#include "scripting/javascript/bindings/jsb_static.h"
#include "tessera/base/Array.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/sprites/SpriteBatchNode.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"

namespace {
namespace JSB_FILE {

using Self = tessera::SpriteBatchNode;
using tessera::Node;
using tessera::Sprite;
using jsb::Checked;
using jsb::pick;
#define JSB_PREFIX "js_tessera_SpriteBatchNode_"

bool hasAtlas(const tessera::Object* batch) {
    return static_cast<const Self*>(batch)->getTextureAtlas() != nullptr;
}
// Before an init only the getters of what the node has: its (empty) children and no texture.
constexpr js_precondition kInitialised{&hasAtlas, "getDescendants getTexture getTextureAtlas",
                                       jsb::kErrorProcessing};
// A sprite this node batches (for the index queries, which walk its subtree as sprites).
bool batched(Self* batch, Sprite* sprite) { return sprite->getBatchNode() == batch; }
// A sprite this node may add: none of another batch node's.
bool addable(Self* batch, Sprite* sprite) {
    return sprite->getBatchNode() == nullptr || sprite->getBatchNode() == batch;
}
// Atlas indexes travel unsigned.
uint32_t index(int value) { return static_cast<uint32_t>(value); }

constexpr auto kAppendChild = [](Self* b, Sprite* s) -> Checked<void> {
    if (!addable(b, s)) return jsb::refuse(JSB_PREFIX "appendChild");
    b->appendChild(s);
    return {};
};
constexpr auto kInsertChild = [](Self* b, Sprite* s, uint32_t i) -> Checked<void> {
    if (!addable(b, s)) return jsb::refuse(JSB_PREFIX "insertChild");
    b->insertChild(s, static_cast<int>(i));
    return {};
};
constexpr auto kRemoveSpriteFromAtlas = [](Self* b, Sprite* s) -> Checked<void> {
    if (!batched(b, s)) return jsb::refuse(JSB_PREFIX "removeSpriteFromAtlas");
    b->removeSpriteFromAtlas(s);
    return {};
};
constexpr auto kRemoveChildAtIndex = [](Self* b, uint32_t i, bool cleanup) -> Checked<void> {
    if (i >= b->getChildrenCount()) return jsb::refuse(JSB_PREFIX "removeChildAtIndex");
    b->removeChildAtIndex(i, cleanup);
    return {};
};
constexpr auto kAtlasIndexForChild = [](Self* b, Sprite* s, int z) -> Checked<uint32_t> {
    // The index is found among the sprite's siblings: it must have its place in this node.
    if (!batched(b, s) || s->getParent() == nullptr) return jsb::refuse<uint32_t>(JSB_PREFIX "atlasIndexForChild");
    return {index(b->atlasIndexForChild(s, z))};
};
constexpr auto kLowestAtlasIndexInChild = [](Self* b, Sprite* s) -> Checked<uint32_t> {
    if (!batched(b, s)) return jsb::refuse<uint32_t>(JSB_PREFIX "lowestAtlasIndexInChild");
    return {index(b->lowestAtlasIndexInChild(s))};
};
constexpr auto kHighestAtlasIndexInChild = [](Self* b, Sprite* s) -> Checked<uint32_t> {
    if (!batched(b, s)) return jsb::refuse<uint32_t>(JSB_PREFIX "highestAtlasIndexInChild");
    return {index(b->highestAtlasIndexInChild(s))};
};
constexpr auto kRebuildIndexInOrder = [](Self* b, Sprite* s, uint32_t i) -> Checked<uint32_t> {
    if (!batched(b, s)) return jsb::refuse<uint32_t>(JSB_PREFIX "rebuildIndexInOrder");
    return {index(b->rebuildIndexInOrder(s, static_cast<int>(i)))};
};
// A texture atlas has no script class: no script object is one.
constexpr auto kSetTextureAtlas = [](Self*, jsb::NoScriptClass<tessera::TextureAtlas>) {};
// The one- and two-argument forms come from the node; bound here so `this` must be a batch node.
constexpr auto kAddChild1 = [](Self* b, Node* child) { b->addChild(child); };
constexpr auto kAddChild2 = [](Self* b, Node* child, int zOrder) { b->addChild(child, zOrder); };

const JSFunctionSpec kMethods[] = {
    JSB_FN("appendChild", jsb::Method, JSB_PREFIX "appendChild", kAppendChild),
    JSB_METHOD(reorderBatch),
    JSB_FN("addChild", jsb::Overloaded, JSB_PREFIX "addChild", kAddChild1, kAddChild2,
           pick<void(Node*, int, int)>(&Self::addChild)),
    JSB_METHOD(visit),
    JSB_METHOD(setTexture),
    JSB_FN("removeChildAtIndex", jsb::Method, JSB_PREFIX "removeChildAtIndex", kRemoveChildAtIndex),
    JSB_FN("removeSpriteFromAtlas", jsb::Method, JSB_PREFIX "removeSpriteFromAtlas", kRemoveSpriteFromAtlas),
    JSB_FN("atlasIndexForChild", jsb::Method, JSB_PREFIX "atlasIndexForChild", kAtlasIndexForChild),
    JSB_METHOD(getTexture),
    JSB_METHOD(increaseAtlasCapacity),
    // No argument: a new empty texture; a file and a capacity: the file's texture.
    JSB_FN("init", jsb::Overloaded, JSB_PREFIX "init", &Self::init, &Self::initWithFile),
    JSB_FN("insertChild", jsb::Method, JSB_PREFIX "insertChild", kInsertChild),
    JSB_FN("lowestAtlasIndexInChild", jsb::Method, JSB_PREFIX "lowestAtlasIndexInChild",
           kLowestAtlasIndexInChild),
    JSB_METHOD(draw),
    JSB_METHOD(initWithTexture),
    JSB_FN("setTextureAtlas", jsb::Method, JSB_PREFIX "setTextureAtlas", kSetTextureAtlas),
    JSB_METHOD(removeAllChildrenWithCleanup),
    JSB_METHOD(sortAllChildren),
    JSB_METHOD(reorderChild),
    JSB_FN("rebuildIndexInOrder", jsb::Method, JSB_PREFIX "rebuildIndexInOrder", kRebuildIndexInOrder),
    JSB_METHOD(getTextureAtlas),
    JSB_METHOD(getDescendants),
    // Both arguments, unlike the node's.
    JSB_FN("removeChild", jsb::Method, JSB_PREFIX "removeChild", pick<void(Node*, bool)>(&Self::removeChild)),
    JSB_FN("highestAtlasIndexInChild", jsb::Method, JSB_PREFIX "highestAtlasIndexInChild",
           kHighestAtlasIndexInChild),
    JSB_CTOR(Self),
    JS_FS_END,
};

const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::StaticChecked, JSB_PREFIX "create", &Self::create, Self::kDefaultCapacity),
    JSB_FN("createWithTexture", jsb::StaticChecked, JSB_PREFIX "createWithTexture", &Self::createWithTexture,
           Self::kDefaultCapacity),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

JSB_CLASS(tessera::SpriteBatchNode, SpriteBatchNode, {
    .name = "SpriteBatchNode",
    .parent = jsb::type<tessera::Node>,
    .constructor = jsb::strict<Self>,
    .initialised = &kInitialised,
    .methods = kMethods,
    .statics = kStatics,
});
