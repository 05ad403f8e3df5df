/*
 * Keeps the child tree, the flat _descendants list and the atlas quads in step. addChild reserves
 * atlas room for a whole subtree, links the child into the tree and appends its quads at the end;
 * removal takes out quad and list entry and renumbers what follows. Appending raises
 * _reorderChildDirty, so the next visit has sortAllChildren sort the lists and swap the entries
 * into tree order. After that, draw lets the children refresh their quads and submits the atlas.
 * One of the init methods has to succeed before sprites are added, because it creates the atlas
 * and both arrays.
 */
#include "tessera/sprites/SpriteBatchNode.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <utility>

#include "tessera/base/Create.h"
#include "tessera/base/Log.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/sprites/Sprite.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

namespace {

// The cast is unchecked, so the array must hold nothing but sprites and the index must be in
// range.
Sprite* spriteAt(Array* array, unsigned int index) { return static_cast<Sprite*>(array->getObjectAtIndex(index)); }

// The number of quads the node and its subtree need; -1 when one of them is not a sprite.
int subtreeSize(Node* node) {
    if (!dynamic_cast<Sprite*>(node)) return -1;
    // Counts the node itself, then its children's subtrees: a sprite with two children, one of
    // which has a child of its own, gives 1 + 1 + 2 = 4.
    int count = 1;
    if (Array* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            int below = subtreeSize(static_cast<Node*>(children->getObjectAtIndex(i)));
            // One node of another type rejects the whole subtree, since appendChild later casts
            // the children without checking.
            if (below < 0) return -1;
            count += below;
        }
    }
    return count;
}

}  // namespace

SpriteBatchNode::SpriteBatchNode() = default;

// _descendants is still null when no init got as far as creating it, hence the test.
SpriteBatchNode::~SpriteBatchNode() {
    // Sprites that outlive the batch node (held elsewhere) must not write into its freed atlas.
    if (_descendants) {
        for (unsigned int i = 0; i < _descendants->count(); ++i) spriteAt(_descendants, i)->setBatchNode(nullptr);
    }
}

SpriteBatchNode* SpriteBatchNode::create(const char* file, int capacity) {
    return makeAutoreleased<SpriteBatchNode>(&SpriteBatchNode::initWithFile, file, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return makeAutoreleased<SpriteBatchNode>(&SpriteBatchNode::initWithTexture, texture, capacity);
}

bool SpriteBatchNode::initWithFile(const char* file, int capacity) {
    // A null file name counts as a failed load and never reaches the cache.
    Texture2D* texture = file ? TextureCache::getInstance()->addImage(file) : nullptr;
    if (!texture) return false;
    return initWithTexture(texture, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    // The pair for premultiplied textures is the starting value; updateBlendFunc below replaces it
    // if the texture is not premultiplied.
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    if (capacity == 0) capacity = kDefaultCapacity;
    _textureAtlas = makeAutoreleased<TextureAtlas>(&TextureAtlas::initWithTexture, texture, capacity);
    if (!_textureAtlas) return false;
    // Has to follow the creation of the atlas, because getTexture reads the texture from there.
    updateBlendFunc();
    auto ucapacity = static_cast<unsigned int>(capacity);
    _children = Array::createWithCapacity(ucapacity);
    _descendants = Array::createWithCapacity(ucapacity);
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    return true;
}

Array* SpriteBatchNode::getDescendants() const {
    if (!_children) const_cast<SpriteBatchNode*>(this)->provideChildren();
    return _descendants;
}

bool SpriteBatchNode::init() {
    Retained<Texture2D> texture(newAutoreleased<Texture2D>());
    // Capacity 0 makes initWithTexture choose kDefaultCapacity.
    return initWithTexture(texture, 0);
}

Texture2D* SpriteBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) return;
    _textureAtlas->setTexture(texture);
    updateBlendFunc();
}

void SpriteBatchNode::updateBlendFunc() {
    Texture2D* texture = getTexture();
    // Overwrites a pair given through setBlendFunc when the texture is missing or not
    // premultiplied; otherwise the current pair stays.
    if (!texture || !texture->hasPremultipliedAlpha()) _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

void SpriteBatchNode::setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas = textureAtlas; }

// ---- capacity ----

bool SpriteBatchNode::increaseAtlasCapacity() {
    int capacity = _textureAtlas->getCapacity();
    // Integer arithmetic: 29 becomes 30 * 4 / 3 = 40, then 41 * 4 / 3 = 54. Adding 1 first lets
    // even a capacity of 0 grow, to 1. Once the limit is reached the result no longer exceeds the
    // capacity, which the next line reports as failure.
    int grown = std::min((capacity + 1) * 4 / 3, TextureAtlas::kMaxCapacity);
    if (grown <= capacity) return false;
    return _textureAtlas->resizeCapacity(grown);
}

