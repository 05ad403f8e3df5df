/*
 * Creates, refills and draws a single GL texture. Decoded images pass through uploadFormat, which
 * picks the target format, and convertPixels, which repacks the pixels if needed, before
 * initWithData or replaceWithImage hands them to GL; text is first rendered into a temporary Image
 * and then takes the same path. PVR and ETC files are loaded by helper objects whose GL name this
 * object takes over. Two file-wide settings, the default alpha format and the PVR premultiplied
 * flag, are read when a texture is filled. The draw methods need one of the init methods to have
 * succeeded first.
 */
#include "tessera/textures/Texture2D.h"

#include <memory>

#include "tessera/base/DrawCallCount.h"
#include "tessera/base/Point.h"
#include "tessera/base/Rect.h"
#include "tessera/config/Configuration.h"
#include "tessera/director/Director.h"
#include "tessera/platform/Image.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/TextureETC.h"
#include "tessera/textures/TexturePVR.h"

namespace tessera {

namespace {

// Shared by all textures and read at upload time. After a change, replaceWithImage refuses an
// image with alpha for a texture made in the former format, because the formats no longer match.
Texture2D::PixelFormat s_defaultAlphaPixelFormat = Texture2D::PixelFormat::RGBA8888;
// Read once in initWithPVRFile, so changing it leaves textures already loaded as they are.
bool s_PVRHaveAlphaPremultiplied = false;

// A glFormat of 0 marks a format that initWithData and replaceWithImage do not upload.
struct FormatInfo {
    const char* name;
    int bitsPerPixel;
    GLenum glFormat;
    GLenum glType;
};

// Indexed by the numeric value of PixelFormat, so the rows must stay in the order of that enum.
// RGB888 reports 32 bits here although its pixels are uploaded as 3 bytes; the upload code puts in
// 24 itself.
constexpr FormatInfo kFormats[] = {
    {"RGBA8888", 32, GL_RGBA, GL_UNSIGNED_BYTE},
    {"RGB888", 32, GL_RGB, GL_UNSIGNED_BYTE},
    {"RGB565", 16, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {"A8", 8, GL_ALPHA, GL_UNSIGNED_BYTE},
    {"I8", 8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
    {"AI88", 16, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
    {"RGBA4444", 16, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {"RGB5A1", 16, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {"PVRTC4", 4, 0, 0},
    {"PVRTC2", 2, 0, 0},
};

// Any integer can be cast to the enum, so the range is checked before indexing. Callers turn null
// into their own failure value: false, a null name or -1.
const FormatInfo* formatInfo(Texture2D::PixelFormat format) {
    const int index = static_cast<int>(format);
    if (index < 0 || index >= static_cast<int>(std::size(kFormats))) return nullptr;
    return &kFormats[index];
}

// Rec. 601 luma of an RGB triple.
unsigned char luminance(const unsigned char* p) {
    // The weights add up to 1000 and the 500 rounds to nearest. White gives 255500 / 1000 = 255
    // and pure red (76245 + 500) / 1000 = 76, so the result fits a byte.
    return static_cast<unsigned char>((p[0] * 299u + p[1] * 587u + p[2] * 114u + 500u) / 1000u);
}

// Converts `n` pixels of `stride` bytes (4: R, G, B, A; 3: R, G, B) into `format`; null when the
// source layout already is the format's.
std::unique_ptr<unsigned char[]> convertPixels(const unsigned char* in, std::size_t n, int stride,
                                               Texture2D::PixelFormat format) {
    using PF = Texture2D::PixelFormat;
    const bool alpha = stride == 4;
    // Calls the given packing function once per pixel and stores the results as native 16-bit
    // values, the layout GL expects for its packed short types.
    auto pack16 = [&](auto pixel) {
        std::unique_ptr<unsigned char[]> out(new unsigned char[n * 2]);
        auto* o = reinterpret_cast<unsigned short*>(out.get());
        for (std::size_t i = 0; i < n; ++i) o[i] = pixel(in + i * stride);
        return out;
    };
    switch (format) {
        case PF::RGB565:
            return pack16([](const unsigned char* p) {
                // Keeps the top 5, 6 and 5 bits: (255, 128, 0) becomes 31 << 11 | 32 << 5 | 0 =
                // 0xFC00. This case works for both strides, since alpha is not looked at.
                return static_cast<unsigned short>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
            });
        case PF::RGBA4444:
            // A source without alpha does not get here from this file's callers: uploadFormat
            // gives such images RGB888 or RGB565 only.
            if (!alpha) return nullptr;
            return pack16([](const unsigned char* p) {
                // The top 4 bits of each channel, red highest: (255, 128, 0, 255) becomes 0xF80F.
                return static_cast<unsigned short>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) |
                                                   (p[3] >> 4));
            });
        case PF::RGB5A1:
            if (!alpha) return nullptr;
            return pack16([](const unsigned char* p) {
                // Alpha shrinks to one bit, so values from 128 up become opaque and lower ones
                // fully transparent. (255, 128, 0, 255) becomes 0xFC01.
                return static_cast<unsigned short>(((p[0] >> 3) << 11) | ((p[1] >> 3) << 6) | ((p[2] >> 3) << 1) |
                                                   (p[3] >> 7));
            });
        case PF::A8: {
            if (!alpha) return nullptr;
            std::unique_ptr<unsigned char[]> out(new unsigned char[n]);
            // Only the alpha byte survives; the colour is dropped.
            for (std::size_t i = 0; i < n; ++i) out[i] = in[i * 4 + 3];
            return out;
        }
        case PF::I8: {
            std::unique_ptr<unsigned char[]> out(new unsigned char[n]);
            for (std::size_t i = 0; i < n; ++i) out[i] = luminance(in + i * stride);
            return out;
        }
        case PF::AI88: {
            std::unique_ptr<unsigned char[]> out(new unsigned char[n * 2]);
            for (std::size_t i = 0; i < n; ++i) {
                out[i * 2] = luminance(in + i * stride);
                // GL's luminance-alpha layout is two bytes per pixel, luminance first. A source
                // without alpha counts as opaque.
                out[i * 2 + 1] = alpha ? in[i * 4 + 3] : 255;
            }
            return out;
        }
        case PF::RGB888: {
            if (!alpha) return nullptr;
            std::unique_ptr<unsigned char[]> out(new unsigned char[n * 3]);
            for (std::size_t i = 0; i < n; ++i) {
                out[i * 3] = in[i * 4];
                out[i * 3 + 1] = in[i * 4 + 1];
                out[i * 3 + 2] = in[i * 4 + 2];
            }
            return out;
        }
        // RGBA8888 ends up here: its four bytes are already in upload order, so the caller passes
        // the image's own data on.
        default: return nullptr;
    }
}

}  // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    // A zero name means that no init method got as far as a GL texture.
    if (_name) ccGLDeleteTexture(_name);
}

namespace {

// The pixel format and bytes per pixel an image is uploaded with.
Texture2D::PixelFormat uploadFormat(const Image* image, Texture2D::PixelFormat alphaFormat, int* stride) {
    // The stride is inferred from hasAlpha alone, so the image data must hold four bytes per pixel
    // with alpha and three without.
    if (image->hasAlpha()) {
        *stride = 4;
        return alphaFormat;
    }
    *stride = 3;
    // Images with fewer than 8 bits per component lose little in 16-bit pixels and take two bytes
    // instead of three. The source is still read as three bytes per pixel.
    return image->getBitsPerComponent() >= 8 ? Texture2D::PixelFormat::RGB888 : Texture2D::PixelFormat::RGB565;
}

// The widest unpack alignment rows of `bytesPerRow` allow.
GLint unpackAlignment(unsigned int bytesPerRow) {
    // GL takes each row to start at a multiple of the alignment. Tightly packed RGB rows 5 pixels
    // wide are 15 bytes and need 1; with 4, GL would skip a byte after each row and skew the
    // image. Width 6 gives 18 bytes and 2, width 4 gives 12 bytes and 4.
    if (bytesPerRow % 8 == 0) return 8;
    if (bytesPerRow % 4 == 0) return 4;
    if (bytesPerRow % 2 == 0) return 2;
    return 1;
}

}  // namespace

bool Texture2D::initWithData(const void* data, PixelFormat pixelFormat, unsigned int pixelsWide,
                             unsigned int pixelsHigh, const Size& contentSize) {
    const FormatInfo* info = formatInfo(pixelFormat);
    if (!info) return false;
    // The table's 32 bits for RGB888 would give the wrong row length and so possibly too wide an
    // alignment.
    const unsigned int bitsPerPixel = pixelFormat == PixelFormat::RGB888 ? 24u : static_cast<unsigned>(info->bitsPerPixel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment(pixelsWide * bitsPerPixel / 8));

    glGenTextures(1, &_name);
    // The parameter and image calls below act on the bound texture, so binding has to come first.
    ccGLBindTexture2D(_name);
    // GL's default minifying filter needs mipmaps, and without them the texture would be
    // incomplete and sample as black. In OpenGL ES 2, sizes that are not powers of two also need
    // the clamped wrap modes set below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (info->glFormat != 0)
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->glFormat), static_cast<GLsizei>(pixelsWide),
                     static_cast<GLsizei>(pixelsHigh), 0, info->glFormat, info->glType, data);

