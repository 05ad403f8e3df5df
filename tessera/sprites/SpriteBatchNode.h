#pragma once
// Draws any number of sprites that share one texture with a single draw call. Its sprites (the
// children and their sprite descendants) keep their quads in the node's texture atlas, and a flat
// list of them in atlas order is kept beside the children: quad i belongs to descendant i, whose
// atlasIndex is i. The quad order follows the tree's visiting order; reordering is repaired lazily
// by the next sortAllChildren. An atlas that cannot grow refuses new sprites (logged).
#include "tessera/base/Retained.h"
#include "tessera/scene/Node.h"
#include "tessera/textures/TextureProtocol.h"

namespace tessera {

class Sprite;
class TextureAtlas;

class SpriteBatchNode : public Node, public TextureProtocol {
public:
    // The capacity a batch node made with capacity 0 gets.
    static constexpr int kDefaultCapacity = 29;

    SpriteBatchNode();
    ~SpriteBatchNode() override;

    // Null when the file cannot be loaded.
    static SpriteBatchNode* create(const char* file, int capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);
    bool initWithFile(const char* file, int capacity);
    bool initWithTexture(Texture2D* texture, int capacity);
    // An empty texture and the default capacity.
    bool init() override;

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);
    // Makes the children of a batch that makes them on request.
    Array* getDescendants() const;

    // ---- Node ----
    void visit() override;
    void draw() override;
    using Node::addChild;
    // Only sprites; refused (logged) when the atlas cannot make room for the sprite's subtree.
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::removeChild;
    void removeChild(Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int zOrder) override;
    void sortAllChildren() override;

    // Puts the sprite and its subtree at the end of the atlas. False (nothing changed, logged)
    // when the atlas cannot grow enough.
    bool appendChild(Sprite* sprite);
    // Puts the sprite's quad at `index` and its subtree where their z-orders place them.
    bool insertChild(Sprite* sprite, int index);
    // Takes the sprite and its subtree out of the atlas and the descendants.
    void removeSpriteFromAtlas(Sprite* sprite);
    void removeChildAtIndex(unsigned int index, bool cleanup);

    // capacity -> (capacity + 1) * 4 / 3, at most the atlas's limit. False when it cannot grow.
    bool increaseAtlasCapacity();
    int rebuildIndexInOrder(Sprite* parent, int index);
    int highestAtlasIndexInChild(Sprite* sprite);
    int lowestAtlasIndexInChild(Sprite* sprite);
    int atlasIndexForChild(Sprite* sprite, int z);
    void reorderBatch(bool reorder) { _reorderChildDirty = reorder; }

    // For subclasses that manage the quads themselves (tile-map layers).
    void insertQuadFromSprite(Sprite* sprite, int index);
    void addSpriteWithoutQuad(Sprite* sprite, int z, int tag);

protected:
    void updateBlendFunc();
    // Grows the atlas until `count` more quads fit; false (logged) when it cannot.
    bool reserveQuads(int count);
    // Room for the node's subtree; false (logged) when one of them is not a sprite or it does not fit.
    bool makeRoomFor(Node* node);
    void updateAtlasIndex(Sprite* sprite, int* index);
    void swapAtlasEntries(int oldIndex, int newIndex);
    // The sprite's index in the descendants, or -1.
    int indexOfDescendant(Sprite* sprite) const;

    Retained<TextureAtlas> _textureAtlas;
    BlendFunc _blendFunc{0, 0};
    Retained<Array> _descendants;
};

}  // namespace tessera
