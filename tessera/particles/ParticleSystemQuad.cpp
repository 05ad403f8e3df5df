/*
 * Keeps the vertex data of a particle system in step with its particles and draws it. For each
 * particle it is handed, updateQuadWithParticle writes colour and corners; postStep then copies
 * the whole quad array to the vertex buffer, and draw issues the triangles. Texture coordinates
 * are written separately, when the texture, its rectangle or the pool changes. The _batchNode
 * pointer decides where quads go: to the system's own array, or to the atlas from _atlasIndex on,
 * in which case the own arrays and GL buffers are released. Whoever replaces the arrays must fill
 * the indices before the buffers are made from them.
 */
#include "tessera/particles/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "os/gl/Context.h"
#include "tessera/base/Create.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/base/Log.h"
#include "tessera/director/Director.h"
#include "tessera/particles/ParticleBatchNode.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/sprites/SpriteFrame.h"
#include "tessera/textures/QuadVertexLayout.h"
#include "tessera/textures/Texture2D.h"
#include "tessera/textures/TextureAtlas.h"

namespace tessera {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Returns null instead of throwing when memory runs out, so callers test the pointer.
template <typename T>
std::unique_ptr<T[]> allocateZeroed(unsigned int count) {
    // The trailing parentheses zero the elements. There is at least one, so _quads[0], which
    // setTotalParticles samples, exists even for a pool of size 0.
    return std::unique_ptr<T[]>(new (std::nothrow) T[std::max(count, 1u)]());
}

// A colour channel (0..1) as a byte: the integer part of value x 255.
inline GLubyte channelByte(float value) { return static_cast<GLubyte>(static_cast<int>(value * 255.0f)); }

}  // namespace

ParticleSystemQuad::ParticleSystemQuad() = default;

ParticleSystemQuad::~ParticleSystemQuad() {
    // Joining a batch node has already deleted the buffers, so only a standalone system still has
    // GL names to free.
    if (!_batchNode) deleteQuadBuffers();
}

ParticleSystemQuad* ParticleSystemQuad::create() { return makeAutoreleased<ParticleSystemQuad>(); }

ParticleSystemQuad* ParticleSystemQuad::create(const char* plistFile) {
    return makeAutoreleased<ParticleSystemQuad>(&ParticleSystemQuad::initWithFile, plistFile);
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles) {
    return makeAutoreleased<ParticleSystemQuad>(&ParticleSystemQuad::initWithTotalParticles, numberOfParticles);
}

// The base init comes first because it sets _totalParticles, which sizes both arrays here. The
// indices are written before setupQuadBuffers, which hands them on to the GL buffers.
bool ParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    if (!allocQuadArrays()) {
        // The scheduler lets go of the system before its creator deletes it.
        unscheduleUpdate();
        return false;
    }
    initIndices();
    setupQuadBuffers();
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    return true;
}

// The old arrays go before the new ones are requested, so both sets never occupy memory together.
// The price is that a failure leaves the system with no arrays at all, never with just one.
bool ParticleSystemQuad::allocQuadArrays() {
    _quads.reset();
    _indices.reset();
    _quads = allocateZeroed<TexturedQuad>(_totalParticles);
    _indices = allocateZeroed<GLushort>(_totalParticles * 6);
    if (!_quads || !_indices) {
        _quads.reset();
        _indices.reset();
        return false;
    }
    return true;
}

// Does nothing while the index array is null, as it is inside a batch node.
void ParticleSystemQuad::initIndices() {
    if (_indices) writeQuadIndices(_indices.get(), 0, _totalParticles);
}

void ParticleSystemQuad::bindVertexAttributes() {
    // The vertex z is stored but not read.
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    pointQuadVertexAttributes(2);
}

// Can be called repeatedly: every name is set to 0 once deleted, and 0 is skipped or ignored the
// next time.
void ParticleSystemQuad::deleteQuadBuffers() {
    if (_buffersVBO[0] || _buffersVBO[1]) glDeleteBuffers(2, _buffersVBO);
    _buffersVBO[0] = _buffersVBO[1] = 0;
    // Binding 0 through the state cache first keeps the cache from remembering a vertex array that
    // is about to be deleted.
    ccGLBindVAO(0);
    if (_vaoName) {
        if (auto del = os::gl::extensions().deleteVertexArrays) del(1, &_vaoName);
        _vaoName = 0;
    }
}

void ParticleSystemQuad::setupQuadBuffers() {
    // The previous names are deleted first; overwriting them would leak the GL objects when the
    // pool grows.
    deleteQuadBuffers();
    _vaoName = makeQuadBuffers(_buffersVBO, _quads.get(), _indices.get(), _totalParticles, 2);
}

