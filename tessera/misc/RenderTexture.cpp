/*
 * Sets up an offscreen frame buffer, redirects drawing into it and reads its pixels back. Init
 * makes a zeroed texture, attaches it to a frame buffer with an optional depth buffer, and wraps
 * it in a vertically flipped sprite child. Begin saves the matrices and the bound frame buffer,
 * then switches to the node's own; end restores them, so the two must be paired. The clearing
 * calls, draw and newImage are built on that pair, and clearWith does the clearing for each
 * variant. The saved binding lives in one field, so begin must not be repeated on the same object
 * before its end.
 */
#include "tessera/misc/RenderTexture.h"

#include <GLES2/gl2ext.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Log.h"
#include "tessera/base/Mat4.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/NextPot.h"
#include "tessera/config/Configuration.h"
#include "tessera/director/Director.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/sprites/Sprite.h"

namespace tessera {

namespace {

using InitWithFormat = bool (RenderTexture::*)(int, int, Texture2D::PixelFormat);
using InitWithDepth = bool (RenderTexture::*)(int, int, Texture2D::PixelFormat, GLuint);

// A texture of powW x powH zeroed pixels with content (w, h) in pixels; null when the bytes cannot
// be had or the texture refuses them.
Texture2D* zeroedTexture(Texture2D::PixelFormat format, unsigned int powW, unsigned int powH, int w, int h) {
    // Reserves four bytes per pixel whatever the format. The cast comes before the product so that
    // it is computed in size_t: 512 x 256 pixels take 524288 bytes. The buffer is freed on return,
    // whether or not the texture accepted it.
    std::unique_ptr<void, decltype(&std::free)> bytes(std::calloc(static_cast<size_t>(powW) * powH, 4), &std::free);
    if (!bytes) return nullptr;
    auto* texture = newAutoreleased<Texture2D>();
    if (!texture->initWithData(bytes.get(), format, powW, powH, Size(static_cast<float>(w), static_cast<float>(h)))) {
        return nullptr;
    }
    return texture;
}

}  // namespace

RenderTexture::RenderTexture() = default;

// Also cleans up after an init that failed once the GL objects existed, since that init leaves
// their names in the fields. A zero name means nothing was generated.
RenderTexture::~RenderTexture() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_depthRenderBuffer) glDeleteRenderbuffers(1, &_depthRenderBuffer);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format, GLuint depthStencilFormat) {
    // The cast picks one of the two overloads of initWithWidthAndHeight, whose bare name would be
    // ambiguous as a template argument.
    return makeAutoreleased<RenderTexture>(static_cast<InitWithDepth>(&RenderTexture::initWithWidthAndHeight), width,
                                           height, format, depthStencilFormat);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    return makeAutoreleased<RenderTexture>(static_cast<InitWithFormat>(&RenderTexture::initWithWidthAndHeight), width,
                                           height, format);
}

