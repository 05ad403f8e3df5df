#pragma once
// Loads a PVR texture file (version 2 or 3, optionally wrapped in CCZ or gzip) into a new GL
// texture, with its mipmap levels. Used by Texture2D::initWithPVRFile. Main thread only (GL).
#include <GLES2/gl2.h>

#include "tessera/base/Object.h"
#include "tessera/textures/Texture2D.h"

namespace tessera {

// How one PVR pixel type is uploaded.
struct PVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    unsigned int bpp;
    bool compressed;
    bool alpha;
    Texture2D::PixelFormat ccPixelFormat;
};

struct PVRMipmap {
    const unsigned char* address;
    unsigned int len;
};

class TexturePVR : public Object {
public:
    static constexpr unsigned int kMaxMipmaps = 16;

    TexturePVR() = default;
    ~TexturePVR() override;

    // Reads, unpacks and uploads the file (false when any step fails).
    bool initWithContentsOfFile(const char* path);

    // Unpacks the levels of a file already in memory without touching GL (false when the data is
    // not a PVR file this loader accepts). The level addresses point into `data`.
    bool unpackPVRData(const unsigned char* data, unsigned int length);

    GLuint getName() const { return _name; }
    unsigned int getWidth() const { return _width; }
    unsigned int getHeight() const { return _height; }
    Texture2D::PixelFormat getFormat() const { return _format; }
    unsigned int getNumberOfMipmaps() const { return _numberOfMipmaps; }
    const PVRMipmap& getMipmap(unsigned int level) const { return _mipmaps[level]; }
    bool hasAlpha() const { return _pixelFormatInfo && _pixelFormatInfo->alpha; }
    bool isRetainName() const { return _retainName; }
    void setRetainName(bool retainName) { _retainName = retainName; }

private:
    bool unpackPVRv2Data(const unsigned char* data, unsigned int length);
    bool unpackPVRv3Data(const unsigned char* data, unsigned int length);
    bool createGLTexture();

    PVRMipmap _mipmaps[kMaxMipmaps] = {};
    unsigned int _numberOfMipmaps = 0;
    unsigned int _width = 0;
    unsigned int _height = 0;
    GLuint _name = 0;
    bool _retainName = false;
    Texture2D::PixelFormat _format = Texture2D::PixelFormat::RGBA8888;
    const PVRTexturePixelFormatInfo* _pixelFormatInfo = nullptr;
};

}  // namespace tessera