bool SpriteBatchNode::makeRoomFor(Node* node) {
    int quads = subtreeSize(node);
    if (quads < 0) {
        log("SpriteBatchNode: only sprites can be batched");
        return false;
    }
    return reserveQuads(quads);
}

bool SpriteBatchNode::reserveQuads(int count) {
    // One step may not be enough: with 29 of 29 quads used and 20 more wanted, 49 does not fit
    // into 40, so a second step goes to 54. Steps already taken are kept if a later one fails.
    while (_textureAtlas->getTotalQuads() + count > _textureAtlas->getCapacity()) {
        if (!increaseAtlasCapacity()) {
            log("SpriteBatchNode: the atlas cannot grow to %d quads; the sprite is not added",
                _textureAtlas->getTotalQuads() + count);
            return false;
        }
    }
    return true;
}

// ---- children ----

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!child || child->getParent()) {
        Node::addChild(child, zOrder, tag);  // refused and logged there
        return;
    }
    // Room is secured before the tree changes, so a refused child is left without a parent and
    // without a quad.
    if (!makeRoomFor(child)) return;
    Node::addChild(child, zOrder, tag);
    appendChild(static_cast<Sprite*>(child));
}

bool SpriteBatchNode::appendChild(Sprite* sprite) {
    // Repeats addChild's check for direct callers. The top call reserves room for the whole
    // subtree, so the recursive calls below find their space already there.
    if (!makeRoomFor(sprite)) return false;
    // The end of the atlas is only a provisional place; the flag makes the next sortAllChildren
    // move the quads into tree order.
    _reorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    _descendants->addObject(sprite);
    // The new last position in the list is also the quad's index, which relies on the list and the
    // atlas having the same length beforehand.
    int index = static_cast<int>(_descendants->count()) - 1;
    sprite->setAtlasIndex(index);
    _textureAtlas->insertQuad(&sprite->getQuad(), index);
    if (Array* children = sprite->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) appendChild(spriteAt(children, i));
    }
    return true;
}

bool SpriteBatchNode::insertChild(Sprite* sprite, int index) {
    // An index equal to the count is allowed and inserts at the end.
    if (index < 0 || index > static_cast<int>(_descendants->count())) {
        log("SpriteBatchNode::insertChild: index %d outside 0 to %u", index, _descendants->count());
        return false;
    }
    if (!makeRoomFor(sprite)) return false;
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    sprite->setDirty(true);
    _textureAtlas->insertQuad(&sprite->getQuad(), index);
    _descendants->insertObject(sprite, static_cast<unsigned int>(index));
    // Renumbers the sprites pushed back by the insertion: with A, B, C at 0, 1, 2, inserting at 1
    // moves B to 2 and C to 3. This must finish before the children are placed, because
    // atlasIndexForChild reads these indices.
    for (unsigned int i = static_cast<unsigned int>(index) + 1; i < _descendants->count(); ++i) {
        Sprite* later = spriteAt(_descendants, i);
        later->setAtlasIndex(later->getAtlasIndex() + 1);
    }
    if (Array* children = sprite->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            Sprite* child = spriteAt(children, i);
            // A first child with negative z gets its parent's own index, and the shift in the
            // nested call moves the parent up by one.
            insertChild(child, atlasIndexForChild(child, child->getZOrder()));
        }
    }
    return true;
}

