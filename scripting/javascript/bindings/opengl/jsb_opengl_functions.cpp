// The gl functions that call one GL function each, by their script names; those with data
// arguments check what the GL will read or write against the array or view they were given.
#include "scripting/javascript/bindings/opengl/jsb_opengl_core.h"

#include <algorithm>

namespace gljs {

namespace {

// Gives 0 when the GL rejects the name, because a failed query leaves the value as it was.
GLint intState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The size checks below end here. A needed size of -1, meaning unknown, is refused, and an exact
// match is enough. needed is 64-bit so that a product such as 4 * 2000000000 is compared whole and
// does not wrap to a smaller number.
bool fits(long long needed, GLsizei have) { return needed >= 0 && needed <= have; }

// The engine draws its nodes from client-side attribute arrays (pointers into its own vertex data,
// no buffer bound) and leaves them enabled. A script's draw knows nothing of them: it would read
// them for as many vertices as it draws, past their end. They are off for its draw and on again
// after it, so the engine's state cache stays true.
class ClientArraysOff {
public:
    // An attribute is switched off only if it is enabled and has no buffer behind it. Attributes a
    // script set up through vertexAttribPointer carry a buffer, so they stay on and feed its draw.
    // Each index switched off is noted in _off for the destructor.
    ClientArraysOff() {
        GLint count = 0;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
        // The upper bound keeps _count within _off; if the query fails, count stays 0 and nothing
        // is touched.
        count = std::min<GLint>(std::max<GLint>(count, 0), kMaxAttribs);
        for (GLint i = 0; i < count; ++i) {
            GLint on = 0, buffer = 0;
            glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
            if (!on) continue;
            glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
            if (buffer != 0) continue;
            glDisableVertexAttribArray(static_cast<GLuint>(i));
            _off[_count++] = static_cast<GLuint>(i);
        }
    }
    // Switches on just the noted indexes, so attributes that were already off stay off.
    ~ClientArraysOff() {
        for (int i = 0; i < _count; ++i) glEnableVertexAttribArray(_off[i]);
    }
    ClientArraysOff(const ClientArraysOff&) = delete;
    ClientArraysOff& operator=(const ClientArraysOff&) = delete;

private:
    static constexpr GLint kMaxAttribs = 32;
    GLuint _off[kMaxAttribs] = {};
    int _count = 0;
};

// The guard must be a named local that lives until glDrawArrays returns, since GL may read client
// arrays during that call. An unnamed temporary would switch the attributes back on before the
// draw.
void drawArrays(GLenum mode, GLint first, GLsizei count) {
    ClientArraysOff off;
    glDrawArrays(mode, first, count);
}

// The view's own byte length is the size given to GL, so there is nothing to compare and no
// refusal to return. GL copies the bytes during the call, so the address from data() need not
// outlast it.
void bufferData(GLenum target, View data, GLenum usage) { glBufferData(target, data.bytes, data.data(), usage); }
// offset counts bytes from the start of the bound buffer. The length is again the view's; a range
// past the end of the buffer is left for GL to reject with its own error.
void bufferSubData(GLenum target, GLintptr offset, View data) {
    glBufferSubData(target, offset, data.bytes, data.data());
}
// For a Checked result, the function template turns false into a failure report and true into
// undefined.
Checked drawElements(GLenum mode, GLsizei count, GLenum type, View indices) {
    // Bytes per index; any other type gives -1 and is refused before GL is called.
    const long long size = type == GL_UNSIGNED_BYTE ? 1 : type == GL_UNSIGNED_SHORT ? 2 : type == GL_UNSIGNED_INT ? 4 : -1;
    // The script gives count separately from the view: 6 short indices need 12 bytes, so a view of
    // 10 is refused. A zero or negative count needs no bytes and goes on to GL, which reports a
    // negative one as an error.
    if (size < 0 || !fits(count > 0 ? size * count : 0, indices.bytes)) return false;
    // Made after the checks, so a refused draw leaves the attributes untouched.
    ClientArraysOff off;
    glDrawElements(mode, count, type, indices.data());
    return true;
}
Checked readPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, View pixels) {
    // GL writes into the script's memory here, so too small a view would mean writes past its end.
    // The pack settings are asked for on each call because the script can change them through
    // pixelStorei. With the default settings, 2 x 2 GL_RGBA bytes need 16.
    if (!fits(imageBytes(width, height, format, type, packState()), pixels.bytes)) return false;
    glReadPixels(x, y, width, height, format, type, pixels.data());
    return true;
}
Checked texImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, View pixels) {
    // Uploads follow the unpack settings, not the pack ones. A format or type unknown to
    // imageBytes gives -1 and is refused whatever the view's size; a width or height of 0 needs no
    // bytes, so an empty view will do.
    if (!fits(imageBytes(width, height, format, type, unpackState()), pixels.bytes)) return false;
    glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels.data());
    return true;
}
Checked texSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                      GLenum type, View pixels) {
    // The size is that of the updated rectangle, not of the whole texture.
    if (!fits(imageBytes(width, height, format, type, unpackState()), pixels.bytes)) return false;
    glTexSubImage2D(target, level, x, y, width, height, format, type, pixels.data());
    return true;
}
Checked compressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLsizei imageSize, View data) {
    // imageSize is the script's claim of how many bytes GL is to read, so it must not exceed the
    // view, and a negative one fails too. Whether it suits the format and dimensions is left to
    // GL.
    if (!fits(imageSize, data.bytes)) return false;
    glCompressedTexImage2D(target, level, internalFormat, width, height, border, imageSize, data.data());
    return true;
}
Checked compressedTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                GLenum format, GLsizei imageSize, View data) {
    // The view may be larger than imageSize; the bytes beyond it are not used.
    if (!fits(imageSize, data.bytes)) return false;
    glCompressedTexSubImage2D(target, level, x, y, width, height, format, imageSize, data.data());
    return true;
}

