/*
 * Builds a GL program from two shader sources and feeds its uniforms. The order is fixed: an init
 * method compiles and attaches, addAttribute binds locations, link makes the program usable, and
 * updateUniforms looks up the built-in locations. After that, use followed by
 * setUniformsForBuiltins prepares a draw. The uniform setters pass through updateUniformCache,
 * which decides whether the GL call is made at all. After a context loss, reset clears the state
 * so that the same object can go through the sequence again.
 */
#include "tessera/shaders/GLProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tessera/base/Log.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/Random01.h"
#include "tessera/base/String.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/shaders/ccGLStateCache.h"

namespace tessera {

// These declarations have to agree in name and type with the kUniform..._s names looked up in
// updateUniforms and with the setters used in setUniformsForBuiltins. CC_Texture0 is not among
// them, so a shader that samples it declares it itself.
const char* const kShaderUniformHeader =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n\n";

namespace {
// GL counts the terminating null in the reported length, so the text is cut back to the characters
// before it. A length of 0 gives an empty string, which the caller can log directly.
std::string programInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length < 1) return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}
}  // namespace

GLProgram::~GLProgram() {
    // Shaders left by a failed initialisation (link deletes them otherwise).
    if (_vertShader) glDeleteShader(_vertShader);
    if (_fragShader) glDeleteShader(_fragShader);
    if (_program) ccGLDeleteProgram(_program);
}

// A null source skips that shader. After a compile error the method still goes on: the other
// shader is compiled too, so both logs come out in one run, and the failed shader keeps its name
// for link or the destructor to delete. Names already held are overwritten without being deleted,
// so an object being rebuilt goes through reset first.
bool GLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    _program = glCreateProgram();
    _vertShader = _fragShader = 0;
    bool ok = true;
    if (vShaderByteArray && !compileShader(&_vertShader, GL_VERTEX_SHADER, vShaderByteArray)) {
        const char* info = vertexShaderLog();
        tessera::log("ERROR: Failed to compile vertex shader:\n%s", info ? info : "");
        ok = false;
    }
    if (fShaderByteArray && !compileShader(&_fragShader, GL_FRAGMENT_SHADER, fShaderByteArray)) {
        const char* info = fragmentShaderLog();
        tessera::log("ERROR: Failed to compile fragment shader:\n%s", info ? info : "");
        ok = false;
    }
    if (_vertShader) glAttachShader(_program, _vertShader);
    if (_fragShader) glAttachShader(_program, _fragShader);
    // Nothing has been sent to the new program yet; entries left from an earlier one would hold
    // back values it still needs.
    _uniformCache.clear();
    return ok;
}

bool GLProgram::initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename) {
    FileUtils* files = FileUtils::getInstance();
    String* vertex = String::createWithContentsOfFile(files->fullPathForFilename(vShaderFilename).c_str());
    String* fragment = String::createWithContentsOfFile(files->fullPathForFilename(fShaderFilename).c_str());
    // When both files are unreadable, only the vertex file is named in the log.
    if (!vertex || !fragment) {
        tessera::log("ERROR: Failed to read shader file %s", !vertex ? vShaderFilename : fShaderFilename);
        return false;
    }
    return initWithVertexShaderByteArray(vertex->getCString(), fragment->getCString());
}

// The shader name is stored before the result is known, so that a caller can read the info log of
// a shader that failed to compile.
bool GLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source) {
    if (!source) return false;
    // GL joins the three strings in this order. The precision line has to come first because GLSL
    // ES gives fragment shaders no default float precision, and the header already declares float
    // vectors and matrices.
    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n",
        kShaderUniformHeader,
        source,
    };
    *shader = glCreateShader(type);
    // A null length array tells GL that each string ends at its null character.
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

// A binding takes effect at the next link, so calls made after link change nothing until the
// program is linked again.
void GLProgram::addAttribute(const char* attributeName, GLuint index) {
    glBindAttribLocation(_program, index, attributeName);
}

