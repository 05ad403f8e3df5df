#pragma once
// A node that owns an offscreen frame buffer with a texture as its colour buffer (and optionally a
// depth/stencil buffer). Between begin and end everything drawn lands in the texture; a sprite
// child shows the texture, so the render texture sits in a scene like any node. Its pixels can be
// copied into an image and saved as PNG or JPEG.
#include <GLES2/gl2.h>

#include "tessera/base/Color.h"
#include "tessera/base/Retained.h"
#include "tessera/platform/Image.h"
#include "tessera/scene/Node.h"
#include "tessera/textures/Texture2D.h"

namespace tessera {

class Sprite;

class RenderTexture : public Node {
public:
    RenderTexture();
    ~RenderTexture() override;

    // Width and height in points. Null when the frame buffer cannot be made complete.
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format, GLuint depthStencilFormat);
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format);
    static RenderTexture* create(int width, int height);
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);
    // depthStencilFormat is a renderbuffer format, 0 for none.
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format, GLuint depthStencilFormat);

    // Draws into the texture until end: its frame buffer, a viewport of its size, and a projection
    // that maps the window onto it.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void end();
    // Each leaves the GL clear values as they were.
    void clear(float r, float g, float b, float a);
    void clearDepth(float depth);
    // Acts on whatever frame buffer is bound: meant for use between begin and end.
    void clearStencil(int stencil);

    void visit() override;
    // With autoDraw on, draws the children (other than the sprite) into the texture.
    void draw() override;

    // The texture's content, top row first when flipped; owned by the caller. Null without a texture.
    Image* newImage(bool flipImage = true);
    // PNG when the name holds ".png", JPEG otherwise, at that path.
    bool saveToFile(const char* fileName);
    // The same in the writable folder; a name that is absolute or holds ".." is refused. The
    // format is not consulted: the name's extension decides.
    bool saveToFile(const char* fileName, Image::Format format);

    void listenToBackground() {}
    void listenToForeground() {}

    GLbitfield getClearFlags() const { return _clearFlags; }
    void setClearFlags(GLbitfield flags) { _clearFlags = flags; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setClearColor(const Color4F& color) { _clearColor = color; }
    float getClearDepth() const { return _clearDepth; }
    void setClearDepth(float depth) { _clearDepth = depth; }
    int getClearStencil() const { return _clearStencil; }
    void setClearStencil(int stencil) { _clearStencil = stencil; }
    bool isAutoDraw() const { return _autoDraw; }
    void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
    Sprite* getSprite() const { return _sprite; }
    // Not made a child.
    void setSprite(Sprite* sprite);

    // Whether initWithWidthAndHeight built the texture that drawing into this node needs.
    bool hasTexture() const { return _texture != nullptr; }
    GLuint getFramebuffer() const { return _fbo; }
    GLuint getDepthRenderBuffer() const { return _depthRenderBuffer; }

private:
    // Sets the clear values of the buffers in `flags`, clears them, and puts the old values back.
    void clearWith(GLbitfield flags, const Color4F& color, float depth, int stencil);

    GLuint _fbo = 0;
    GLuint _depthRenderBuffer = 0;
    GLint _oldFBO = 0;
    Texture2D* _texture = nullptr;  // owned through the sprite
    Retained<Texture2D> _textureCopy;
    Texture2D::PixelFormat _pixelFormat = Texture2D::PixelFormat::RGBA8888;
    GLbitfield _clearFlags = 0;
    Color4F _clearColor;
    float _clearDepth = 0.0f;
    int _clearStencil = 0;
    bool _autoDraw = false;
    Retained<Sprite> _sprite;
};

}  // namespace tessera