// count vectors of N components must be in the array.
template <int N, void (*F)(GLint, GLsizei, const GLfloat*)>
Checked uniformFloats(GLint location, GLsizei count, Floats values) {
    // values.count is in elements, not bytes. With N = 3 and count 2 the array needs 6 floats: 5
    // are refused, and extra ones are ignored. A negative count needs none and is left to GL to
    // reject.
    if (!fits(count > 0 ? static_cast<long long>(count) * N : 0, values.count)) return false;
    // values is this call's own copy, so for a plain array data() points into a vector that lives
    // until F has returned.
    F(location, count, values.data());
    return true;
}
// Takes an Int32Array or a plain array; a Float32Array already fails in the conversion because of
// its type.
template <int N, void (*F)(GLint, GLsizei, const GLint*)>
Checked uniformInts(GLint location, GLsizei count, Ints values) {
    if (!fits(count > 0 ? static_cast<long long>(count) * N : 0, values.count)) return false;
    F(location, count, values.data());
    return true;
}
// One matrix per call, so the script passes no count. N is the side, and N * N floats are needed:
// 4, 9 or 16 for the sizes registered below.
template <int N, void (*F)(GLint, GLsizei, GLboolean, const GLfloat*)>
Checked uniformMatrix(GLint location, GLboolean transpose, Floats values) {
    if (!fits(N * N, values.count)) return false;
    F(location, 1, transpose, values.data());
    return true;
}
template <int N, void (*F)(GLuint, const GLfloat*)>
Checked vertexAttribFloats(GLuint index, Floats values) {
    // One attribute value takes N floats; a longer array passes and its first N are used.
    if (!fits(N, values.count)) return false;
    F(index, values.data());
    return true;
}
// The offset is into the bound array buffer: without one, GL would read client memory at it.
Checked vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, GLint offset) {
    // GL stores the bound buffer with the attribute in the call below, so this test also means
    // that ClientArraysOff finds a buffer there and leaves the attribute on.
    if (intState(GL_ARRAY_BUFFER_BINDING) == 0) return false;
    // GL takes the offset in a pointer parameter: with a buffer bound, 12 means byte 12 of that
    // buffer. The step through intptr_t brings the int to pointer size before the cast.
    glVertexAttribPointer(index, size, type, normalized, stride,
                          reinterpret_cast<const void*>(static_cast<intptr_t>(offset)));
    return true;
}

}  // namespace

