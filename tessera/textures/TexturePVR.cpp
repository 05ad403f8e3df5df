#include "tessera/textures/TexturePVR.h"

#include "tessera/shaders/ccGLStateCache.h"

namespace tessera {

TexturePVR::~TexturePVR() {
    if (_name && !_retainName) ccGLDeleteTexture(_name);
}

bool TexturePVR::initWithContentsOfFile(const char*) {
    release();
    return false;
}

bool TexturePVR::unpackPVRData(const unsigned char*, unsigned int) { return false; }
bool TexturePVR::unpackPVRv2Data(const unsigned char*, unsigned int) { return false; }
bool TexturePVR::unpackPVRv3Data(const unsigned char*, unsigned int) { return false; }
bool TexturePVR::createGLTexture() { return false; }

}  // namespace tessera
