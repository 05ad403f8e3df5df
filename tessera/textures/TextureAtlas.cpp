/*
 * Keeps an array of textured quads in memory, mirrors it in GL buffers and draws ranges of it with
 * few draw calls. The editing methods change the array and the count of quads in use; a dirty flag
 * delays the upload until drawNumberOfQuads needs the data. The index buffer holds a fixed pattern
 * that depends only on the capacity, so it is rewritten on creation and resizing alone. Atlases
 * too large for 16-bit indices use 32-bit ones where supported and are otherwise drawn in several
 * runs. initWithTexture has to succeed before the other methods are used.
 */
#include "tessera/textures/TextureAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <GLES2/gl2ext.h>

#include "os/gl/Context.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/base/Log.h"
#include "tessera/config/Configuration.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/QuadVertexLayout.h"
#include "tessera/textures/Texture2D.h"

namespace tessera {

namespace {

constexpr GLsizei kQuadBytes = sizeof(TexturedQuad);

// Grows (or shrinks) a malloc'd array of `count` elements; the old block stays valid on failure.
template <typename T>
T* reallocate(T* array, int count) {
    // At least one element is requested, because realloc with size 0 may free the block and return
    // null, which would look like a failure.
    return static_cast<T*>(std::realloc(array, static_cast<size_t>(std::max(count, 1)) * sizeof(T)));
}

}  // namespace

TextureAtlas::TextureAtlas() = default;

TextureAtlas::~TextureAtlas() {
    std::free(_quads);
    std::free(_indices);
    // glDeleteBuffers ignores zero names, so both can be passed even if only one exists.
    if (_buffersVBO[0] || _buffersVBO[1]) glDeleteBuffers(2, _buffersVBO);
    if (_vao) {
        ccGLBindVAO(0);
        if (auto del = os::gl::extensions().deleteVertexArrays) del(1, &_vao);
    }
}

// A null texture is accepted; drawing then leaves the current texture binding alone.
bool TextureAtlas::initWithTexture(Texture2D* texture, int capacity) {
    if (capacity < 0 || capacity > kMaxLargeCapacity) {
        log("TextureAtlas: capacity %d outside 0 to %d", capacity, kMaxLargeCapacity);
        return false;
    }
    _totalQuads = 0;
    _capacity = capacity;
    _texture = texture;
    // Zeroed, so quads not yet written have no area and draw nothing. At least one is allocated
    // because calloc may return null for a count of 0.
    _quads = static_cast<TexturedQuad*>(std::calloc(std::max(capacity, 1), sizeof(TexturedQuad)));
    if (!_quads || !setupIndices(capacity)) {
        std::free(_quads);
        std::free(_indices);
        _quads = nullptr;
        _indices = nullptr;
        _texture = nullptr;
        return false;
    }
    setupVertexArray();
    _dirty = true;
    return true;
}

// Picks the index type and writes six indices per quad. Without 32-bit support an atlas above
// kMaxCapacity gets indices for just kMaxCapacity quads, which drawNumberOfQuads reuses for each
// run. If realloc fails, the old indices and their type stay in place. On success the GL buffer is
// out of date until uploadIndices runs.
bool TextureAtlas::setupIndices(int capacity) {
    const bool wide = capacity > kMaxCapacity && Configuration::getInstance()->supportsElementIndexUint();
    const int quads = wide ? capacity : std::min(capacity, kMaxCapacity);
    const std::size_t indexBytes = wide ? sizeof(GLuint) : sizeof(GLushort);
    void* indices = std::realloc(_indices, static_cast<std::size_t>(std::max(quads, 1)) * 6 * indexBytes);
    if (!indices) return false;
    _indices = indices;
    _wideIndices = wide;
    _indexQuads = quads;
    if (wide) {
        writeQuadIndices(static_cast<GLuint*>(_indices), 0, static_cast<unsigned int>(quads));
    } else {
        writeQuadIndices(static_cast<GLushort*>(_indices), 0, static_cast<unsigned int>(quads));
    }
    return true;
}

void TextureAtlas::uploadIndices() {
    // The index buffer binding belongs to whichever vertex array object is bound.
    ccGLBindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    const GLsizeiptr bytes =
        static_cast<GLsizeiptr>(_indexQuads) * 6 * static_cast<GLsizeiptr>(_wideIndices ? sizeof(GLuint) : sizeof(GLushort));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, _indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The path for contexts without vertex array objects. It leaves the vertex buffer bound, and
// drawNumberOfQuads unbinds it after the draw.
void TextureAtlas::bindVertexAttributes() {
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    pointQuadVertexAttributes(3);
}

void TextureAtlas::setupVertexArray() {
    // The index buffer gets its pattern (of its own length and type) right after.
    _vao = makeQuadBuffers(_buffersVBO, _quads, nullptr, 0, 3);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    // Gives the buffer storage for the full capacity. Refilling a buffer keeps its name, so a
    // vertex array object that refers to it stays valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity) * kQuadBytes, _quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    uploadIndices();
}

void TextureAtlas::setTexture(Texture2D* texture) { _texture = texture; }

TexturedQuad* TextureAtlas::getQuads() {
    // The caller may write through the pointer, so the quads count as changed. Writes made after
    // the next draw need another call to be uploaded, and resizeCapacity may move the array and
    // leave the pointer dangling.
    _dirty = true;
    return _quads;
}

void TextureAtlas::updateQuad(const TexturedQuad* quad, int index) {
    if (index < 0 || index >= _capacity) {
        log("TextureAtlas: updateQuad index %d outside the capacity %d", index, _capacity);
        return;
    }
    // Writing past the quads in use extends the count: with 3 in use, index 7 makes it 8, and
    // quads 3 to 6 are then drawn with whatever they hold.
    _totalQuads = std::max(_totalQuads, index + 1);
    _quads[index] = *quad;
    _dirty = true;
}

void TextureAtlas::insertQuad(const TexturedQuad* quad, int index) {
    if (index < 0 || index > _totalQuads || _totalQuads >= _capacity) {
        log("TextureAtlas: insertQuad index %d with %d of %d quads in use", index, _totalQuads, _capacity);
        return;
    }
    // Opens a gap: with 5 quads in use and index 2, quads 2 to 4 move to 3 to 5. An index equal to
    // the count moves nothing and appends. The ranges overlap, which memmove allows and memcpy
    // does not.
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
    // With 10 quads in use, removing 2 at index 3 moves quads 5 to 9 down to 3 to 7. The old
    // copies above the new count remain but are no longer in use.
    std::memmove(_quads + index, _quads + index + amount, static_cast<size_t>(above) * kQuadBytes);
    _totalQuads -= amount;
    _dirty = true;
}

// The contents stay as they are; drawQuads draws nothing while the count is 0.
void TextureAtlas::removeAllQuads() { _totalQuads = 0; }

void TextureAtlas::increaseTotalQuadsWith(int amount) {
    // A negative amount lowers the count, which may not leave the range 0 to the capacity.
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
        // Moving 2 quads from 1 to 3 in A B C D E F rotates B C D E into D E B C, giving A D E B C
        // F. The block now starts at 3 and the others keep their order.
        std::rotate(_quads + oldIndex, _quads + oldIndex + amount, _quads + newIndex + amount);
    } else {
        std::rotate(_quads + newIndex, _quads + oldIndex, _quads + oldIndex + amount);
    }
    _dirty = true;
}

void TextureAtlas::moveQuadsFromIndex(int index, int newIndex) {
    // Moves all quads from index to the end of those in use. With 10 in use, moving from 4 to 6
    // puts quads 4 to 9 at 6 to 11. The limit is therefore the capacity, not the count, and the
    // count itself does not change.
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
    // All four corners of a zeroed quad fall on one point, so it covers no pixels if it is drawn.
    std::memset(static_cast<void*>(_quads + index), 0, static_cast<size_t>(amount) * kQuadBytes);
}

bool TextureAtlas::resizeCapacity(int newCapacity) {
    if (newCapacity == _capacity) return true;
    if (newCapacity < 0 || newCapacity > kMaxLargeCapacity) {
        log("TextureAtlas: cannot resize to %d quads (at most %d)", newCapacity, kMaxLargeCapacity);
        return false;
    }
    // Both blocks are grown before either is used, so a failure leaves the atlas as it was.
    TexturedQuad* quads = reallocate(_quads, newCapacity);
    if (!quads) {
        log("TextureAtlas: out of memory resizing to %d quads", newCapacity);
        return false;
    }
    // realloc may have freed the old block, so the member has to take the new address before the
    // next step can fail.
    _quads = quads;
    if (!setupIndices(newCapacity)) {
        log("TextureAtlas: out of memory resizing to %d quads", newCapacity);
        return false;
    }
    int oldCapacity = _capacity;
    // realloc leaves added memory uninitialised, so the new quads are zeroed as in
    // initWithTexture.
    if (newCapacity > oldCapacity) {
        std::memset(static_cast<void*>(_quads + oldCapacity), 0,
                    static_cast<size_t>(newCapacity - oldCapacity) * kQuadBytes);
    }
    // Shrinking drops the quads above the new capacity.
    _totalQuads = std::min(_totalQuads, newCapacity);
    _capacity = newCapacity;

    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity) * kQuadBytes, _quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    uploadIndices();
    _dirty = true;
    return true;
}

