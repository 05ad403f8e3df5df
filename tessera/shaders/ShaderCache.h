#pragma once
// The eight built-in shader programs, each built the first time the shared cache is asked for it,
// and programs added by key.
#include <string>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Dictionary;
class GLProgram;

enum {
    kShaderType_PositionTextureColor,
    kShaderType_PositionTextureColorAlphaTest,
    kShaderType_PositionColor,
    kShaderType_PositionTexture,
    kShaderType_PositionTexture_uColor,
    kShaderType_PositionTextureA8Color,
    kShaderType_Position_uColor,
    kShaderType_PositionLengthTexureColor,
    kShaderType_MAX,
};

class ShaderCache : public Object {
public:
    static ShaderCache* getInstance();
    static void destroyInstance();

    // A separate cache, not the shared one, with no programs: lookups miss until the first
    // addition or loadDefaultShaders gives it its storage (only init builds the built-ins).
    ShaderCache();
    ~ShaderCache() override;
    bool init();

    // Builds all eight built-ins now (replacing those held).
    void loadDefaultShaders();
    // Rebuilds the built-in programs already built, in place: every holder keeps its program object.
    void reloadDefaultShaders();
    // Null when nothing is held under `key` (and, in a cache made by init, it names no built-in).
    GLProgram* programForKey(const char* key);
    void addProgram(GLProgram* program, const char* key);

    // Builds `program` as the built-in program of `type` (0 to 7). False when it does not compile
    // or link.
    bool loadDefaultShader(GLProgram* program, int type);

private:
    Dictionary* programs();
    // The program held under `key`, building nothing.
    GLProgram* existing(const char* key);

    Retained<Dictionary> _programs;
    // Set by init: a built-in not asked for yet is built by the lookup that first asks for it.
    bool _builtInsOnDemand = false;
};

}  // namespace tessera