bool GLProgram::link() {
    glLinkProgram(_program);
    // GL only marks an attached shader for deletion and frees it once the program lets go of it,
    // so this does not harm the linked program. The shader logs have to be read before this point,
    // as the names are then zeroed.
    if (_vertShader) glDeleteShader(_vertShader);
    if (_fragShader) glDeleteShader(_fragShader);
    _vertShader = _fragShader = 0;
    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        tessera::log("ERROR: Failed to link program %u:\n%s", _program, programInfoLog(_program).c_str());
        return false;
    }
    return true;
}

// Needs a linked program, since locations are assigned by linking and may change with each link. A
// built-in that the shaders don't actively use gets -1, which the setters skip.
void GLProgram::updateUniforms() {
    _uniforms[kUniformPMatrix] = glGetUniformLocation(_program, kUniformPMatrix_s);
    _uniforms[kUniformMVMatrix] = glGetUniformLocation(_program, kUniformMVMatrix_s);
    _uniforms[kUniformMVPMatrix] = glGetUniformLocation(_program, kUniformMVPMatrix_s);
    _uniforms[kUniformTime] = glGetUniformLocation(_program, kUniformTime_s);
    _uniforms[kUniformSinTime] = glGetUniformLocation(_program, kUniformSinTime_s);
    _uniforms[kUniformCosTime] = glGetUniformLocation(_program, kUniformCosTime_s);
    _uniforms[kUniformRandom01] = glGetUniformLocation(_program, kUniformRandom01_s);
    _uniforms[kUniformSampler] = glGetUniformLocation(_program, kUniformSampler_s);
    _usesTime = _uniforms[kUniformTime] != -1 || _uniforms[kUniformSinTime] != -1 || _uniforms[kUniformCosTime] != -1;
    // glUniform calls act on the program in use, so this has to come before the sampler is set.
    // The value 0 makes the sampler read texture unit 0.
    use();
    setUniformLocationWith1i(_uniforms[kUniformSampler], 0);
}

void GLProgram::use() { ccGLUseProgram(_program); }

GLint GLProgram::getUniformLocationForName(const char* name) { return glGetUniformLocation(_program, name); }

// Null means there is no log. Otherwise the characters belong to the String created here, so the
// caller must not free them.
const char* GLProgram::readInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length < 1) return nullptr;
    std::string text(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return String::create(text)->getCString();
}

const char* GLProgram::vertexShaderLog() { return readInfoLog(_vertShader); }

const char* GLProgram::fragmentShaderLog() { return readInfoLog(_fragShader); }

// A true result obliges the caller to send the value at once, because the bytes are already
// recorded as sent. The program must be in use at that moment. Setting a uniform through raw GL
// calls leaves the record out of date, and a later setter may then wrongly skip its value.
bool GLProgram::updateUniformCache(GLint location, const void* data, unsigned int bytes) {
    if (location < 0) return false;
    auto& entry = _uniformCache[location];
    // Size is compared first, so a longer or shorter array at the same location counts as a change
    // and memcmp never reads past the recorded bytes.
    if (entry.size() == bytes && std::memcmp(entry.data(), data, bytes) == 0) return false;
    entry.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + bytes);
    return true;
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (updateUniformCache(location, &i1, sizeof(i1))) glUniform1i(location, i1);
}

void GLProgram::setUniformLocationWith2i(GLint location, GLint i1, GLint i2) {
    GLint ints[2] = {i1, i2};
    if (updateUniformCache(location, ints, sizeof(ints))) glUniform2i(location, i1, i2);
}

void GLProgram::setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3) {
    GLint ints[3] = {i1, i2, i3};
    if (updateUniformCache(location, ints, sizeof(ints))) glUniform3i(location, i1, i2, i3);
}

void GLProgram::setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4) {
    GLint ints[4] = {i1, i2, i3, i4};
    if (updateUniformCache(location, ints, sizeof(ints))) glUniform4i(location, i1, i2, i3, i4);
}

// numberOfArrays counts vectors, not ints: 3 vectors here are 6 ints, or 24 bytes with 4-byte
// ints. The array must hold at least that many.
void GLProgram::setUniformLocationWith2iv(GLint location, GLint* ints, unsigned int numberOfArrays) {
    if (updateUniformCache(location, ints, sizeof(GLint) * 2 * numberOfArrays))
        glUniform2iv(location, static_cast<GLsizei>(numberOfArrays), ints);
}

