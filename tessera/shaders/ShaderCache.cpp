/*
 * Keeps shader programs by key and builds the built-in ones from their sources. A lookup through
 * programForKey first tries the stored programs, then, in a cache set up by init, builds the
 * matching built-in and stores it. The on-demand, load-all and reload paths all go through
 * loadDefaultShader, which picks sources and attributes by type and takes the program through
 * compile, bind, link and uniform lookup. After a context loss, reloadDefaultShaders repeats that
 * on the existing objects.
 */
#include "tessera/shaders/ShaderCache.h"

#include <cstring>

#include "tessera/base/Dictionary.h"
#include "tessera/base/Log.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/shaders/ccShaders.h"

namespace tessera {

namespace {
ShaderCache* s_sharedShaderCache = nullptr;

// Indexed by the kShaderType_ values, so the order must match that enum. A type added there
// without a key here would leave a null entry, which programForKey would pass to strcmp.
const char* const kDefaultShaderKeys[kShaderType_MAX] = {
    kShader_PositionTextureColor, kShader_PositionTextureColorAlphaTest, kShader_PositionColor,
    kShader_PositionTexture,      kShader_PositionTexture_uColor,        kShader_PositionTextureA8Color,
    kShader_Position_uColor,      kShader_PositionLengthTexureColor,
};
}  // namespace

// The shared cache is created on first use and goes through init, so its built-ins are built on
// demand.
ShaderCache* ShaderCache::getInstance() {
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new ShaderCache();
        s_sharedShaderCache->init();
    }
    return s_sharedShaderCache;
}

// Gives up only the reference held here. Clearing the pointer lets a later getInstance start a
// new, empty cache.
void ShaderCache::destroyInstance() {
    if (s_sharedShaderCache) s_sharedShaderCache->release();
    s_sharedShaderCache = nullptr;
}

ShaderCache::ShaderCache() = default;
ShaderCache::~ShaderCache() = default;

// Creates the dictionary for a cache that never went through init, so additions work there too.
Dictionary* ShaderCache::programs() {
    if (!_programs) _programs = adoptRetained(new Dictionary());
    return _programs;
}

bool ShaderCache::init() {
    _programs = adoptRetained(new Dictionary());
    // Each built-in is compiled when it is first asked for: a start draws with two or three of
    // the eight, and compiling one costs a GL driver without a shader cache milliseconds.
    _builtInsOnDemand = true;
    return true;
}

// Makes new program objects, so code holding a program from before keeps the old one. To refresh
// programs in place, use reloadDefaultShaders.
void ShaderCache::loadDefaultShaders() {
    for (int type = 0; type < kShaderType_MAX; ++type) {
        Retained<GLProgram> program = adoptRetained(new GLProgram());
        loadDefaultShader(program, type);
        programs()->setObject(program, kDefaultShaderKeys[type]);
    }
}

void ShaderCache::reloadDefaultShaders() {
    for (int type = 0; type < kShaderType_MAX; ++type) {
        // Only those already built: the others are built for the new context when asked for.
        GLProgram* program = existing(kDefaultShaderKeys[type]);
        if (!program) continue;
        // Has to come before the rebuild: it drops names from the lost context and empties the
        // uniform cache, which would otherwise hold back values the new program needs.
        program->reset();
        loadDefaultShader(program, type);
    }
}

// Expects a program that is new or has been reset. An unknown type returns false before the
// program is touched.
bool ShaderCache::loadDefaultShader(GLProgram* program, int type) {
    const GLchar* vertex = nullptr;
    const GLchar* fragment = nullptr;
    // These tell which attributes are bound besides the position, which each type has.
    // PositionColor, for instance, binds position and color only.
    bool color = true, texCoords = true;
    const char* texCoordName = kAttributeNameTexCoord;
    switch (type) {
        case kShaderType_PositionTextureColor:
            vertex = ccPositionTextureColor_vert;
            fragment = ccPositionTextureColor_frag;
            break;
        case kShaderType_PositionTextureColorAlphaTest:
            vertex = ccPositionTextureColor_vert;
            fragment = ccPositionTextureColorAlphaTest_frag;
            break;
        case kShaderType_PositionColor:
            vertex = ccPositionColor_vert;
            fragment = ccPositionColor_frag;
            texCoords = false;
            break;
        case kShaderType_PositionTexture:
            vertex = ccPositionTexture_vert;
            fragment = ccPositionTexture_frag;
            color = false;
            break;
        case kShaderType_PositionTexture_uColor:
            vertex = ccPositionTexture_uColor_vert;
            fragment = ccPositionTexture_uColor_frag;
            color = false;
            break;
        case kShaderType_PositionTextureA8Color:
            vertex = ccPositionTextureColor_vert;
            fragment = ccPositionTextureA8Color_frag;
            break;
        case kShaderType_Position_uColor:
            vertex = ccPosition_uColor_vert;
            fragment = ccPosition_uColor_frag;
            color = texCoords = false;
            break;
        case kShaderType_PositionLengthTexureColor:
            vertex = ccPositionColorLengthTexture_vert;
            fragment = ccPositionColorLengthTexture_frag;
            texCoordName = "a_texcoord";  // the name this vertex shader declares
            break;
        default:
            return false;
    }
    bool ok = program->initWithVertexShaderByteArray(vertex, fragment);
    // Attribute locations are fixed by linking, so the bindings have to be made between compiling
    // and link.
    program->addAttribute(kAttributeNamePosition, kVertexAttrib_Position);
    if (color) program->addAttribute(kAttributeNameColor, kVertexAttrib_Color);
    if (texCoords) program->addAttribute(texCoordName, kVertexAttrib_TexCoords);
    // link stands on the left so that it runs even after a compile error, which also deletes the
    // shaders; the earlier failure still makes the result false.
    ok = program->link() && ok;
    program->updateUniforms();
    if (!ok) tessera::log("ERROR: built-in shader program %s could not be built", kDefaultShaderKeys[type]);
    return ok;
}

// Checks the pointer directly instead of calling programs(), so a mere lookup doesn't create the
// dictionary.
GLProgram* ShaderCache::existing(const char* key) {
    if (!_programs) return nullptr;
    return static_cast<GLProgram*>(_programs->objectForKey(std::string(key)));
}

GLProgram* ShaderCache::programForKey(const char* key) {
    if (GLProgram* program = existing(key)) return program;
    if (!_builtInsOnDemand || !key) return nullptr;
    // Keys are compared by content, so a caller's own copy of a built-in name matches too. At most
    // one program is built per call, and later lookups find it stored.
    for (int type = 0; type < kShaderType_MAX; ++type) {
        if (std::strcmp(key, kDefaultShaderKeys[type]) != 0) continue;
        Retained<GLProgram> program = adoptRetained(new GLProgram());
        loadDefaultShader(program, type);
        programs()->setObject(program, kDefaultShaderKeys[type]);
        return program;
    }
    return nullptr;
}

// A program added under a built-in's key before that built-in was asked for is found first, so the
// on-demand build doesn't happen.
void ShaderCache::addProgram(GLProgram* program, const char* key) { programs()->setObject(program, std::string(key)); }

}  // namespace tessera