#define ATTRS (JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)
// A function calling `fn`; `native` is the name in its failure reports.
#define GL(script, native, fn) JS_FN(script, (function<native, fn>), arity<fn>(), ATTRS)
// declared sets only the length property a script sees on the function. The number of arguments
// accepted still comes from fn, so bufferData shows 4 but takes exactly 3.
#define GLD(script, native, fn, declared) JS_FN(script, (function<native, fn>), declared, ATTRS)

// Each row makes its own instance of the function template, which converts arguments by the
// parameter types of fn. Results follow its return type: isBuffer and its like give 1 or 0 and not
// a boolean, _getAttribLocation can give -1, and created objects come back as plain numbers. A
// template instance with a comma in it needs its own parentheses, or the macro would take it for
// two arguments. JS_FS_END must stay last, since it marks the end of the list.
const JSFunctionSpec kGeneratedFunctions[] = {
    GL("_attachShader", "JSB_glAttachShader", &glAttachShader),
    GL("_bindAttribLocation", "JSB_glBindAttribLocation", &glBindAttribLocation),
    GL("_bindBuffer", "JSB_glBindBuffer", &glBindBuffer),
    GL("_bindFramebuffer", "JSB_glBindFramebuffer", &glBindFramebuffer),
    GL("_bindRenderbuffer", "JSB_glBindRenderbuffer", &glBindRenderbuffer),
    GL("_bindTexture", "JSB_glBindTexture", &glBindTexture),
    GL("_compileShader", "JSB_glCompileShader", &glCompileShader),
    GL("_createProgram", "JSB_glCreateProgram", &glCreateProgram),
    GL("_createShader", "JSB_glCreateShader", &glCreateShader),
    GL("_deleteProgram", "JSB_glDeleteProgram", &glDeleteProgram),
    GL("_deleteShader", "JSB_glDeleteShader", &glDeleteShader),
    GL("_getAttribLocation", "JSB_glGetAttribLocation", &glGetAttribLocation),
    GL("_getUniformLocation", "JSB_glGetUniformLocation", &glGetUniformLocation),
    GL("_linkProgram", "JSB_glLinkProgram", &glLinkProgram),
    GL("_texImage2D", "JSB_glTexImage2D", &texImage2D),
    GL("_texSubImage2D", "JSB_glTexSubImage2D", &texSubImage2D),
    GL("_useProgram", "JSB_glUseProgram", &glUseProgram),
    GL("_validateProgram", "JSB_glValidateProgram", &glValidateProgram),
    GL("activeTexture", "JSB_glActiveTexture", &glActiveTexture),
    GL("blendColor", "JSB_glBlendColor", &glBlendColor),
    GL("blendEquation", "JSB_glBlendEquation", &glBlendEquation),
    GL("blendEquationSeparate", "JSB_glBlendEquationSeparate", &glBlendEquationSeparate),
    GL("blendFunc", "JSB_glBlendFunc", &glBlendFunc),
    GL("blendFuncSeparate", "JSB_glBlendFuncSeparate", &glBlendFuncSeparate),
    GLD("bufferData", "JSB_glBufferData", &bufferData, 4),
    GLD("bufferSubData", "JSB_glBufferSubData", &bufferSubData, 4),
    GL("checkFramebufferStatus", "JSB_glCheckFramebufferStatus", &glCheckFramebufferStatus),
    GL("clear", "JSB_glClear", &glClear),
    GL("clearColor", "JSB_glClearColor", &glClearColor),
    GL("clearDepthf", "JSB_glClearDepthf", &glClearDepthf),
    GL("clearStencil", "JSB_glClearStencil", &glClearStencil),
    GL("colorMask", "JSB_glColorMask", &glColorMask),
    GL("compressedTexImage2D", "JSB_glCompressedTexImage2D", &compressedTexImage2D),
    GL("compressedTexSubImage2D", "JSB_glCompressedTexSubImage2D", &compressedTexSubImage2D),
    GL("copyTexImage2D", "JSB_glCopyTexImage2D", &glCopyTexImage2D),
    GL("copyTexSubImage2D", "JSB_glCopyTexSubImage2D", &glCopyTexSubImage2D),
    GL("cullFace", "JSB_glCullFace", &glCullFace),
    GL("depthFunc", "JSB_glDepthFunc", &glDepthFunc),
    GL("depthMask", "JSB_glDepthMask", &glDepthMask),
    GL("depthRangef", "JSB_glDepthRangef", &glDepthRangef),
    GL("detachShader", "JSB_glDetachShader", &glDetachShader),
    GL("disable", "JSB_glDisable", &glDisable),
    GL("disableVertexAttribArray", "JSB_glDisableVertexAttribArray", &glDisableVertexAttribArray),
    GL("drawArrays", "JSB_glDrawArrays", &drawArrays),
    GL("drawElements", "JSB_glDrawElements", &drawElements),
    GL("enable", "JSB_glEnable", &glEnable),
    GL("enableVertexAttribArray", "JSB_glEnableVertexAttribArray", &glEnableVertexAttribArray),
    GL("finish", "JSB_glFinish", &glFinish),
    GL("flush", "JSB_glFlush", &glFlush),
    GL("framebufferRenderbuffer", "JSB_glFramebufferRenderbuffer", &glFramebufferRenderbuffer),
    GL("framebufferTexture2D", "JSB_glFramebufferTexture2D", &glFramebufferTexture2D),
    GL("frontFace", "JSB_glFrontFace", &glFrontFace),
    GL("generateMipmap", "JSB_glGenerateMipmap", &glGenerateMipmap),
    GL("getError", "JSB_glGetError", &glGetError),
    GL("hint", "JSB_glHint", &glHint),
    GL("isBuffer", "JSB_glIsBuffer", &glIsBuffer),
    GL("isEnabled", "JSB_glIsEnabled", &glIsEnabled),
    GL("isFramebuffer", "JSB_glIsFramebuffer", &glIsFramebuffer),
    GL("isProgram", "JSB_glIsProgram", &glIsProgram),
    GL("isRenderbuffer", "JSB_glIsRenderbuffer", &glIsRenderbuffer),
    GL("isShader", "JSB_glIsShader", &glIsShader),
    GL("isTexture", "JSB_glIsTexture", &glIsTexture),
    GL("lineWidth", "JSB_glLineWidth", &glLineWidth),
    GL("pixelStorei", "JSB_glPixelStorei", &glPixelStorei),
    GL("polygonOffset", "JSB_glPolygonOffset", &glPolygonOffset),
    GL("readPixels", "JSB_glReadPixels", &readPixels),
    GL("releaseShaderCompiler", "JSB_glReleaseShaderCompiler", &glReleaseShaderCompiler),
    GL("renderbufferStorage", "JSB_glRenderbufferStorage", &glRenderbufferStorage),
    GL("sampleCoverage", "JSB_glSampleCoverage", &glSampleCoverage),
    GL("scissor", "JSB_glScissor", &glScissor),
    GL("stencilFunc", "JSB_glStencilFunc", &glStencilFunc),
    GL("stencilFuncSeparate", "JSB_glStencilFuncSeparate", &glStencilFuncSeparate),
    GL("stencilMask", "JSB_glStencilMask", &glStencilMask),
    GL("stencilMaskSeparate", "JSB_glStencilMaskSeparate", &glStencilMaskSeparate),
    GL("stencilOp", "JSB_glStencilOp", &glStencilOp),
    GL("stencilOpSeparate", "JSB_glStencilOpSeparate", &glStencilOpSeparate),
    GL("texParameterf", "JSB_glTexParameterf", &glTexParameterf),
    GL("texParameteri", "JSB_glTexParameteri", &glTexParameteri),
    GL("uniform1f", "JSB_glUniform1f", &glUniform1f),
    GL("uniform1fv", "JSB_glUniform1fv", (&uniformFloats<1, glUniform1fv>)),
    GL("uniform1i", "JSB_glUniform1i", &glUniform1i),
    GL("uniform1iv", "JSB_glUniform1iv", (&uniformInts<1, glUniform1iv>)),
    GL("uniform2f", "JSB_glUniform2f", &glUniform2f),
    GL("uniform2fv", "JSB_glUniform2fv", (&uniformFloats<2, glUniform2fv>)),
    GL("uniform2i", "JSB_glUniform2i", &glUniform2i),
    GL("uniform2iv", "JSB_glUniform2iv", (&uniformInts<2, glUniform2iv>)),
    GL("uniform3f", "JSB_glUniform3f", &glUniform3f),
    GL("uniform3fv", "JSB_glUniform3fv", (&uniformFloats<3, glUniform3fv>)),
    GL("uniform3i", "JSB_glUniform3i", &glUniform3i),
    GL("uniform3iv", "JSB_glUniform3iv", (&uniformInts<3, glUniform3iv>)),
    GL("uniform4f", "JSB_glUniform4f", &glUniform4f),
    GL("uniform4fv", "JSB_glUniform4fv", (&uniformFloats<4, glUniform4fv>)),
    GL("uniform4i", "JSB_glUniform4i", &glUniform4i),
    GL("uniform4iv", "JSB_glUniform4iv", (&uniformInts<4, glUniform4iv>)),
    GLD("uniformMatrix2fv", "JSB_glUniformMatrix2fv", (&uniformMatrix<2, glUniformMatrix2fv>), 4),
    GLD("uniformMatrix3fv", "JSB_glUniformMatrix3fv", (&uniformMatrix<3, glUniformMatrix3fv>), 4),
    GLD("uniformMatrix4fv", "JSB_glUniformMatrix4fv", (&uniformMatrix<4, glUniformMatrix4fv>), 4),
    GL("vertexAttrib1f", "JSB_glVertexAttrib1f", &glVertexAttrib1f),
    GL("vertexAttrib1fv", "JSB_glVertexAttrib1fv", (&vertexAttribFloats<1, glVertexAttrib1fv>)),
    GL("vertexAttrib2f", "JSB_glVertexAttrib2f", &glVertexAttrib2f),
    GL("vertexAttrib2fv", "JSB_glVertexAttrib2fv", (&vertexAttribFloats<2, glVertexAttrib2fv>)),
    GL("vertexAttrib3f", "JSB_glVertexAttrib3f", &glVertexAttrib3f),
    GL("vertexAttrib3fv", "JSB_glVertexAttrib3fv", (&vertexAttribFloats<3, glVertexAttrib3fv>)),
    GL("vertexAttrib4f", "JSB_glVertexAttrib4f", &glVertexAttrib4f),
    GL("vertexAttrib4fv", "JSB_glVertexAttrib4fv", (&vertexAttribFloats<4, glVertexAttrib4fv>)),
    GL("vertexAttribPointer", "JSB_glVertexAttribPointer", &vertexAttribPointer),
    GL("viewport", "JSB_glViewport", &glViewport),
    JS_FS_END,
};

#undef GL
#undef GLD
#undef ATTRS

}  // namespace gljs
