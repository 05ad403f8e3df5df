#pragma once
// Textured quads that all use one texture, kept in client memory and mirrored into a vertex
// buffer, with a fixed index buffer of two triangles per quad: any number of quads is drawn with
// one glDrawElements call (beyond kMaxCapacity quads on a GL without 32-bit indices, one call per
// kMaxCapacity quads). Every operation checks its index and amount and does nothing, with a log
// line, outside them. Main thread only (GL).
#include <GLES2/gl2.h>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"
#include "tessera/textures/TexturedQuad.h"

namespace tessera {

class Texture2D;

class TextureAtlas : public Object {
public:
    // Sixteen-bit indices address 65536 vertices: four per quad. The batch nodes stay within it;
    // a larger atlas uses 32-bit indices where the GL has GL_OES_element_index_uint, and else
    // draws in runs of this many quads.
    static constexpr int kMaxCapacity = 65536 / 4;
    // The most quads an atlas holds (a 2048 x 2048 tile layer).
    static constexpr int kMaxLargeCapacity = 1 << 22;

    TextureAtlas();
    ~TextureAtlas() override;

    // False for a negative capacity or one above kMaxLargeCapacity, or when memory runs out.
    bool initWithTexture(Texture2D* texture, int capacity);

    int getTotalQuads() const { return _totalQuads; }
    int getCapacity() const { return _capacity; }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    // The quads for writing: marks the atlas dirty.
    TexturedQuad* getQuads();
    const TexturedQuad* peekQuads() const { return _quads; }
    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }

    // index < capacity; may raise totalQuads to index + 1.
    void updateQuad(const TexturedQuad* quad, int index);
    // index <= totalQuads < capacity; the quads from index move up by one.
    void insertQuad(const TexturedQuad* quad, int index);
    void removeQuadAtIndex(int index);
    void removeQuadsAtIndex(int index, int amount);
    void removeAllQuads();
    // The new total must stay within 0 and the capacity.
    void increaseTotalQuadsWith(int amount);
    // Moves the block of `amount` quads at oldIndex to start at newIndex; the quads in between
    // shift to make room.
    void moveQuadsFromIndex(int oldIndex, int amount, int newIndex);
    // Moves every quad from index to the end so that they start at newIndex.
    void moveQuadsFromIndex(int index, int newIndex);
    void fillWithEmptyQuadsFromIndex(int index, int amount);
    // Keeps the quads (totalQuads cut to the new capacity). False, with everything unchanged,
    // above kMaxLargeCapacity or when memory runs out.
    bool resizeCapacity(int newCapacity);

    void drawQuads();
    // Draws quads start .. start + n - 1 (clipped to the capacity).
    void drawNumberOfQuads(int n, int start);

    // Whether the indices are 32-bit (a capacity above kMaxCapacity on a GL that has them).
    bool hasWideIndices() const { return _wideIndices; }

private:
    // Makes the index pattern for `capacity` quads (all of them with 32-bit indices, at most
    // kMaxCapacity with 16-bit ones); false, with the old pattern kept, when memory runs out.
    bool setupIndices(int capacity);
    // Gives the index buffer the pattern.
    void uploadIndices();
    void setupVertexArray();
    void uploadQuads(int count);
    // Binds the vertex buffer and points the three attributes into it (no vertex array object).
    void bindVertexAttributes();

    void* _indices = nullptr;  // GLuint when _wideIndices, else GLushort
    int _indexQuads = 0;       // quads the pattern covers
    bool _wideIndices = false;
    GLuint _vao = 0;
    GLuint _buffersVBO[2] = {0, 0};
    bool _dirty = false;
    int _totalQuads = 0;
    int _capacity = 0;
    Retained<Texture2D> _texture;
    TexturedQuad* _quads = nullptr;
};

}  // namespace tessera