    _contentSize = contentSize;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _pixelFormat = pixelFormat;
    // The share of the texture that holds content: 100 pixels of content in a texture 128 wide
    // give 0.78125. A zero size gives 0 rather than a division by zero.
    _maxS = pixelsWide ? contentSize.width / static_cast<float>(pixelsWide) : 0;
    _maxT = pixelsHigh ? contentSize.height / static_cast<float>(pixelsHigh) : 0;
    // Raw data says nothing about premultiplication, so the flag is cleared here. A caller that
    // knows better, such as initWithImage, has to set it after this call.
    _hasPremultipliedAlpha = false;
    _hasMipmaps = false;
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTexture));
    return true;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image) return false;
    const unsigned int width = image->getWidth();
    const unsigned int height = image->getHeight();
    const int maxSize = Configuration::getInstance()->getMaxTextureSize();
    // The checks come before any GL call, so an unusable image leaves this texture unchanged.
    if (!image->getData() || width == 0 || height == 0) return false;
    if (width > static_cast<unsigned>(maxSize) || height > static_cast<unsigned>(maxSize)) return false;

    int stride;
    const PixelFormat format = uploadFormat(image, s_defaultAlphaPixelFormat, &stride);
    const Size contentSize(static_cast<float>(width), static_cast<float>(height));
    // The converted copy has to live until the upload returns. GL copies the pixels during the
    // call, so neither the copy nor the image is needed afterwards.
    std::unique_ptr<unsigned char[]> converted =
        convertPixels(image->getData(), static_cast<std::size_t>(width) * height, stride, format);
    const void* pixels = converted ? converted.get() : image->getData();
    if (!initWithData(pixels, format, width, height, contentSize)) return false;
    _hasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