int SpriteBatchNode::indexOfDescendant(Sprite* sprite) const {
    // The sprite's own atlasIndex is tried first, but trusted only if the list really holds the
    // sprite there; otherwise the list is searched from the start.
    int hint = sprite->getAtlasIndex();
    if (hint >= 0 && static_cast<unsigned int>(hint) < _descendants->count() &&
        _descendants->getObjectAtIndex(static_cast<unsigned int>(hint)) == sprite) {
        return hint;
    }
    unsigned int index = _descendants->getIndexOfObject(sprite);
    return index == kObjectArrayNotFound ? -1 : static_cast<int>(index);
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    // Looked up before the sprite is detached and the list changes. At -1 there is no quad or list
    // entry to take out, but the sprite is still detached and its children are still processed.
    int index = indexOfDescendant(sprite);
    if (index >= 0) _textureAtlas->removeQuadAtIndex(index);
    sprite->setBatchNode(nullptr);
    if (index >= 0) {
        // Kept alive by its parent's child list; the descendants only mirror it.
        _descendants->removeObjectAtIndex(static_cast<unsigned int>(index));
        // Closes the gap: after index 1 is removed, the sprites at 2 and 3 become 1 and 2. The
        // children are removed afterwards, each with its index already corrected.
        for (auto i = static_cast<unsigned int>(index); i < _descendants->count(); ++i) {
            Sprite* later = spriteAt(_descendants, i);
            later->setAtlasIndex(later->getAtlasIndex() - 1);
        }
    }
    if (Array* children = sprite->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* child = dynamic_cast<Sprite*>(children->getObjectAtIndex(i))) removeSpriteFromAtlas(child);
        }
    }
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    // Comes before Node::removeChild, while the parent's child list still keeps the sprite alive.
    if (auto* sprite = dynamic_cast<Sprite*>(child)) removeSpriteFromAtlas(sprite);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeChildAtIndex(unsigned int index, bool cleanup) {
    if (!_children || index >= _children->count()) return;
    removeChild(static_cast<Node*>(_children->getObjectAtIndex(index)), cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Uses the flat list to reach nested sprites too, so it must run before that list is emptied.
    for (unsigned int i = 0; i < _descendants->count(); ++i) spriteAt(_descendants, i)->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
    _descendants->removeAllObjects();
    _textureAtlas->removeAllQuads();
}

void SpriteBatchNode::reorderChild(Node* child, int zOrder) {
    // An unchanged z-order leaves the current order alone.
    if (!child || zOrder == child->getZOrder()) return;
    Node::reorderChild(child, zOrder);
}

// ---- order ----

void SpriteBatchNode::sortAllChildren() {
    if (!_reorderChildDirty) return;
    Node::sortAllChildren();
    if (_children && _children->count() > 0) {
        // The nested lists must be sorted before the index pass below, which takes each child list
        // in its stored order.
        for (unsigned int i = 0; i < _children->count(); ++i) spriteAt(_children, i)->sortAllChildren();
        int index = 0;
        for (unsigned int i = 0; i < _children->count(); ++i) updateAtlasIndex(spriteAt(_children, i), &index);
    }
    _reorderChildDirty = false;
}

void SpriteBatchNode::updateAtlasIndex(Sprite* sprite, int* index) {
    // Gives the sprite the next index in drawing order. Slots below *index are final, and the
    // sprite that occupied the slot moves to the one just vacated.
    auto take = [this, index](Sprite* s) {
        int old = s->getAtlasIndex();
        s->setAtlasIndex(*index);
        s->setOrderOfArrival(0);
        if (old != *index) swapAtlasEntries(old, *index);
        ++*index;
    };
    Array* children = sprite->getChildren();
    unsigned int count = children ? children->count() : 0;
    if (count == 0) {
        take(sprite);
        return;
    }
    bool needsIndex = true;
    // In a sorted list a first child with z of 0 or more means that none is negative, so the
    // parent is drawn before all its children.
    if (spriteAt(children, 0)->getZOrder() >= 0) {
        take(sprite);
        needsIndex = false;
    }
    for (unsigned int i = 0; i < count; ++i) {
        Sprite* child = spriteAt(children, i);
        // The parent goes between its negative and its other children. If A at 0 has B (z -1) at 1
        // and C (z 1) at 2, B swaps into 0 and pushes A to 1, A keeps 1, and C keeps 2.
        if (needsIndex && child->getZOrder() >= 0) {
            take(sprite);
            needsIndex = false;
        }
        updateAtlasIndex(child, index);
    }
    // Reached with the index still open only if all children are negative; the parent is then
    // drawn last.
    if (needsIndex) take(sprite);
}

void SpriteBatchNode::swapAtlasEntries(int oldIndex, int newIndex) {
    TexturedQuad* quads = _textureAtlas->getQuads();
    Object** items = _descendants->data->items;
    // The displaced sprite needs its new number here; the moving one was given its own by the
    // caller. List entry and quad are then swapped together so that both stay at the same index.
    static_cast<Sprite*>(items[newIndex])->setAtlasIndex(oldIndex);
    std::swap(items[oldIndex], items[newIndex]);
    std::swap(quads[oldIndex], quads[newIndex]);
}

// Numbers a subtree in drawing order and returns the next free index. Starting at 3, a sprite with
// one child at z -1 and one at z 0 gives them 3 and 5, takes 4 itself and returns 6. Only the
// atlasIndex values change; quads and list entries stay where they are.
int SpriteBatchNode::rebuildIndexInOrder(Sprite* parent, int index) {
    Array* children = parent->getChildren();
    if (children) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            Sprite* child = spriteAt(children, i);
            if (child->getZOrder() < 0) index = rebuildIndexInOrder(child, index);
        }
    }
    // The batch node has no quad, so it uses up no index when the walk starts from it.
    if (static_cast<Node*>(parent) != static_cast<Node*>(this)) {
        parent->setAtlasIndex(index);
        ++index;
    }
    if (children) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            Sprite* child = spriteAt(children, i);
            if (child->getZOrder() >= 0) index = rebuildIndexInOrder(child, index);
        }
    }
    return index;
}

