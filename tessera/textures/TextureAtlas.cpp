#include "tessera/textures/TextureAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <GLES2/gl2ext.h>

#include "os/gl/Context.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/base/Log.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/QuadVertexLayout.h"
#include "tessera/textures/Texture2D.h"

namespace tessera {

namespace {

constexpr GLsizei kQuadBytes = sizeof(TexturedQuad);
constexpr GLsizei kQuadIndexBytes = 6 * sizeof(GLushort);

// Grows (or shrinks) a malloc'd array of `count` elements; the old block stays valid on failure.
template <typename T>
T* reallocate(T* array, int count) {
    return static_cast<T*>(std::realloc(array, static_cast<size_t>(std::max(count, 1)) * sizeof(T)));
}

}  // namespace

TextureAtlas::TextureAtlas() = default;

TextureAtlas::~TextureAtlas() {
    std::free(_quads);
    std::free(_indices);
    if (_buffersVBO[0] || _buffersVBO[1]) glDeleteBuffers(2, _buffersVBO);
    if (_vao) {
        ccGLBindVAO(0);
        if (auto del = os::gl::extensions().deleteVertexArrays) del(1, &_vao);
    }
}

bool TextureAtlas::initWithTexture(Texture2D* texture, int capacity) {
    if (capacity < 0 || capacity > kMaxCapacity) {
        log("TextureAtlas: capacity %d outside 0 to %d", capacity, kMaxCapacity);
        return false;
    }
    _totalQuads = 0;
    _capacity = capacity;
    _texture = texture;
    _quads = static_cast<TexturedQuad*>(std::calloc(std::max(capacity, 1), sizeof(TexturedQuad)));
    _indices = static_cast<GLushort*>(std::calloc(std::max(capacity, 1) * 6, sizeof(GLushort)));
    if (!_quads || !_indices) {
        std::free(_quads);
        std::free(_indices);
        _quads = nullptr;
        _indices = nullptr;
        _texture = nullptr;
        return false;
    }
    setupIndices(0);
    setupVertexArray();
    _dirty = true;
    return true;
}

void TextureAtlas::setupIndices(int from) {
    writeQuadIndices(_indices, static_cast<unsigned int>(from), static_cast<unsigned int>(_capacity));
}

void TextureAtlas::bindVertexAttributes() {
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    pointQuadVertexAttributes(3);
}

void TextureAtlas::setupVertexArray() {
    _vao = makeQuadBuffers(_buffersVBO, _quads, _indices, static_cast<unsigned int>(_capacity), 3);
}

void TextureAtlas::setTexture(Texture2D* texture) { _texture = texture; }

TexturedQuad* TextureAtlas::getQuads() {
    _dirty = true;
    return _quads;
}

void TextureAtlas::updateQuad(const TexturedQuad* quad, int index) {
    if (index < 0 || index >= _capacity) {
        log("TextureAtlas: updateQuad index %d outside the capacity %d", index, _capacity);
        return;
    }
    _totalQuads = std::max(_totalQuads, index + 1);
    _quads[index] = *quad;
    _dirty = true;
}

void TextureAtlas::insertQuad(const TexturedQuad* quad, int index) {
    if (index < 0 || index > _totalQuads || _totalQuads >= _capacity) {
        log("TextureAtlas: insertQuad index %d with %d of %d quads in use", index, _totalQuads, _capacity);
        return;
    }
    std::memmove(_quads + index + 1, _quads + index, static_cast<size_t>(_totalQuads - index) * kQuadBytes);
    ++_totalQuads;
    _quads[index] = *quad;
    _dirty = true;
}

void TextureAtlas::removeQuadAtIndex(int index) { removeQuadsAtIndex(index, 1); }

void TextureAtlas::removeQuadsAtIndex(int index, int amount) {
    if (index < 0 || amount < 0 || index + amount > _totalQuads) {
        log("TextureAtlas: removing %d quads at %d with %d in use", amount, index, _totalQuads);
        return;
    }
    int above = _totalQuads - index - amount;
    std::memmove(_quads + index, _quads + index + amount, static_cast<size_t>(above) * kQuadBytes);
    _totalQuads -= amount;
    _dirty = true;
}

void TextureAtlas::removeAllQuads() { _totalQuads = 0; }

void TextureAtlas::increaseTotalQuadsWith(int amount) {
    if (_totalQuads + amount < 0 || _totalQuads + amount > _capacity) {
        log("TextureAtlas: %d more quads with %d of %d in use", amount, _totalQuads, _capacity);
        return;
    }
    _totalQuads += amount;
}

void TextureAtlas::moveQuadsFromIndex(int oldIndex, int amount, int newIndex) {
    if (oldIndex < 0 || newIndex < 0 || amount < 0 || oldIndex + amount > _totalQuads ||
        newIndex + amount > _totalQuads) {
        log("TextureAtlas: moving %d quads from %d to %d with %d in use", amount, oldIndex, newIndex, _totalQuads);
        return;
    }
    if (oldIndex == newIndex || amount == 0) return;
    // Rotating the span between the two positions moves the block and shifts the others.
    if (newIndex > oldIndex) {
        std::rotate(_quads + oldIndex, _quads + oldIndex + amount, _quads + newIndex + amount);
    } else {
        std::rotate(_quads + newIndex, _quads + oldIndex, _quads + oldIndex + amount);
    }
    _dirty = true;
}

void TextureAtlas::moveQuadsFromIndex(int index, int newIndex) {
    int amount = _totalQuads - index;
    if (index < 0 || newIndex < 0 || amount < 0 || newIndex + amount > _capacity) {
        log("TextureAtlas: moving the quads from %d to %d with %d of %d in use", index, newIndex, _totalQuads,
            _capacity);
        return;
    }
    std::memmove(_quads + newIndex, _quads + index, static_cast<size_t>(amount) * kQuadBytes);
}

void TextureAtlas::fillWithEmptyQuadsFromIndex(int index, int amount) {
    if (index < 0 || amount < 0 || index + amount > _capacity) {
        log("TextureAtlas: emptying %d quads from %d of %d", amount, index, _capacity);
        return;
    }
    std::memset(static_cast<void*>(_quads + index), 0, static_cast<size_t>(amount) * kQuadBytes);
}

bool TextureAtlas::resizeCapacity(int newCapacity) {
    if (newCapacity == _capacity) return true;
    if (newCapacity < 0 || newCapacity > kMaxCapacity) {
        log("TextureAtlas: cannot resize to %d quads (at most %d)", newCapacity, kMaxCapacity);
        return false;
    }
    // Both blocks are grown before either is used, so a failure leaves the atlas as it was.
    TexturedQuad* quads = reallocate(_quads, newCapacity);
    if (!quads) {
        log("TextureAtlas: out of memory resizing to %d quads", newCapacity);
        return false;
    }
    _quads = quads;
    GLushort* indices = reallocate(_indices, newCapacity * 6);
    if (!indices) {
        log("TextureAtlas: out of memory resizing to %d quads", newCapacity);
        return false;
    }
    _indices = indices;
    int oldCapacity = _capacity;
    if (newCapacity > oldCapacity) {
        std::memset(static_cast<void*>(_quads + oldCapacity), 0,
                    static_cast<size_t>(newCapacity - oldCapacity) * kQuadBytes);
    }
    _totalQuads = std::min(_totalQuads, newCapacity);
    _capacity = newCapacity;
    setupIndices(0);

    // The index buffer binding belongs to whichever vertex array object is bound.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity) * kQuadBytes, _quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity) * kQuadIndexBytes, _indices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    _dirty = true;
    return true;
}

void TextureAtlas::uploadQuads(int count) {
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    // Orphaning the whole buffer lets GL keep drawing from the old storage while this is filled.
    GLsizeiptr bytes = static_cast<GLsizeiptr>(_capacity) * kQuadBytes;
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    const os::gl::Extensions& ext = os::gl::extensions();
    void* mapped = ext.mapBuffer ? ext.mapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES) : nullptr;
    if (mapped) {
        std::memcpy(mapped, _quads, static_cast<size_t>(count) * kQuadBytes);
        ext.unmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * kQuadBytes, _quads);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TextureAtlas::drawQuads() { drawNumberOfQuads(_totalQuads, 0); }

void TextureAtlas::drawNumberOfQuads(int n, int start) {
    if (start < 0 || start >= _capacity) return;
    n = std::min(n, _capacity - start);
    if (n <= 0) return;
    if (_texture) ccGLBindTexture2D(_texture->getName());
    if (_dirty) {
        // Everything up to the last quad drawn (or in use), so later draws of any range find it.
        uploadQuads(std::max(_totalQuads, start + n));
        _dirty = false;
    }
    if (_vao) {
        ccGLBindVAO(_vao);
    } else {
        ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
        bindVertexAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    }
    glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(start) * kQuadIndexBytes));
    ++drawCallCount;
    if (!_vao) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

}  // namespace tessera
