/*
 * Describes quad vertices and indices to GL and creates the buffers that hold them.
 * makeQuadBuffers uploads both arrays and, where vertex array objects exist, records the attribute
 * pointers in one; otherwise the caller has to set the attributes before drawing.
 */
#include "tessera/textures/QuadVertexLayout.h"

#include <cstddef>
#include <cstdint>

#include "os/gl/Context.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/TexturedQuad.h"

namespace tessera {

void pointQuadVertexAttributes(GLint positionComponents, const void* base) {
    // Integer arithmetic: with a null base the pointers are plain buffer offsets.
    const auto at = [base](std::size_t offset) {
        return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(base) + offset);
    };
    // The attributes are interleaved, so each one steps over a whole vertex.
    constexpr GLsizei stride = sizeof(QuadVertex);
    glVertexAttribPointer(kVertexAttrib_Position, positionComponents, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(QuadVertex, vertices)));
    // GL_TRUE maps the colour bytes 0 to 255 onto 0.0 to 1.0.
    glVertexAttribPointer(kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(QuadVertex, colors)));
    glVertexAttribPointer(kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, texCoords)));
}

namespace {

template <typename Index>
void writeQuadIndexPattern(Index* indices, unsigned int from, unsigned int to) {
    for (unsigned int i = from; i < to; ++i) {
        Index* q = indices + static_cast<std::size_t>(i) * 6;
        // Quad 2 starts at vertex 8 and gets 8, 9, 10, 11, 10, 9. With 16-bit indices quad 16383
        // ends at vertex 65535; beyond it the cast would wrap round.
        auto first = static_cast<Index>(i * 4);
        q[0] = first;
        q[1] = static_cast<Index>(first + 1);
        q[2] = static_cast<Index>(first + 2);
        q[3] = static_cast<Index>(first + 3);
        q[4] = static_cast<Index>(first + 2);
        q[5] = static_cast<Index>(first + 1);
    }
}

}  // namespace

void writeQuadIndices(GLushort* indices, unsigned int from, unsigned int to) { writeQuadIndexPattern(indices, from, to); }

void writeQuadIndices(GLuint* indices, unsigned int from, unsigned int to) { writeQuadIndexPattern(indices, from, to); }

GLuint makeQuadBuffers(GLuint buffers[2], const TexturedQuad* quads, const GLushort* indices, unsigned int count,
                       GLint positionComponents) {
    GLuint vao = 0;
    const os::gl::Extensions& ext = os::gl::extensions();
    // These function pointers are null where the GL lacks the extension.
    if (ext.genVertexArrays && ext.bindVertexArray) {
        ext.genVertexArrays(1, &vao);
        ccGLBindVAO(vao);
    }
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(TexturedQuad)) * count, quads, GL_DYNAMIC_DRAW);
    // Must run while buffers[0] is bound, since each attribute pointer captures the current array
    // buffer.
    if (vao) {
        // Recorded in the vertex array object.
        glEnableVertexAttribArray(kVertexAttrib_Position);
        glEnableVertexAttribArray(kVertexAttrib_Color);
        glEnableVertexAttribArray(kVertexAttrib_TexCoords);
        pointQuadVertexAttributes(positionComponents);
    }
    // The index buffer binding is part of the vertex array object, so it is made while that object
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(6 * sizeof(GLushort)) * count, indices,
                 GL_STATIC_DRAW);
    // The vertex array goes first; unbinding the index buffer while it was bound would detach the
    // indices from it.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return vao;
}

}  // namespace tessera
