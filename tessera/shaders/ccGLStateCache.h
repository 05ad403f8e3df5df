#pragma once
// The GL state cache: remembers the current program, blend pair, the 2D texture bound on each
// unit, the bound vertex array object and the enabled vertex attribute arrays, and skips a GL
// call that would not change any of them. All engine drawing goes through it. GL thread only.
#include <GLES2/gl2.h>

namespace tessera {

// Vertex attribute locations, fixed for every program.
enum {
    kVertexAttrib_Position = 0,
    kVertexAttrib_Color = 1,
    kVertexAttrib_TexCoords = 2,
    kVertexAttrib_MAX,
};

// Bits of ccGLEnableVertexAttribs.
enum {
    kVertexAttribFlag_None = 0,
    kVertexAttribFlag_Position = 1 << 0,
    kVertexAttribFlag_Color = 1 << 1,
    kVertexAttribFlag_TexCoords = 1 << 2,
    kVertexAttribFlag_PosColorTex = kVertexAttribFlag_Position | kVertexAttribFlag_Color | kVertexAttribFlag_TexCoords,
};

inline constexpr int kMaxActiveTexture = 16;

// Puts every cached value back to "unknown" and frees the matrix stacks.
void ccGLInvalidateStateCache();
void ccGLUseProgram(GLuint program);
void ccGLDeleteProgram(GLuint program);
// (GL_ONE, GL_ZERO) switches blending off; any other pair switches it on.
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);
void ccGLBindTexture2D(GLuint textureId);
// Leaves `textureUnit` active.
void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
// Forgets the texture on every unit it is cached for, then deletes it.
void ccGLDeleteTexture(GLuint textureId);
void ccGLBindVAO(GLuint vaoId);
// Unbinds a bound vertex array object first, then enables exactly the flagged attributes.
void ccGLEnableVertexAttribs(unsigned int flags);

// What the cache currently believes (-1: unknown).
struct GLStateCacheSnapshot {
    GLint program;
    GLint blendingSource;
    GLint blendingDest;
    GLint boundTextures[kMaxActiveTexture];
    GLuint vao;
    bool attribPosition;
    bool attribColor;
    bool attribTexCoords;
};
GLStateCacheSnapshot ccGLStateCacheSnapshot();

}  // namespace tessera
