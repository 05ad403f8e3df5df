#pragma once
// Loads an ETC1 texture from a PKM file: the blocks are decoded in software into RGB888 and
// uploaded as a new GL texture, which is handed to Texture2D (this object never deletes it).
// Main thread only (GL).
#include <GLES2/gl2.h>

#include <vector>

#include "tessera/base/Object.h"

namespace tessera {

class TextureETC : public Object {
public:
    TextureETC() = default;
    ~TextureETC() override = default;

    // Resolves the file through FileUtils and loads it.
    bool initWithFile(const char* file);

    GLuint getName() const { return _name; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    // Decodes a PKM file in memory into width x height RGB888 rows (first row first); false when
    // the header is not a valid ETC1 PKM header or the blocks are missing.
    static bool decodePKM(const unsigned char* data, unsigned long length, int& width, int& height,
                          std::vector<unsigned char>& rgb);

private:
    bool loadTexture(const char* path);

    GLuint _name = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace tessera
