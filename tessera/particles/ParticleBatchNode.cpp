/*
 * Draws many particle systems from one shared texture atlas. Each child owns a contiguous range of
 * quads as long as its particle total, and the ranges follow the order of the child array, which
 * is kept in ascending z. Adding, removing and reordering therefore change both the array and the
 * quads, then renumberAtlasIndexes recomputes each child's start from the array. The atlas must
 * exist before children are added, so init comes first. Drawing goes through the atlas with one
 * shader and one blend function for all the children.
 */
#include "tessera/particles/ParticleBatchNode.h"

#include <GLES2/gl2.h>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Log.h"
#include "tessera/particles/ParticleSystem.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/textures/TextureCache.h"

namespace tessera {

namespace {

// The unchecked cast relies on addChild, which turns away anything that is not a particle system.
ParticleSystem* systemAt(const Array* children, unsigned int index) {
    return static_cast<ParticleSystem*>(children->getObjectAtIndex(index));
}

// The atlas counts in int while the systems count in unsigned int; converting here keeps the
// comparisons and sums in one signedness.
int asInt(unsigned int value) { return static_cast<int>(value); }

}  // namespace

ParticleBatchNode::ParticleBatchNode() = default;

ParticleBatchNode::~ParticleBatchNode() {
    // Systems that outlive the batch node (held elsewhere) must not write into its freed atlas.
    if (_children) {
        for (unsigned int i = 0; i < _children->count(); ++i) systemAt(_children, i)->setBatchNode(nullptr);
    }
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, unsigned int capacity) {
    return makeAutoreleased<ParticleBatchNode>(&ParticleBatchNode::initWithTexture, texture, capacity);
}

ParticleBatchNode* ParticleBatchNode::create(const char* imageFile, unsigned int capacity) {
    return makeAutoreleased<ParticleBatchNode>(&ParticleBatchNode::initWithFile, imageFile, capacity);
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, unsigned int capacity) {
    // An atlas that refuses the capacity (above its limit) starts empty and grows on demand.
    _textureAtlas = makeAutoreleased<TextureAtlas>(&TextureAtlas::initWithTexture, texture, asInt(capacity));
    // The rest of init reads the atlas without a check, so it depends on this second attempt with
    // no capacity.
    if (!_textureAtlas) _textureAtlas = makeAutoreleased<TextureAtlas>(&TextureAtlas::initWithTexture, texture, 0);
    // The children take the room the atlas took: a capacity it refused is no allocation either.
    _children = Array::createWithCapacity(static_cast<unsigned int>(_textureAtlas->getCapacity()));
    _blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    return true;
}

bool ParticleBatchNode::initWithFile(const char* imageFile, unsigned int capacity) {
    // A null file name gives a null texture, which is still passed on, so the batch node gets its
    // atlas and can be given a texture later.
    Texture2D* texture = imageFile ? TextureCache::getInstance()->addImage(imageFile) : nullptr;
    return initWithTexture(texture, capacity);
}

// ---- children ----

void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!_textureAtlas) {
        log("ParticleBatchNode::addChild: the batch node has no atlas before its init");
        return;
    }
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) {
        log("ParticleBatchNode::addChild: only particle systems can be added");
        return;
    }
    if (system->getParent()) {
        log("ParticleBatchNode::addChild: the child already has a parent");
        return;
    }
    // The first child decides the blend function for the whole batch, because one draw covers all
    // of them. Those of later children are not consulted.
    if (!_children || _children->count() == 0) setBlendFunc(system->getBlendFunc());

    unsigned int pos = insertChildInZOrder(system, zOrder, tag);
    unsigned int atlasIndex = 0;
    if (pos != 0) {
        ParticleSystem* previous = systemAt(_children, pos - 1);
        // The new range starts where the previous child's ends: a predecessor starting at 100 with
        // 50 particles gives 150. At position 0 there is no predecessor and the range starts at 0.
        atlasIndex = previous->getAtlasIndex() + previous->getTotalParticles();
    }
    insertChild(system, atlasIndex);
    // Handed over last, once the system has its start index in the atlas.
    system->setBatchNode(this);
}

// Returns the position of the first child with a greater z, or the count if there is none. Equal z
// values are passed over, so a newcomer goes behind its peers: with z values 0, 0, 5 a child of z
// 0 gets position 2.
unsigned int ParticleBatchNode::childIndexForZ(int z) const {
    const unsigned int count = _children ? _children->count() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (systemAt(_children, i)->getZOrder() > z) return i;
    }
    return count;
}

