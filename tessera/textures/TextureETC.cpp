#include "tessera/textures/TextureETC.h"

namespace tessera {

bool TextureETC::initWithFile(const char* file) { return file && loadTexture(file); }
bool TextureETC::loadTexture(const char*) { return false; }
bool TextureETC::decodePKM(const unsigned char*, unsigned long, int&, int&, std::vector<unsigned char>&) {
    return false;
}

}  // namespace tessera