RenderTexture* RenderTexture::create(int width, int height) {
    return create(width, height, Texture2D::PixelFormat::RGBA8888);
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(width, height, format, 0);
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format,
                                           GLuint depthStencilFormat) {
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Points become pixels by truncation: 33 points at a scale of 1.5 give 49 pixels. A small size
    // can therefore drop to 0, which is why the check below tests pixels rather than the
    // arguments.
    const int w = static_cast<int>(static_cast<float>(width) * scale);
    const int h = static_cast<int>(static_cast<float>(height) * scale);
    if (w <= 0 || h <= 0) {
        log("render texture: a size of %d x %d pixels is refused", w, h);
        return false;
    }
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);

    Configuration* conf = Configuration::getInstance();
    unsigned int powW = static_cast<unsigned int>(w), powH = static_cast<unsigned int>(h);
    if (!conf->supportsNPOT()) {
        // Without support for other sizes, the texture sides are rounded up to powers of two while
        // the content stays w x h: 300 x 200 pixels sit in a 512 x 256 texture.
        powW = next_pot(powW);
        powH = next_pot(powH);
    }
    _pixelFormat = format;
    Texture2D* texture = zeroedTexture(format, powW, powH, w, h);
    if (!texture) {
        log("render texture: no %u x %u texture", powW, powH);
        return false;
    }
    GLint oldRBO = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);
    // On these drivers begin needs a second texture of the same size and format to switch
    // attachments with. It is made before any GL object is generated, so failing here leaves
    // nothing bound.
    if (conf->checkForGLExtension("GL_QCOM")) {
        _textureCopy = zeroedTexture(format, powW, powH, w, h);
        if (!_textureCopy) return false;
    }

    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    if (depthStencilFormat != 0) {
        glGenRenderbuffers(1, &_depthRenderBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthRenderBuffer);
        // Uses the padded size, not w x h, so that the renderbuffer has the same dimensions as the
        // colour texture.
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, static_cast<GLsizei>(powW),
                              static_cast<GLsizei>(powH));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
        // A packed format holds both depth and stencil, so the same renderbuffer is attached a
        // second time. With another format there is a depth attachment alone.
        if (depthStencilFormat == GL_DEPTH24_STENCIL8_OES)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
    }
    // An unusable format would otherwise only show as missing drawing.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Both bindings go back before the status is examined, so the failing path leaves the caller's
    // GL bindings as they were, too.
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("render texture: the frame buffer is not complete (status 0x%04x)", status);
        return false;
    }
    texture->setAliasTexParameters();

    // The sprite keeps the texture alive; the plain pointer set next relies on that. Both are set
    // only after the frame buffer proved complete, so a failed init leaves them null.
    _sprite = Sprite::createWithTexture(texture);
    _texture = texture;
    // GL fills the texture from the bottom row up, so the sprite is mirrored vertically to show
    // the picture upright.
    _sprite->setScaleY(-1);
    // The source factor is GL_ONE because the texture's colours are taken as already multiplied by
    // their alpha; multiplying again would darken translucent parts.
    _sprite->setBlendFunc(BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    _autoDraw = false;
    addChild(_sprite);
    return true;
}

void RenderTexture::setSprite(Sprite* sprite) { _sprite = sprite; }

// Requires a successful init, since the texture is used unchecked. Each matrix stack is pushed
// once here and popped once in end.
void RenderTexture::begin() {
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    Director* director = Director::getInstance();
    // Must come after the pushes, so that what it changes in the matrices is undone by end.
    director->setProjection(director->getProjection());

    const Size texSize = _texture->getContentSizeInPixels();
    const Size win = director->getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(texSize.width), static_cast<GLsizei>(texSize.height));
    // The window's scene maps onto the texture's content at one pixel per pixel.
    const float widthRatio = win.width / texSize.width, heightRatio = win.height / texSize.height;
    // The bounds make a scale equal to the ratio. With a window 960 wide and a texture 480 wide
    // the ratio is 2, the bounds are -0.5 and 0.5, and x is doubled, which offsets the viewport
    // being half as wide as the window.
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, -1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio, 1.0f / heightRatio,
                                 -1, 1);
    kmGLMultMatrix(&ortho);

    // Read afresh at each begin rather than kept from init, so that end returns to whatever was
    // bound at this moment, such as another render texture's frame buffer.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    if (_textureCopy) {
        // Some drivers keep stale tiles unless the frame buffer switches attachments first.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _textureCopy->getName(), 0);
        // The colour clear falls on the copy, so what was drawn earlier in the real texture
        // survives. The real texture must be attached again afterwards for drawing to reach it.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    }
}

// Undoes begin: frame buffer first, then the viewport, then one pop per matrix stack. The
// modelview stack is popped last and so stays the current one for the drawing that follows.
void RenderTexture::end() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    Director::getInstance()->setViewport();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

// Works on the bound frame buffer and does not bind one itself. Values for buffers not named in
// the flags are ignored, which is why callers pass zeros for them.
void RenderTexture::clearWith(GLbitfield flags, const Color4F& color, float depth, int stencil) {
    GLfloat oldColor[4] = {0, 0, 0, 0};
    GLfloat oldDepth = 0;
    GLint oldStencil = 0;
    if (flags & GL_COLOR_BUFFER_BIT) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
        glClearColor(color.r, color.g, color.b, color.a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        glClearDepthf(depth);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        glClearStencil(stencil);
    }
    glClear(flags);
    if (flags & GL_COLOR_BUFFER_BIT) glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
    if (flags & GL_DEPTH_BUFFER_BIT) glClearDepthf(oldDepth);
    if (flags & GL_STENCIL_BUFFER_BIT) glClearStencil(oldStencil);
}