int SpriteBatchNode::highestAtlasIndexInChild(Sprite* sprite) {
    for (;;) {
        Array* children = sprite->getChildren();
        if (!children || children->count() == 0) return sprite->getAtlasIndex();
        sprite = spriteAt(children, children->count() - 1);
    }
}

int SpriteBatchNode::lowestAtlasIndexInChild(Sprite* sprite) {
    for (;;) {
        Array* children = sprite->getChildren();
        if (!children || children->count() == 0) return sprite->getAtlasIndex();
        sprite = spriteAt(children, 0);
    }
}

// Derives the index from the previous sibling or the parent, so the sprite must have a parent, the
// siblings must be sorted, and those before it must already have their indices.
int SpriteBatchNode::atlasIndexForChild(Sprite* sprite, int z) {
    Node* parent = sprite->getParent();
    Array* siblings = parent ? parent->getChildren() : nullptr;
    unsigned int i = siblings ? siblings->getIndexOfObject(sprite) : kObjectArrayNotFound;
    if (i == kObjectArrayNotFound) i = 0;
    Sprite* previous = i > 0 ? spriteAt(siblings, i - 1) : nullptr;
    if (parent == static_cast<Node*>(this)) return previous ? highestAtlasIndexInChild(previous) + 1 : 0;
    auto* parentSprite = static_cast<Sprite*>(parent);
    // With the parent at 5, a first child at z -1 gets 5, the parent's slot, while one at z 2 gets
    // 6.
    if (!previous) return z < 0 ? parentSprite->getAtlasIndex() : parentSprite->getAtlasIndex() + 1;
    if ((previous->getZOrder() < 0 && z < 0) || (previous->getZOrder() >= 0 && z >= 0)) {
        return highestAtlasIndexInChild(previous) + 1;
    }
    return parentSprite->getAtlasIndex() + 1;
}

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, int index) {
    if (index < 0) return;
    // The index must lie within the capacity and one slot must be free. For index 45 a capacity of
    // 29 grows to 40 and then 54.
    while (index >= _textureAtlas->getCapacity() || _textureAtlas->getTotalQuads() == _textureAtlas->getCapacity()) {
        if (!increaseAtlasCapacity()) {
            log("SpriteBatchNode: the atlas cannot grow to hold quad %d", index);
            return;
        }
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    _textureAtlas->insertQuad(&sprite->getQuad(), index);
    sprite->setDirty(true);
    // Updated at once because the sprite is not added to the children here, and draw calls
    // updateTransform only on those.
    sprite->updateTransform();
}

void SpriteBatchNode::addSpriteWithoutQuad(Sprite* sprite, int z, int tag) {
    sprite->setAtlasIndex(z);
    unsigned int position = 0;
    for (unsigned int i = 0; i < _descendants->count(); ++i) {
        if (spriteAt(_descendants, i)->getAtlasIndex() >= z) ++position;
    }
    _descendants->insertObject(sprite, position);
    // Calls the base version directly, since the override would reserve and insert a quad.
    Node::addChild(sprite, z, tag);
    // Makes the next sortAllChildren return early; its index pass would replace the index set
    // above with one from the tree order.
    _reorderChildDirty = false;
}

// ---- drawing ----

void SpriteBatchNode::visit() {
    // The children are not visited: they are drawn through the atlas.
    visitDrawingItself([](Node* self) {
        // Sorting has to come first because draw submits the quads in the order in which they lie
        // in the atlas.
        self->sortAllChildren();
        self->transform();
        self->draw();
    });
}

void SpriteBatchNode::draw() {
    if (!_textureAtlas || _textureAtlas->getTotalQuads() == 0 || !_shaderProgram) return;
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    if (_children) {
        for (unsigned int i = 0; i < _children->count(); ++i) {
            // Gives the children the chance to write pending changes into their quads before the
            // atlas is submitted below.
            static_cast<Node*>(_children->getObjectAtIndex(i))->updateTransform();
        }
    }
    ccGLBlendFunc(_blendFunc.src, _blendFunc.dst);
    _textureAtlas->drawQuads();
}

}  // namespace tessera
