#pragma once
// The drawable particle system: one textured quad per pool slot, rewritten for every live
// particle during the update and drawn with one indexed draw call from the system's own vertex
// buffer. Inside a ParticleBatchNode the quads live in the batch node's atlas instead (a contiguous
// range starting at atlasIndex) and the system draws nothing itself. A system without a texture
// draws nothing. Main thread only (GL).
#include <GLES2/gl2.h>

#include <memory>

#include "tessera/base/Rect.h"
#include "tessera/particles/ParticleSystem.h"
#include "tessera/textures/TexturedQuad.h"

namespace tessera {

class SpriteFrame;

class ParticleSystemQuad : public ParticleSystem {
public:
    ParticleSystemQuad();
    ~ParticleSystemQuad() override;

    // Creators: autoreleased, null when the init fails.
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const char* plistFile);
    static ParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    // The pool, the quads with their index pattern and the GL buffers. False when memory runs out.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    // Quad i is the triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1).
    void initIndices();
    // The texture coordinates of every quad of the system; rect in points.
    void initTexCoordsWithRect(const Rect& rect);
    // A different texture replaces the current one; the coordinates follow the rect in any case.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    // The whole texture. Null drops the texture and keeps the texture coordinates.
    void setTexture(Texture2D* texture) override;
    // Only the frame's texture (when it differs); the frame's rectangle is not applied.
    void setDisplayFrame(SpriteFrame* frame);

    void updateQuadWithParticle(Particle* particle, const Point& newPosition) override;
    // Uploads all totalParticles quads (standalone only).
    void postStep() override;
    void draw() override;
    // Entering a batch node moves the quads into its atlas and frees the own buffers; leaving it
    // gives the system fresh quads and buffers and the batch node's texture.
    void setBatchNode(ParticleBatchNode* batchNode) override;
    // Larger than the pool: everything is reallocated and wiped; otherwise only the number
    // changes. The system is reset in both cases (not when memory runs out).
    void setTotalParticles(unsigned int totalParticles) override;

    // The own quads and indices (null while in a batch node).
    const TexturedQuad* getQuads() const { return _quads.get(); }
    const GLushort* getIndices() const { return _indices.get(); }

protected:
    // Frees the old arrays and allocates totalParticles zeroed quads and 6 x totalParticles
    // indices. False (both freed) when either allocation fails.
    bool allocQuadArrays();
    // (Re)creates the vertex array object and both buffers from the quads and indices.
    void setupQuadBuffers();
    void deleteQuadBuffers();
    // The quads this system writes: its own, or its range of the batch node's atlas.
    TexturedQuad* quadsForWriting();
    // Binds the vertex buffer and points the three attributes into it.
    void bindVertexAttributes();

    std::unique_ptr<TexturedQuad[]> _quads;
    std::unique_ptr<GLushort[]> _indices;
    GLuint _vaoName = 0;
    GLuint _buffersVBO[2] = {0, 0};
};

}  // namespace tessera