// Leaves the texture as the drawing target, so the caller still owes an end.
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clearWith(GL_COLOR_BUFFER_BIT, Color4F(r, g, b, a), 0, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth) {
    begin();
    clearWith(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, Color4F(r, g, b, a), depth, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    begin();
    clearWith(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, Color4F(r, g, b, a), depth, stencil);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::clearDepth(float depth) {
    begin();
    clearWith(GL_DEPTH_BUFFER_BIT, Color4F(), depth, 0);
    end();
}

void RenderTexture::clearStencil(int stencil) { clearWith(GL_STENCIL_BUFFER_BIT, Color4F(), 0, stencil); }

void RenderTexture::visit() {
    // Only the sprite is visited: the other children are drawn into the texture by draw.
    visitDrawingItself([](Node* self) {
        // The sprite is visited before draw, while the window's frame buffer setup is still in
        // place; draw then redirects on its own if autoDraw is on.
        auto* texture = static_cast<RenderTexture*>(self);
        texture->transform();
        if (texture->_sprite) texture->_sprite->visit();
        texture->draw();
    });
}

void RenderTexture::draw() {
    if (!_autoDraw) return;
    begin();
    // With no flags set the earlier content is kept and the children are drawn on top of it.
    if (_clearFlags) clearWith(_clearFlags, _clearColor, _clearDepth, _clearStencil);
    sortAllChildren();
    if (_children) {
        for (unsigned int i = 0; i < _children->count(); ++i) {
            auto* child = static_cast<Node*>(_children->getObjectAtIndex(i));
            if (!child) break;
            // The sprite shows the very texture being drawn into. Visiting it here would make GL
            // read from and write to one texture at once, whose result is undefined.
            if (child != _sprite.get()) child->visit();
        }
    }
    end();
}

Image* RenderTexture::newImage(bool flipImage) {
    if (!_texture) return nullptr;
    const Size s = _texture->getContentSizeInPixels();
    const int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(h));
    begin();
    // Rows are packed without padding, as the offsets computed from rowBytes expect. The read must
    // happen before end, while this frame buffer is bound.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    end();
    if (flipImage) {
        // GL rows run bottom-up, image rows top-down.
        std::vector<unsigned char> flipped(pixels.size());
        // Copies whole rows to mirrored places: with a height of 3, row 0 goes to 2, row 1 stays
        // and row 2 goes to 0. A second buffer avoids overwriting rows not yet copied.
        for (int row = 0; row < h; ++row)
            std::memcpy(&flipped[static_cast<size_t>(h - 1 - row) * rowBytes],
                        &pixels[static_cast<size_t>(row) * rowBytes], rowBytes);
        pixels.swap(flipped);
    }
    auto* image = new Image();
    if (!image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), Image::Format::RAW_DATA, w, h, 8)) {
        delete image;
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const char* fileName) {
    if (!fileName) return false;
    // Asks for the flipped image because files store the top row first. The pointer takes over the
    // image that newImage hands out and deletes it on each path.
    std::unique_ptr<Image> image(newImage(true));
    if (!image) return false;
    return image->saveToFile(fileName, true);
}

bool RenderTexture::saveToFile(const char* fileName, Image::Format) {
    if (!fileName) return false;
    const std::string name(fileName);
    // The name stays inside the writable folder.
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
        // The search for ".." covers the whole name, so "shot..1.png" is refused although it names
        // no parent folder, while "shots/a.png" passes.
        log("render texture: the file name \"%s\" is refused: it must stay inside the writable folder", fileName);
        return false;
    }
    // Passing a full path of type const char* selects the one-argument overload, which applies no
    // check of its own to the path.
    return saveToFile((FileUtils::getInstance()->getWritablePath() + name).c_str());
}

}  // namespace tessera
