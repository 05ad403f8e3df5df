#pragma once
// One OpenGL ES 2 texture: uploaded from a decoded Image (converted into the texture's pixel
// format), from raw pixels, from rendered text, or from a PVR or ETC file. Keeps the size in
// pixels, the part that holds content (maxS, maxT), the pixel format, whether colours are
// premultiplied and whether it has mipmaps, and the program its own draw operations use.
// Main thread only (GL).
#include <GLES2/gl2.h>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"
#include "tessera/platform/FontDefinition.h"

namespace tessera {

class GLProgram;
class Image;
class Point;
class Rect;

class Texture2D : public Object {
public:
    enum class PixelFormat : int {
        RGBA8888 = 0,
        RGB888 = 1,
        RGB565 = 2,
        A8 = 3,
        I8 = 4,
        AI88 = 5,
        RGBA4444 = 6,
        RGB5A1 = 7,
        PVRTC4 = 8,
        PVRTC2 = 9,
    };

    // minFilter, magFilter, wrapS, wrapT.
    struct TexParams {
        GLuint minFilter;
        GLuint magFilter;
        GLuint wrapS;
        GLuint wrapT;
    };

    Texture2D();
    ~Texture2D() override;

    // Null data makes an empty texture of that size.
    bool initWithData(const void* data, PixelFormat pixelFormat, unsigned int pixelsWide, unsigned int pixelsHigh,
                      const Size& contentSize);
    // False for a null image or one larger than the maximum texture size.
    bool initWithImage(Image* image);
    bool initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithString(const char* text, const FontDefinition& textDefinition);
    // Renders the text as initWithString does, into `image`; false when it cannot be rendered.
    static bool renderString(const char* text, const FontDefinition& textDefinition, Image* image);
    // Puts the image's pixels into this texture in place when it has this texture's size and
    // pixel format and the texture has no mipmaps; false (nothing changes) otherwise.
    bool replaceWithImage(Image* image);
    bool initWithPVRFile(const char* file);
    bool initWithETCFile(const char* file);

    // Draws the whole content with its bottom-left corner at the point (pixels).
    void drawAtPoint(const Point& point);
    void drawInRect(const Rect& rect);

    void generateMipmap();
    void setTexParameters(const TexParams& texParams);
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    PixelFormat getPixelFormat() const { return _pixelFormat; }
    unsigned int getPixelsWide() const { return _pixelsWide; }
    unsigned int getPixelsHigh() const { return _pixelsHigh; }
    GLuint getName() const { return _name; }
    float getMaxS() const { return _maxS; }
    void setMaxS(float maxS) { _maxS = maxS; }
    float getMaxT() const { return _maxT; }
    void setMaxT(float maxT) { _maxT = maxT; }
    const Size& getContentSizeInPixels() const { return _contentSize; }
    // In points: pixels divided by the director's content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool hasMipmaps() const { return _hasMipmaps; }
    GLProgram* getShaderProgram() const { return _shaderProgram; }
    void setShaderProgram(GLProgram* program);

    // Name and bits per pixel of this texture's format.
    const char* getStringForFormat() const;
    int getBitsPerPixelForFormat() const;
    // Name of a format ("RGBA8888" ...), null for a value above 9; bits per pixel, -1 for those.
    static const char* getStringForFormat(PixelFormat format);
    static int getBitsPerPixelForFormat(PixelFormat format);

    // The format given to images with an alpha channel (initially RGBA8888).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    // Copied into every texture made from a PVR file.
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool getPVRImagesHavePremultipliedAlpha();

private:
    void drawQuad(const GLfloat vertices[8], const GLfloat coordinates[8]);

    PixelFormat _pixelFormat = PixelFormat::RGBA8888;
    unsigned int _pixelsWide = 0;
    unsigned int _pixelsHigh = 0;
    GLuint _name = 0;
    float _maxS = 0;
    float _maxT = 0;
    Size _contentSize;
    bool _hasPremultipliedAlpha = false;
    bool _hasMipmaps = false;
    Retained<GLProgram> _shaderProgram;
};

}  // namespace tessera
