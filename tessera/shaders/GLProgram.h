#pragma once
// One linked vertex + fragment program. Every shader source gets the precision line and the
// header of built-in uniforms put in front of it; attribute names are bound to the three fixed
// locations before linking; the built-in uniforms are looked up once after linking and sent
// before each draw. A per-program cache of the bytes last sent to each uniform location keeps
// unchanged values from reaching GL again. GL thread only.
#include <GLES2/gl2.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tessera/base/Object.h"

namespace tessera {

enum {
    kUniformPMatrix,
    kUniformMVMatrix,
    kUniformMVPMatrix,
    kUniformTime,
    kUniformSinTime,
    kUniformCosTime,
    kUniformRandom01,
    kUniformSampler,
    kUniform_MAX,
};

// Keys of the built-in programs in the shader cache.
inline constexpr const char* kShader_PositionTextureColor = "ShaderPositionTextureColor";
inline constexpr const char* kShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
inline constexpr const char* kShader_PositionColor = "ShaderPositionColor";
inline constexpr const char* kShader_PositionTexture = "ShaderPositionTexture";
inline constexpr const char* kShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
inline constexpr const char* kShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
inline constexpr const char* kShader_Position_uColor = "ShaderPosition_uColor";
inline constexpr const char* kShader_PositionLengthTexureColor = "ShaderPositionLengthTextureColor";

// Names of the built-in uniforms and of the attributes.
inline constexpr const char* kUniformPMatrix_s = "CC_PMatrix";
inline constexpr const char* kUniformMVMatrix_s = "CC_MVMatrix";
inline constexpr const char* kUniformMVPMatrix_s = "CC_MVPMatrix";
inline constexpr const char* kUniformTime_s = "CC_Time";
inline constexpr const char* kUniformSinTime_s = "CC_SinTime";
inline constexpr const char* kUniformCosTime_s = "CC_CosTime";
inline constexpr const char* kUniformRandom01_s = "CC_Random01";
inline constexpr const char* kUniformSampler_s = "CC_Texture0";
inline constexpr const char* kUniformAlphaTestValue = "CC_alpha_value";
inline constexpr const char* kAttributeNamePosition = "a_position";
inline constexpr const char* kAttributeNameColor = "a_color";
inline constexpr const char* kAttributeNameTexCoord = "a_texCoord";

// What is put in front of every shader source after the precision line.
extern const char* const kShaderUniformHeader;

class GLProgram : public Object {
public:
    GLProgram() = default;
    ~GLProgram() override;

    // Creates the program and compiles and attaches the given shaders. False, with the shader's
    // info log in the log, when a shader does not compile.
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    // The same with the sources read from files found through the file lookup; false when a file
    // cannot be read.
    bool initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename);

    void addAttribute(const char* attributeName, GLuint index);
    // Links and deletes the shaders. The link status; a failure logs the program's info log.
    bool link();
    void updateUniforms();
    void use();
    void setUniformsForBuiltins();
    // Forgets every GL name and empties the uniform cache, deleting nothing (the context is gone).
    void reset();

    GLint getUniformLocationForName(const char* name);
    const char* vertexShaderLog();
    const char* fragmentShaderLog();

    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
    void setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3);
    void setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4);
    void setUniformLocationWith2iv(GLint location, GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith3iv(GLint location, GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith4iv(GLint location, GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, GLfloat* matrixArray, unsigned int numberOfMatrices);

    GLuint getProgram() const { return _program; }
    GLint getUniformLocation(int builtin) const { return _uniforms[builtin]; }
    bool usesTime() const { return _usesTime; }

protected:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    const char* readInfoLog(GLuint shader);
    // True when the bytes differ from those last sent to the location (and records them).
    bool updateUniformCache(GLint location, const void* data, unsigned int bytes);

private:
    GLuint _program = 0;
    GLuint _vertShader = 0;
    GLuint _fragShader = 0;
    GLint _uniforms[kUniform_MAX] = {};
    std::unordered_map<GLint, std::vector<std::uint8_t>> _uniformCache;
    bool _usesTime = false;
};

}  // namespace tessera