void GLProgram::setUniformLocationWith3iv(GLint location, GLint* ints, unsigned int numberOfArrays) {
    if (updateUniformCache(location, ints, sizeof(GLint) * 3 * numberOfArrays))
        glUniform3iv(location, static_cast<GLsizei>(numberOfArrays), ints);
}

void GLProgram::setUniformLocationWith4iv(GLint location, GLint* ints, unsigned int numberOfArrays) {
    if (updateUniformCache(location, ints, sizeof(GLint) * 4 * numberOfArrays))
        glUniform4iv(location, static_cast<GLsizei>(numberOfArrays), ints);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (updateUniformCache(location, &f1, sizeof(f1))) glUniform1f(location, f1);
}

void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    GLfloat floats[2] = {f1, f2};
    if (updateUniformCache(location, floats, sizeof(floats))) glUniform2f(location, f1, f2);
}

void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    GLfloat floats[3] = {f1, f2, f3};
    if (updateUniformCache(location, floats, sizeof(floats))) glUniform3f(location, f1, f2, f3);
}

void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformCache(location, floats, sizeof(floats))) glUniform4f(location, f1, f2, f3, f4);
}

void GLProgram::setUniformLocationWith4fv(GLint location, GLfloat* floats, unsigned int numberOfArrays) {
    if (updateUniformCache(location, floats, sizeof(GLfloat) * 4 * numberOfArrays))
        glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
}

// One matrix is 16 floats, or 64 bytes, in column-major order. The transpose argument stays
// GL_FALSE because OpenGL ES 2.0 accepts no other value.
void GLProgram::setUniformLocationWithMatrix4fv(GLint location, GLfloat* matrixArray, unsigned int numberOfMatrices) {
    if (updateUniformCache(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices))
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
}

// Runs after use and updateUniforms. Matrices are read from the current stacks on each call, and
// the cache drops those that have not changed since this program's last draw.
void GLProgram::setUniformsForBuiltins() {
    kmMat4 matrixP, matrixMV, matrixMVP;
    kmGLGetMatrix(KM_GL_PROJECTION, &matrixP);
    kmGLGetMatrix(KM_GL_MODELVIEW, &matrixMV);
    // Projection times model-view: a vertex is transformed by the model-view matrix first.
    kmMat4Multiply(&matrixMVP, &matrixP, &matrixMV);

    setUniformLocationWithMatrix4fv(_uniforms[kUniformPMatrix], matrixP.mat, 1);
    setUniformLocationWithMatrix4fv(_uniforms[kUniformMVMatrix], matrixMV.mat, 1);
    setUniformLocationWithMatrix4fv(_uniforms[kUniformMVPMatrix], matrixMVP.mat, 1);

    if (_usesTime) {
        Director* director = Director::getInstance();
        // Time follows the frame count, not a clock: 600 frames at an interval of 1/60 give 10,
        // and CC_Time becomes (1, 10, 20, 40).
        float time = static_cast<float>(director->getTotalFrames() * director->getAnimationInterval());
        setUniformLocationWith4f(_uniforms[kUniformTime], time / 10.0f, time, time * 2, time * 4);
        setUniformLocationWith4f(_uniforms[kUniformSinTime], time / 8.0f, time / 4.0f, time / 2.0f, sinf(time));
        setUniformLocationWith4f(_uniforms[kUniformCosTime], time / 8.0f, time / 4.0f, time / 2.0f, cosf(time));
    }

    // No random numbers are drawn for a program that doesn't use them. Separate variables fix the
    // order, which C++ leaves open for function arguments.
    if (_uniforms[kUniformRandom01] != -1) {
        // Drawn in this order: x, y, z, w.
        float x = random01();
        float y = random01();
        float z = random01();
        float w = random01();
        setUniformLocationWith4f(_uniforms[kUniformRandom01], x, y, z, w);
    }
}

// For use after the context is lost: the old names mean nothing in a new context and could even
// match objects created there. Init, link and updateUniforms have to run again before the next
// draw.
void GLProgram::reset() {
    _vertShader = _fragShader = 0;
    for (GLint& u : _uniforms) u = 0;
    // Nothing is deleted: the GL objects are gone with the context.
    _program = 0;
    _uniformCache.clear();
}

}  // namespace tessera