bool Texture2D::replaceWithImage(Image* image) {
    // A texture with mipmaps is refused because only level 0 would be replaced, and the smaller
    // levels would go on showing the old image.
    if (!image || !image->getData() || _name == 0 || _hasMipmaps) return false;
    const unsigned int width = image->getWidth();
    const unsigned int height = image->getHeight();
    int stride;
    const PixelFormat format = uploadFormat(image, s_defaultAlphaPixelFormat, &stride);
    const FormatInfo* info = formatInfo(format);
    if (width != _pixelsWide || height != _pixelsHigh || format != _pixelFormat || !info || info->glFormat == 0)
        return false;
    std::unique_ptr<unsigned char[]> converted =
        convertPixels(image->getData(), static_cast<std::size_t>(width) * height, stride, format);
    const void* pixels = converted ? converted.get() : image->getData();
    const unsigned int bitsPerPixel = format == PixelFormat::RGB888 ? 24u : static_cast<unsigned>(info->bitsPerPixel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment(width * bitsPerPixel / 8));
    ccGLBindTexture2D(_name);
    // Writes into the existing storage, so the GL name, filters, wrap modes and content size stay
    // as they were and whoever holds this texture sees the new pixels.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), info->glFormat,
                    info->glType, pixels);
    _hasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

bool Texture2D::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment) {
    FontDefinition definition;
    definition.fontName = fontName ? fontName : "";
    // The fraction is cut off, so a size of 12.9 renders at 12.
    definition.fontSize = static_cast<int>(fontSize);
    definition.fontDimensions = dimensions;
    definition.fontAlignmentH = hAlignment;
    definition.fontAlignmentV = vAlignment;
    definition.fontFillColor = Color3B::WHITE;
    return initWithString(text, definition);
}