// The count may not exceed the capacity, which is the size of the buffer. drawNumberOfQuads keeps
// to this.
void TextureAtlas::uploadQuads(int count) {
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    // Orphaning the whole buffer lets GL keep drawing from the old storage while this is filled.
    GLsizeiptr bytes = static_cast<GLsizeiptr>(_capacity) * kQuadBytes;
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    const os::gl::Extensions& ext = os::gl::extensions();
    // Mapping is an extension and can also fail; in both cases the copy goes through
    // glBufferSubData instead.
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
    // Limited by the capacity, not by the quads in use, so a caller can draw quads beyond the
    // count.
    n = std::min(n, _capacity - start);
    if (n <= 0) return;
    if (_texture) ccGLBindTexture2D(_texture->getName());
    if (_dirty) {
        // Everything up to the last quad drawn (or in use), so later draws of any range find it.
        uploadQuads(std::max(_totalQuads, start + n));
        _dirty = false;
    }
    if (_vao) {
        // The vertex array object brings the attribute pointers and the index buffer with it; the
        // other branch has to set them up for each draw.
        ccGLBindVAO(_vao);
    } else {
        ccGLEnableVertexAttribs(kVertexAttribFlag_PosColorTex);
        bindVertexAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);
    }
    // While an index buffer is bound, GL reads the pointer argument as a byte offset into it.
    const auto offset = [](std::size_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); };
    if (_wideIndices) {
        glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_INT, offset(static_cast<std::size_t>(start) * 6 * sizeof(GLuint)));
        ++drawCallCount;
    } else {
        // Sixteen-bit indices reach kMaxCapacity quads from where the attributes point: each run of
        // that many quads is one draw, with the attributes moved to the run's first quad.
        const int end = start + n;
        bool moved = false;
        for (int first = start; first < end;) {
            // With K for kMaxCapacity, 30 quads from K - 10 take two draws: 10 quads at base 0,
            // then 20 at base K with the attributes moved on by K quads and the indices starting
            // again at 0. The runs go upwards, so the drawing order is kept.
            const int base = first / kMaxCapacity * kMaxCapacity;
            const int last = std::min(end, base + kMaxCapacity);
            if (base != 0 || moved) {
                glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
                pointQuadVertexAttributes(3, offset(static_cast<std::size_t>(base) * kQuadBytes));
                moved = true;
            }
            glDrawElements(GL_TRIANGLES, (last - first) * 6, GL_UNSIGNED_SHORT,
                           offset(static_cast<std::size_t>(first - base) * 6 * sizeof(GLushort)));
            ++drawCallCount;
            first = last;
        }
        if (moved) {
            // Back to the buffer's start, where the vertex array object's next use expects them.
            glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
            pointQuadVertexAttributes(3);
            if (_vao) glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
    }
    if (!_vao) {
        // Client-memory pointers, such as those in Texture2D::drawQuad, would be taken as buffer
        // offsets if these buffers stayed bound.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

}  // namespace tessera