unsigned int ParticleBatchNode::insertChildInZOrder(ParticleSystem* child, int z, int tag) {
    // Found before the append, while the array does not yet hold the new child.
    unsigned int pos = childIndexForZ(z);
    // Node's addChild appends (parenting, entering); the child then moves to its place in z order.
    Node::addChild(child, z, tag);
    const unsigned int last = _children->count() - 1;
    if (pos != last) {
        // Holds a reference while the child is out of the array, so that the removal cannot
        // destroy it. With three children and position 1, the appended child moves from index 3 to
        // 1.
        Retained<ParticleSystem> keep(child);
        _children->removeObjectAtIndex(last);
        _children->insertObject(child, pos);
    }
    return pos;
}

// Expects the system to be in the child array already, because the renumbering at the end walks
// that array.
void ParticleBatchNode::insertChild(ParticleSystem* system, unsigned int index) {
    if (!_textureAtlas || !system) {
        log("ParticleBatchNode::insertChild: no atlas before the init, or no system");
        return;
    }
    system->setAtlasIndex(index);
    const int amount = asInt(system->getTotalParticles());
    TextureAtlas* atlas = _textureAtlas;
    if (atlas->getTotalQuads() + amount > atlas->getCapacity()) {
        const int needed = atlas->getTotalQuads() + amount;
        if (!atlas->resizeCapacity(needed)) {
            log("ParticleBatchNode: the atlas cannot grow to %d quads", needed);
        } else {
            // The added quads are emptied so that they draw nothing until the system fills them.
            // With 80 quads in use, 50 wanted and a capacity grown to 130, the range from 80 to
            // 129 is cleared.
            atlas->fillWithEmptyQuadsFromIndex(atlas->getCapacity() - amount, amount);
        }
    }
    // Room for the new range, unless it goes at the end.
    if (asInt(index) + amount != atlas->getTotalQuads()) atlas->moveQuadsFromIndex(asInt(index), asInt(index) + amount);
    atlas->increaseTotalQuadsWith(amount);
    // Children behind the new one still carry their former starts, which are now too low by its
    // particle total.
    renumberAtlasIndexes();
}

void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || !_children) return;
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system || _children->getIndexOfObject(system) == kObjectArrayNotFound) return;
    // Node's removeChild may drop the last reference, yet the system is used again below.
    Retained<ParticleSystem> keep(system);
    // The range is noted before the child leaves, since it is needed afterwards to cut the quads
    // out of the atlas.
    const int atlasIndex = asInt(system->getAtlasIndex());
    const int amount = asInt(system->getTotalParticles());
    Node::removeChild(system, cleanup);
    _textureAtlas->removeQuadsAtIndex(atlasIndex, amount);
    // Closing the gap leaves stale quads behind the new end. Removing 30 quads at 50 from a total
    // of 130 leaves 100 in use, and quads 100 to 129 are emptied.
    _textureAtlas->fillWithEmptyQuadsFromIndex(_textureAtlas->getTotalQuads(), amount);
    system->setBatchNode(nullptr);
    // Children behind the removed one now start earlier by its particle total.
    renumberAtlasIndexes();
}

void ParticleBatchNode::removeChildAtIndex(unsigned int index, bool cleanup) {
    if (!_children || index >= _children->count()) {
        log("ParticleBatchNode::removeChildAtIndex: index %u past the %u children", index,
            _children ? _children->count() : 0u);
        return;
    }
    removeChild(systemAt(_children, index), cleanup);
}

void ParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (_children) {
        // Done while the array still lists the children; after the base call they could no longer
        // be reached from here. A system held elsewhere is thus detached from the atlas.
        for (unsigned int i = 0; i < _children->count(); ++i) systemAt(_children, i)->setBatchNode(nullptr);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
    if (_textureAtlas) _textureAtlas->removeAllQuads();
}

// Finds where the child is and where it belongs for the given z. The new index is meant for the
// array after the child has been taken out, which is how reorderChild uses it. One pass finds both
// and stops early once it has them.
void ParticleBatchNode::findReorderIndexes(ParticleSystem* child, int z, unsigned int* oldIndex,
                                           unsigned int* newIndex) const {
    const unsigned int count = _children->count();
    bool foundCurrent = false;
    bool foundNew = false;
    *oldIndex = 0;
    *newIndex = count;
    for (unsigned int i = 0; i < count; ++i) {
        ParticleSystem* node = systemAt(_children, i);
        // Tested before the identity check, so a child that is itself the first one above z gets
        // its own index for both results and stays put. If no child is above z, the new index
        // keeps its initial value, the count.
        if (!foundNew && node->getZOrder() > z) {
            *newIndex = i;
            foundNew = true;
            if (foundCurrent) break;
        }
        if (node == child) {
            *oldIndex = i;
            foundCurrent = true;
            if (foundNew) break;
        }
    }
    // The child itself leaves a gap before the insertion point.
    if (foundCurrent && *oldIndex < *newIndex) --*newIndex;
}