// ---- texture ----

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& rect) {
    // The rect is in points but the texture is measured in pixels, hence the scale. With a scale
    // of 2 and a texture 256 pixels wide, a rect at x 32 with width 64 becomes 64 and 128 pixels,
    // so left is 0.25 and right is 0.75.
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Rect r(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
    float wide = rect.size.width;
    float high = rect.size.height;
    if (_texture) {
        wide = static_cast<float>(_texture->getPixelsWide());
        high = static_cast<float>(_texture->getPixelsHigh());
    }
    const float left = r.origin.x / wide;
    const float right = left + r.size.width / wide;
    const float top = r.origin.y / high;
    const float bottom = top + r.size.height / high;

    // The coordinates go into memory only; a standalone system's vertex buffer receives them at
    // the next postStep or when the buffers are rebuilt.
    TexturedQuad* quads = quadsForWriting();
    if (!quads) return;
    // Inside a batch node only the quads of the range that lies within its atlas.
    unsigned int count = _totalParticles;
    if (_batchNode) {
        const auto capacity = static_cast<unsigned int>(_batchNode->getTextureAtlas()->getCapacity());
        // With capacity 200 and _atlasIndex 150, a system of 100 particles writes 50 quads.
        // Testing _atlasIndex first keeps the unsigned subtraction from wrapping.
        count = _atlasIndex >= capacity ? 0 : std::min(count, capacity - _atlasIndex);
    }
    for (unsigned int i = 0; i < count; ++i) {
        TexturedQuad& q = quads[i];
        q.tl.texCoords = {left, top};
        q.bl.texCoords = {left, bottom};
        q.tr.texCoords = {right, top};
        q.br.texCoords = {right, bottom};
    }
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    // The base version is named explicitly because the override of setTexture calls back into this
    // method and would recurse without end. It must run before the coordinates are computed, since
    // they are divided by the size of the current texture.
    if (!_texture || !texture || _texture->getName() != texture->getName()) ParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    if (!texture) {
        ParticleSystem::setTexture(nullptr);
        return;
    }
    // The content size is in points, as initTexCoordsWithRect expects.
    const Size size = texture->getContentSize();
    setTextureWithRect(texture, Rect(0, 0, size.width, size.height));
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    Texture2D* texture = frame->getTexture();
    // A frame without a texture leaves an existing texture in place. Going through setTexture
    // resets the coordinates to the whole texture.
    if (!_texture || (texture && texture->getName() != _texture->getName())) setTexture(texture);
}

// ---- quads ----

TexturedQuad* ParticleSystemQuad::quadsForWriting() {
    if (_batchNode) {
        TextureAtlas* atlas = _batchNode->getTextureAtlas();
        return atlas ? atlas->getQuads() + _atlasIndex : nullptr;
    }
    return _quads.get();
}

// Writes colour and the x and y of the corners, never the texture coordinates, which must already
// be in the quad.
void ParticleSystemQuad::updateQuadWithParticle(Particle* particle, const Point& newPosition) {
    TexturedQuad* quad = nullptr;
    if (_batchNode) {
        TextureAtlas* atlas = _batchNode->getTextureAtlas();
        // In the atlas the record's own atlasIndex picks the quad; standalone, the slot
        // _particleIdx does. The base class must therefore have _particleIdx at this particle's
        // slot during the call.
        const unsigned int index = _atlasIndex + particle->atlasIndex;
        // A pool grown after the system joined the batch node reaches past its range.
        if (index >= static_cast<unsigned int>(atlas->getCapacity())) return;
        quad = atlas->getQuads() + index;
    } else {
        quad = &_quads[_particleIdx];
    }

    const Color4F& c = particle->color;
    // With opacityModifyRGB the channels are multiplied by alpha before conversion: (1, 0.5, 0,
    // 0.5) becomes the bytes 127, 63, 0, 127.
    const Color4B color =
        _opacityModifyRGB
            ? Color4B(channelByte(c.r * c.a), channelByte(c.g * c.a), channelByte(c.b * c.a), channelByte(c.a))
            : Color4B(channelByte(c.r), channelByte(c.g), channelByte(c.b), channelByte(c.a));
    quad->tl.colors = quad->bl.colors = quad->tr.colors = quad->br.colors = color;

    const float h = particle->size / 2.0f;
    const float x = newPosition.x;
    const float y = newPosition.y;
    if (particle->rotation != 0.0f) {
        // The sign is flipped because positive rotation turns clockwise, while the sine and cosine
        // formula turns the other way. At 90 degrees and size 10, the top right corner moves from
        // (5, 5) to (5, -5) relative to the centre.
        const float theta = -particle->rotation * kDegreesToRadians;
        const float c0 = std::cos(theta);
        const float s0 = std::sin(theta);
        auto corner = [&](Vertex3F& v, float dx, float dy) {
            v.x = x + dx * c0 - dy * s0;
            v.y = y + dx * s0 + dy * c0;
        };
        corner(quad->bl.vertices, -h, -h);
        corner(quad->br.vertices, h, -h);
        corner(quad->tr.vertices, h, h);
        corner(quad->tl.vertices, -h, h);
    } else {
        quad->tl.vertices.x = x - h;
        quad->tl.vertices.y = y + h;
        quad->bl.vertices.x = x - h;
        quad->bl.vertices.y = y - h;
        quad->tr.vertices.x = x + h;
        quad->tr.vertices.y = y + h;
        quad->br.vertices.x = x + h;
        quad->br.vertices.y = y - h;
    }
}

void ParticleSystemQuad::postStep() {
    // In a batch node there are no own quads or buffer, so nothing is uploaded.
    if (!_quads || !_buffersVBO[0]) return;
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(TexturedQuad)) * _totalParticles, _quads.get());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleSystemQuad::draw() {
    // Without a texture there is nothing to sample; inside a batch node the batch node draws.
    if (!_texture || _batchNode || !_shaderProgram) return;
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    ccGLBindTexture2D(_texture->getName());
    ccGLBlendFunc(_blendFunc.src, _blendFunc.dst);
    // A vertex array object already holds the attribute pointers and the index buffer binding.
    // Without one, both have to be set up for each draw.
    if (_vaoName) {
        ccGLBindVAO(_vaoName);
    } else {
        ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
        bindVertexAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    }
    // Six indices per quad: a _particleIdx of 10 draws 60 indices, or 20 triangles. The null
    // pointer is offset 0 into the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_particleIdx * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCallCount;
    if (_vaoName) {
        // Unbinding matters because a later index buffer binding would otherwise be recorded in
        // this system's vertex array.
        ccGLBindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

// ---- batch node and pool size ----

void ParticleSystemQuad::setBatchNode(ParticleBatchNode* batchNode) {
    if (_batchNode == batchNode) return;
    ParticleBatchNode* old = _batchNode;
    // The base call changes _batchNode first, so that when leaving, setTexture below writes its
    // coordinates to the system's own quads and not to the atlas.
    ParticleSystem::setBatchNode(batchNode);

    if (!batchNode) {
        // Standalone again: own quads and buffers, and the batch node's texture.
        if (!allocQuadArrays()) return;
        initIndices();
        // The new quads are zeroed, so the coordinates are set again here, before the buffers are
        // created from the quads.
        setTexture(old->getTexture());
        setupQuadBuffers();
    } else if (!old) {
        // The quads move into the batch node's range; the own copies and buffers go.
        TextureAtlas* atlas = batchNode->getTextureAtlas();
        // The copy carries the texture coordinates along and lands at the current _atlasIndex,
        // which must be set before this call. An _atlasIndex of 100 with 150 particles needs a
        // capacity of at least 250; otherwise nothing is copied.
        if (atlas && _quads && _atlasIndex + _totalParticles <= static_cast<unsigned int>(atlas->getCapacity())) {
            std::memcpy(static_cast<void*>(atlas->getQuads() + _atlasIndex), _quads.get(),
                        sizeof(TexturedQuad) * _totalParticles);
        }
        _quads.reset();
        _indices.reset();
        deleteQuadBuffers();
    }
}

void ParticleSystemQuad::setTotalParticles(unsigned int totalParticles) {
    totalParticles = clampPoolSize(totalParticles);
    if (totalParticles > _allocatedParticles) {
        // All three blocks are obtained before any member changes, so running out of memory leaves
        // the old pool working and skips the reset.
        std::unique_ptr<Particle[]> particles = allocatePool(totalParticles);
        std::unique_ptr<TexturedQuad[]> quads = allocateZeroed<TexturedQuad>(totalParticles);
        std::unique_ptr<GLushort[]> indices = allocateZeroed<GLushort>(totalParticles * 6);
        if (!particles || !quads || !indices) {
            log("ParticleSystemQuad: not enough memory for %u particles", totalParticles);
            return;
        }
        // Everything starts afresh: the particles and quads of the old pool are gone.
        _particles = std::move(particles);
        _allocatedParticles = totalParticles;
        _totalParticles = totalParticles;
        _particleCount = 0;
        if (_batchNode) {
            // The new records are zeroed, so without numbering they would all write to the first
            // quad of the range. The quads and indices allocated above are simply released here,
            // as the atlas holds the quads.
            numberAtlasIndexes();
        } else {
            // Every quad of a system samples the same rectangle: the new quads keep it, or they
            // would all draw the texture's corner texel.
            if (_quads) {
                const TexturedQuad& sample = _quads[0];
                for (unsigned int i = 0; i < totalParticles; ++i) {
                    quads[i].tl.texCoords = sample.tl.texCoords;
                    quads[i].bl.texCoords = sample.bl.texCoords;
                    quads[i].tr.texCoords = sample.tr.texCoords;
                    quads[i].br.texCoords = sample.br.texCoords;
                }
            }
            _quads = std::move(quads);
            _indices = std::move(indices);
            initIndices();
            setupQuadBuffers();
        }
    } else {
        _totalParticles = totalParticles;
    }
    resetSystem();
}

}  // namespace tessera
