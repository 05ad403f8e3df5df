#pragma once
// How GL reads TexturedQuad arrays, shared by everything that draws quads: the attribute pointers
// into interleaved QuadVertex data and the fixed index pattern of two triangles per quad.
#include <GLES2/gl2.h>

namespace tessera {

struct TexturedQuad;

// Points the position (x, y and, with 3 components, z), colour and texture-coordinate attributes
// into QuadVertex data at `base`: an offset into the bound GL_ARRAY_BUFFER, or client memory.
void pointQuadVertexAttributes(GLint positionComponents, const void* base = nullptr);

// Writes the indices of quads [from, to): quad i is the triangles (4i, 4i+1, 4i+2) and
// (4i+3, 4i+2, 4i+1), stored at indices[6i].
void writeQuadIndices(GLushort* indices, unsigned int from, unsigned int to);
// The same as 32-bit indices, for more quads than 16 bits address.
void writeQuadIndices(GLuint* indices, unsigned int from, unsigned int to);

// Makes the GL objects of `count` quads: a vertex array object when the GL has them (returned; 0
// otherwise) recording the attributes, buffers[0] with the quads (dynamic) and buffers[1] with the
// indices (static). Leaves vertex array 0 and no buffer bound.
GLuint makeQuadBuffers(GLuint buffers[2], const TexturedQuad* quads, const GLushort* indices, unsigned int count,
                       GLint positionComponents);

}  // namespace tessera
