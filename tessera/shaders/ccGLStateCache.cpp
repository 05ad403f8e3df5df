/*
 * Setters compare their argument with shadow copies in file-level variables and pass it to GL on a
 * difference. GL itself is not queried, so a direct GL call that changes the same state leaves a
 * copy stale, and ccGLInvalidateStateCache has to run before the cache is used again, for instance
 * after the context was recreated. The delete functions drop the name from the copies before GL
 * frees it.
 */
#include "tessera/shaders/ccGLStateCache.h"

#include "os/gl/Context.h"
#include "tessera/base/MatrixStack.h"

namespace tessera {

namespace {
// Minus one stands for unknown, because 0 is a real argument: it unbinds a program or texture.
GLint s_currentProgram = -1;
GLint s_blendingSource = -1;
GLint s_blendingDest = -1;
GLint s_boundTextures[kMaxActiveTexture] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
GLuint s_vao = 0;
bool s_attribPosition = false;
bool s_attribColor = false;
bool s_attribTexCoords = false;

void bindVertexArray(GLuint vao) {
    if (auto bind = os::gl::extensions().bindVertexArray) bind(vao);
}

void setAttribArray(GLuint location, bool wanted, bool& cached) {
    if (wanted == cached) return;
    if (wanted)
        glEnableVertexAttribArray(location);
    else
        glDisableVertexAttribArray(location);
    cached = wanted;
}
}  // namespace

void ccGLInvalidateStateCache() {
    kmGLFreeAll();
    s_currentProgram = -1;
    for (GLint& t : s_boundTextures) t = -1;
    s_blendingSource = -1;
    s_blendingDest = -1;
    // A new GL context starts with vertex array 0 and its attribute arrays disabled, so these
    // defaults match it without a GL call.
    s_vao = 0;
    s_attribPosition = s_attribColor = s_attribTexCoords = false;
}

void ccGLUseProgram(GLuint program) {
    if (static_cast<GLint>(program) != s_currentProgram) {
        s_currentProgram = static_cast<GLint>(program);
        glUseProgram(program);
    }
}

void ccGLDeleteProgram(GLuint program) {
    if (static_cast<GLint>(program) == s_currentProgram) s_currentProgram = -1;
    glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) {
    if (static_cast<GLint>(sfactor) == s_blendingSource && static_cast<GLint>(dfactor) == s_blendingDest) return;
    s_blendingSource = static_cast<GLint>(sfactor);
    s_blendingDest = static_cast<GLint>(dfactor);
    // Source times one plus destination times zero is the plain source colour, so blending can be
    // off. The factors in GL stay as they were; the next different pair sets them together with
    // GL_BLEND.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

void ccGLBindTexture2D(GLuint textureId) { ccGLBindTexture2DN(0, textureId); }

void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId) {
    if (textureUnit >= static_cast<GLuint>(kMaxActiveTexture)) return;
    if (s_boundTextures[textureUnit] != static_cast<GLint>(textureId)) {
        s_boundTextures[textureUnit] = static_cast<GLint>(textureId);
        glActiveTexture(GL_TEXTURE0 + textureUnit);
        glBindTexture(GL_TEXTURE_2D, textureId);
    }
}

void ccGLDeleteTexture(GLuint textureId) {
    // GL reuses deleted names: a stale entry on any unit would skip a needed bind later.
    for (GLint& bound : s_boundTextures)
        if (bound == static_cast<GLint>(textureId)) bound = -1;
    glDeleteTextures(1, &textureId);
}

void ccGLBindVAO(GLuint vaoId) {
    if (s_vao != vaoId) {
        s_vao = vaoId;
        bindVertexArray(vaoId);
    }
}

void ccGLEnableVertexAttribs(unsigned int flags) {
    // Enabled flags belong to the bound vertex array object, and the cached ones describe object
    // 0, so it has to be bound before they are compared.
    if (s_vao != 0) {
        bindVertexArray(0);
        s_vao = 0;
    }
    // Position and Color give flags 3: arrays 0 and 1 end up enabled and array 2 disabled.
    setAttribArray(kVertexAttrib_Position, (flags & kVertexAttribFlag_Position) != 0, s_attribPosition);
    setAttribArray(kVertexAttrib_Color, (flags & kVertexAttribFlag_Color) != 0, s_attribColor);
    setAttribArray(kVertexAttrib_TexCoords, (flags & kVertexAttribFlag_TexCoords) != 0, s_attribTexCoords);
}

GLStateCacheSnapshot ccGLStateCacheSnapshot() {
    GLStateCacheSnapshot s{};
    s.program = s_currentProgram;
    s.blendingSource = s_blendingSource;
    s.blendingDest = s_blendingDest;
    for (int i = 0; i < kMaxActiveTexture; ++i) s.boundTextures[i] = s_boundTextures[i];
    s.vao = s_vao;
    s.attribPosition = s_attribPosition;
    s.attribColor = s_attribColor;
    s.attribTexCoords = s_attribTexCoords;
    return s;
}

}  // namespace tessera