void ParticleBatchNode::reorderChild(Node* child, int zOrder) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system || !_children || _children->getIndexOfObject(system) == kObjectArrayNotFound) return;
    if (zOrder == system->getZOrder()) return;
    if (_children->count() > 1) {
        unsigned int oldIndex = 0;
        unsigned int newIndex = 0;
        // Runs while the child still carries its old z, so the wanted one is passed separately.
        findReorderIndexes(system, zOrder, &oldIndex, &newIndex);
        if (oldIndex != newIndex) {
            Retained<ParticleSystem> keep(system);
            _children->removeObjectAtIndex(oldIndex);
            _children->insertObject(system, newIndex);
            const int oldAtlas = asInt(system->getAtlasIndex());
            // The new start depends on the new array order, so the old start is saved first and
            // the indexes are recomputed before the quads move. With systems of 10, 20 and 30
            // particles, moving the first to the end takes its 10 quads from 0 to 50.
            renumberAtlasIndexes();
            const int newAtlas = asInt(system->getAtlasIndex());
            _textureAtlas->moveQuadsFromIndex(oldAtlas, asInt(system->getTotalParticles()), newAtlas);
            system->updateWithNoTime();
        }
    }
    // Stored even if the position did not change, since later insertions compare against it.
    system->_setZOrder(zOrder);
}

// Each start is the sum of the particle totals before it: totals of 10, 20 and 30 give 0, 10 and
// 30. This keeps the ranges adjacent and free of overlap, provided the array order matches the
// quad order.
void ParticleBatchNode::renumberAtlasIndexes() {
    if (!_children) return;
    unsigned int index = 0;
    for (unsigned int i = 0; i < _children->count(); ++i) {
        ParticleSystem* system = systemAt(_children, i);
        system->setAtlasIndex(index);
        index += system->getTotalParticles();
    }
}

// Takes an index into the whole atlas, not one relative to a system. Without an atlas the capacity
// counts as 0, so any index is refused.
void ParticleBatchNode::disableParticle(unsigned int particleIndex) {
    const int capacity = _textureAtlas ? _textureAtlas->getCapacity() : 0;
    if (particleIndex >= static_cast<unsigned int>(capacity)) {
        log("ParticleBatchNode::disableParticle: quad %u past the capacity %d", particleIndex, capacity);
        return;
    }
    TexturedQuad& quad = _textureAtlas->getQuads()[particleIndex];
    // All four corners collapse to one point, so the quad has no area and draws nothing while
    // keeping its slot. Depth, colours and texture coordinates are left alone.
    quad.tl.vertices.x = quad.tl.vertices.y = 0.0f;
    quad.bl.vertices.x = quad.bl.vertices.y = 0.0f;
    quad.tr.vertices.x = quad.tr.vertices.y = 0.0f;
    quad.br.vertices.x = quad.br.vertices.y = 0.0f;
}

// ---- drawing ----

void ParticleBatchNode::visit() {
    // The children are not visited: their particles are drawn through the atlas.
    visitDrawingItself([](Node* self) {
        self->transform();
        self->draw();
    });
}

void ParticleBatchNode::draw() {
    if (!_textureAtlas || _textureAtlas->getTotalQuads() == 0 || !_shaderProgram) return;
    // The program must be in use before its uniforms are set, because GL writes uniforms to the
    // current program.
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(_blendFunc.src, _blendFunc.dst);
    _textureAtlas->drawQuads();
}

// ---- texture ----

Texture2D* ParticleBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void ParticleBatchNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) {
        log("ParticleBatchNode::setTexture: the batch node has no atlas before its init");
        return;
    }
    _textureAtlas->setTexture(texture);
    // Switches only from the default blend, which expects colours already multiplied by alpha; any
    // other choice is kept. A null texture leaves the blend function as it is.
    if (texture && !texture->hasPremultipliedAlpha() && _blendFunc == BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}) {
        _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

void ParticleBatchNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    // A null atlas is ignored, so a batch node that has been initialised keeps one. The children's
    // start indexes are not recomputed, so the new atlas has to use the same layout.
    if (textureAtlas) _textureAtlas = textureAtlas;
}

}  // namespace tessera