bool Texture2D::renderString(const char* text, const FontDefinition& def, Image* image) {
    // The high digit is the vertical position (1 top, 2 bottom, 3 centre), the low digit the
    // horizontal one (1 left, 2 right, 3 centre). Bottom centre is row 2, column 1, which gives
    // 0x23.
    static constexpr unsigned char kCodes[3][3] = {
        {0x11, 0x13, 0x12},  // top: left, centre, right
        {0x31, 0x33, 0x32},  // centre
        {0x21, 0x23, 0x22},  // bottom
    };
    const int v = static_cast<int>(def.fontAlignmentV);
    if (v < 0 || v > 2) return false;
    const int h = static_cast<int>(def.fontAlignmentH);
    // Any horizontal value other than 0 and 1 counts as right, whereas an unknown vertical value
    // fails above.
    const int column = h == 0 ? 0 : (h == 1 ? 1 : 2);
    const auto align = static_cast<Image::TextAlign>(kCodes[v][column]);

    const bool shadow = def.shadowEnabled;
    const bool stroke = def.strokeEnabled;
    // Colour bytes are scaled to 0 to 1. The settings of a disabled shadow or stroke go in as
    // zeros, so leftover values in the definition have no effect.
    return image->initWithString(
        text, static_cast<int>(def.fontDimensions.width), static_cast<int>(def.fontDimensions.height), align,
        def.fontName.c_str(), def.fontSize, def.fontFillColor.r / 255.0f, def.fontFillColor.g / 255.0f,
        def.fontFillColor.b / 255.0f, shadow, shadow ? def.shadowOffset.width : 0.0f,
        shadow ? def.shadowOffset.height : 0.0f, shadow ? def.shadowOpacity : 0.0f, shadow ? def.shadowBlur : 0.0f,
        stroke, stroke ? def.strokeColor.r / 255.0f : 0.0f, stroke ? def.strokeColor.g / 255.0f : 0.0f,
        stroke ? def.strokeColor.b / 255.0f : 0.0f, stroke ? def.strokeSize : 0.0f);
}

bool Texture2D::initWithString(const char* text, const FontDefinition& def) {
    Image image;  // lives only for this call; the texture copies its pixels
    return renderString(text, def, &image) && initWithImage(&image);
}

bool Texture2D::initWithPVRFile(const char* file) {
    auto pvr = adoptRetained(new TexturePVR());
    if (!pvr->initWithContentsOfFile(file)) return false;
    // From here on this texture owns the GL name and deletes it in its destructor; the loader
    // object lasts only for this call.
    pvr->setRetainName(true);
    _name = pvr->getName();
    _maxS = 1.0f;
    _maxT = 1.0f;
    _pixelsWide = pvr->getWidth();
    _pixelsHigh = pvr->getHeight();
    _contentSize = Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
    _hasPremultipliedAlpha = s_PVRHaveAlphaPremultiplied;
    _pixelFormat = pvr->getFormat();
    // The base level counts as one, so more than one level is needed for real mipmaps.
    _hasMipmaps = pvr->getNumberOfMipmaps() > 1;
    // Its own draw operations need a program, as for every other kind of texture.
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTexture));
    return true;
}

bool Texture2D::initWithETCFile(const char* file) {
    auto etc = adoptRetained(new TextureETC());
    const bool ok = etc->initWithFile(file);
    // The fields change only on success; a failed load leaves the texture as it was.
    if (ok) {
        _name = etc->getName();
        _maxS = 1.0f;
        _maxT = 1.0f;
        _pixelsWide = static_cast<unsigned int>(etc->getWidth());
        _pixelsHigh = static_cast<unsigned int>(etc->getHeight());
        _contentSize = Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
        _hasPremultipliedAlpha = true;
        setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTexture));
    }
    return ok;
}

