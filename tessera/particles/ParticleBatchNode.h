#pragma once
// Draws several ParticleSystemQuad children that share one texture from a single texture atlas,
// in one draw call. Child k owns the atlas quads [atlasIndex, atlasIndex + totalParticles); the
// ranges follow the children's order without gaps. The children are not visited: each system
// writes its quads during its own scheduled update. The atlas never shrinks; freed ranges are
// refilled with empty quads. A batch node made by its plain constructor has no atlas until its init:
// it has no texture, draws nothing and takes no child until then. Main thread only (GL).
#include "tessera/base/BlendFunc.h"
#include "tessera/base/Retained.h"
#include "tessera/scene/Node.h"
#include "tessera/textures/TextureProtocol.h"

namespace tessera {

class ParticleSystem;
class TextureAtlas;

class ParticleBatchNode : public Node, public TextureProtocol {
public:
    static constexpr unsigned int kDefaultCapacity = 500;

    ParticleBatchNode();
    ~ParticleBatchNode() override;

    // Autoreleased; the file is loaded through the texture cache.
    static ParticleBatchNode* createWithTexture(Texture2D* texture, unsigned int capacity = kDefaultCapacity);
    static ParticleBatchNode* create(const char* imageFile, unsigned int capacity = kDefaultCapacity);
    bool initWithTexture(Texture2D* texture, unsigned int capacity);
    bool initWithFile(const char* imageFile, unsigned int capacity);

    // ---- Node ----
    using Node::addChild;
    // Only particle systems. The first child's blend pair becomes the batch node's; the child is
    // placed before the first child of a greater z-order and its quads at the matching place.
    void addChild(Node* child, int zOrder, int tag) override;
    // Makes room for the system's quads at `index` of the atlas and renumbers the children.
    void insertChild(ParticleSystem* system, unsigned int index);
    void removeChild(Node* child, bool cleanup) override;
    // Past the child count: nothing, with a log line.
    void removeChildAtIndex(unsigned int index, bool cleanup);
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int zOrder) override;
    void draw() override;
    void visit() override;

    // Collapses quad `particleIndex` of the atlas to an invisible point; past the capacity:
    // nothing, with a log line.
    void disableParticle(unsigned int particleIndex);

    Texture2D* getTexture() const override;
    // A texture without premultiplied alpha turns the premultiplied pair into the straight one.
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas);

private:
    // Inserts the child in z order (after the children of an equal z-order); returns its index.
    unsigned int insertChildInZOrder(ParticleSystem* child, int z, int tag);
    // Index of the first child whose z-order is greater than z (the child count when none).
    unsigned int childIndexForZ(int z) const;
    // The child's current index and the index where z puts it.
    void findReorderIndexes(ParticleSystem* child, int z, unsigned int* oldIndex, unsigned int* newIndex) const;
    // Each child's atlasIndex: the running sum of the totalParticles before it.
    void renumberAtlasIndexes();

    Retained<TextureAtlas> _textureAtlas;
    BlendFunc _blendFunc{1, 771};  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
};

}  // namespace tessera