// Draws four vertices as a triangle strip, in the order bottom left, bottom right, top left, top
// right. Both arrays are read during the draw call, so the callers can pass local arrays.
void Texture2D::drawQuad(const GLfloat vertices[8], const GLfloat coordinates[8]) {
    ccGLEnableVertexAttribs(kVertexAttribFlag_Position | kVertexAttribFlag_TexCoords);
    // Without a program of its own the quad is drawn with whichever program is current.
    if (_shaderProgram) {
        _shaderProgram->use();
        _shaderProgram->setUniformsForBuiltins();
    }
    ccGLBindTexture2D(_name);
    // These are pointers into client memory. No buffer may be bound to GL_ARRAY_BUFFER here, or GL
    // would take them as offsets into that buffer.
    glVertexAttribPointer(kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++drawCallCount;
}

void Texture2D::drawAtPoint(const Point& point) {
    // The first row of the data lies at t = 0 and is shown at the top, so the bottom corners take
    // _maxT.
    const GLfloat coordinates[] = {0.0f, _maxT, _maxS, _maxT, 0.0f, 0.0f, _maxS, 0.0f};
    // Size times share gives back the content size: 128 * 0.78125 = 100 pixels, so any padding is
    // left out.
    const GLfloat width = static_cast<GLfloat>(_pixelsWide) * _maxS;
    const GLfloat height = static_cast<GLfloat>(_pixelsHigh) * _maxT;
    const GLfloat vertices[] = {point.x,         point.y,          width + point.x, point.y,
                                point.x,         height + point.y, width + point.x, height + point.y};
    drawQuad(vertices, coordinates);
}

void Texture2D::drawInRect(const Rect& rect) {
    const GLfloat coordinates[] = {0.0f, _maxT, _maxS, _maxT, 0.0f, 0.0f, _maxS, 0.0f};
    // The content is stretched to the rectangle, whatever its own size.
    const GLfloat vertices[] = {rect.origin.x, rect.origin.y, rect.getMaxX(), rect.origin.y,
                                rect.origin.x, rect.getMaxY(), rect.getMaxX(), rect.getMaxY()};
    drawQuad(vertices, coordinates);
}

// Does not touch the minifying filter, so the new levels are sampled only after one of the filter
// setters below selects a mipmap filter. OpenGL ES 2 itself generates mipmaps only for
// power-of-two sizes.
void Texture2D::generateMipmap() {
    ccGLBindTexture2D(_name);
    glGenerateMipmap(GL_TEXTURE_2D);
    _hasMipmaps = true;
}

// The values go to GL unchecked. Under OpenGL ES 2 a repeating wrap mode needs power-of-two sizes,
// and a mipmap filter needs mipmaps; otherwise the texture samples as black.
void Texture2D::setTexParameters(const TexParams& texParams) {
    ccGLBindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texParams.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texParams.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texParams.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texParams.wrapT));
}

void Texture2D::setAntiAliasTexParameters() {
    ccGLBindTexture2D(_name);
    // A mipmap filter on a texture without mipmaps would make it incomplete, hence the choice by
    // _hasMipmaps. Call this again after generateMipmap to have the smaller levels used.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Texture2D::setAliasTexParameters() {
    ccGLBindTexture2D(_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

Size Texture2D::getContentSize() const {
    const float scale = Director::getInstance()->getContentScaleFactor();
    return Size(_contentSize.width / scale, _contentSize.height / scale);
}

void Texture2D::setShaderProgram(GLProgram* program) { _shaderProgram.set(program); }

const char* Texture2D::getStringForFormat() const { return getStringForFormat(_pixelFormat); }
int Texture2D::getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(_pixelFormat); }

const char* Texture2D::getStringForFormat(PixelFormat format) {
    const FormatInfo* info = formatInfo(format);
    return info ? info->name : nullptr;
}

int Texture2D::getBitsPerPixelForFormat(PixelFormat format) {
    const FormatInfo* info = formatInfo(format);
    return info ? info->bitsPerPixel : -1;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { s_defaultAlphaPixelFormat = format; }
Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }
void Texture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    s_PVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}
bool Texture2D::getPVRImagesHavePremultipliedAlpha() { return s_PVRHaveAlphaPremultiplied; }

}  // namespace tessera
