/*
 * Picks the GL context the engine draws in and sizes its buffers to the layer. initWithDepthFormat
 * chooses the context and the target, either the window's frame buffer 0 or buffers of the
 * renderer's own, and must succeed before resizeFromLayer, which gives those buffers storage and
 * can run again for each new size. With multisampling, colour and depth go to the multisample
 * frame buffer, while the default one holds a single-sample colour buffer. GL calls act on the
 * current context, so this one has to be current during a resize.
 */
#include "tessera/platform/linux/CCES2Renderer.h"

#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cinttypes>

#include "os/foundation/Log.h"
#include "os/foundation/Settings.h"
#include "tessera/base/Log.h"
#include "tessera/platform/linux/CCEAGLView.h"

namespace tessera {

// glGetError hands back a recorded error and clears it, so an error reported here is not blamed on
// a later checkpoint as well.
void checkGLError(const char* function, int line) {
    GLenum error = glGetError();
    if (error) os::writeLog(os::LogStream::Out, os::format("OpenGL error 0x%04X in %s %d", error, function, line));
}

namespace {
// "auto" with a display tries a window first and falls back to headless if that fails. "windowed"
// never falls back: its null goes to the caller and fails the init. Other values go straight to
// headless.
std::unique_ptr<os::gl::Context> createContext(const os::gl::SurfaceConfig& drawable) {
    std::string mode = os::Settings::instance().getString("gl.mode", "auto");
    bool windowed = mode == "windowed" || (mode == "auto" && os::gl::Context::displayAvailable());
    if (windowed) {
        auto context = os::gl::Context::createWindowed(drawable);
        if (context || mode == "windowed") return context;
    }
    return os::gl::Context::createHeadless(drawable);
}
}  // namespace

bool CCES2Renderer::initWithDepthFormat(GLenum depthFormat, GLenum pixelFormat, os::gl::Context* sharegroup,
                                        bool multiSampling, unsigned int requestedSamples,
                                        const os::gl::SurfaceConfig& drawable) {
    if (sharegroup) {
        _context = sharegroup;
    } else {
        _ownedContext = createContext(drawable);
        _context = _ownedContext.get();
    }
    // Clearing _context makes the destructor skip its GL deletes. A shared context is only
    // forgotten here, since _ownedContext is empty in that case.
    if (!_context || !_context->makeCurrent()) {
        _context = nullptr;
        _ownedContext.reset();
        return false;
    }

    _depthFormat = depthFormat;
    _pixelFormat = pixelFormat;
    _multiSampling = multiSampling;

    // A window of its own that shows the drawable one to one, in its format, is drawn into
    // directly (frame buffer 0); a shared context's window is its owner's, and a multisampled
    // or other-format drawable needs buffers of its own.
    _drawsToWindow = !sharegroup && !multiSampling && pixelFormat == GL_RGBA8_OES && _context->windowHoldsDrawable();
    if (!_drawsToWindow) createDefaultFramebuffer();

    if (_multiSampling) {
        GLint maxSamplesAllowed = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamplesAllowed);
        // The request is capped at what the driver allows: 8 requested with a maximum of 4 gives
        // 4.
        _samplesToUse = std::min(maxSamplesAllowed, static_cast<GLint>(requestedSamples));
        glGenFramebuffers(1, &_msaaFramebuffer);
        if (!_msaaFramebuffer) os::fatal("Can't create default MSAA frame buffer");
        glBindFramebuffer(GL_FRAMEBUFFER, _msaaFramebuffer);
    }
    checkGLError(__func__, __LINE__);
    return true;
}

// Attaches the colour render buffer while it still has no storage; resizeFromLayer supplies that,
// and the attachment stays valid because the name does not change.
void CCES2Renderer::createDefaultFramebuffer() {
    glGenFramebuffers(1, &_defaultFramebuffer);
    if (!_defaultFramebuffer) os::fatal("Can't create default frame buffer");
    glGenRenderbuffers(1, &_colorRenderbuffer);
    if (!_colorRenderbuffer) os::fatal("Can't create default render buffer");
    glBindFramebuffer(GL_FRAMEBUFFER, _defaultFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorRenderbuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorRenderbuffer);
}

bool CCES2Renderer::resizeFromLayer(CCEAGLView* layer) {
    if (_drawsToWindow) {
        if (layer->getWidth() == _context->drawableWidth() && layer->getHeight() == _context->drawableHeight()) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // No colour or depth buffer is made on this path, so only the size is recorded.
            _backingWidth = layer->getWidth();
            _backingHeight = layer->getHeight();
            tessera::log("tessera: surface size: %dx%d, drawn straight into the window", _backingWidth, _backingHeight);
            return true;
        }
        // The layer is no longer the window's size: from now on the engine draws into buffers of
        // its own, copied into the window.
        _drawsToWindow = false;
        createDefaultFramebuffer();
    }
    // The drawable of the layer: its bounds in pixels.
    glBindFramebuffer(GL_FRAMEBUFFER, _defaultFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorRenderbuffer);
    // Drains errors left by earlier calls, so that the check after the allocation reports only the
    // allocation's own.
    while (glGetError() != GL_NO_ERROR) {
    }
    glRenderbufferStorage(GL_RENDERBUFFER, _pixelFormat, layer->getWidth(), layer->getHeight());
    // A failed allocation is only logged here; the completeness checks further down decide the
    // result.
    if (glGetError() != GL_NO_ERROR) tessera::log("failed to call context");

    // Reads back the size GL really allocated. The multisample and depth buffers are made from
    // these values, so they match the colour buffer.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &_backingWidth);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &_backingHeight);
    tessera::log("tessera: surface size: %dx%d", _backingWidth, _backingHeight);

    if (_multiSampling) {
        // The multisample colour buffer is made anew on each resize, unlike the depth buffer,
        // which keeps its name and only gets new storage.
        if (_msaaColorbuffer) {
            glDeleteRenderbuffers(1, &_msaaColorbuffer);
            _msaaColorbuffer = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, _msaaFramebuffer);
        glGenRenderbuffers(1, &_msaaColorbuffer);
        if (!_msaaColorbuffer) os::fatal("Can't create MSAA color buffer");
        glBindRenderbuffer(GL_RENDERBUFFER, _msaaColorbuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samplesToUse, _pixelFormat, _backingWidth, _backingHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColorbuffer);
        // Checks colour alone, before depth is attached, so a failure here points to the
        // multisample colour buffer.
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            tessera::log("Failed to make complete framebuffer object 0x%X", status);
            return false;
        }
    }
    checkGLError(__func__, __LINE__);

    if (_depthFormat) {
        if (!_depthBuffer) {
            glGenRenderbuffers(1, &_depthBuffer);
            if (!_depthBuffer) os::fatal("Can't create depth buffer");
        }
        glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
        // Depth needs the same sample count as colour, or the frame buffer is incomplete. It
        // attaches to whichever frame buffer is bound by now: the multisample one if in use,
        // otherwise the default one.
        if (_multiSampling)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samplesToUse, _depthFormat, _backingWidth,
                                             _backingHeight);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, _depthFormat, _backingWidth, _backingHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
        // The packed format holds depth and stencil in one buffer, so the same name goes on both
        // attachment points.
        if (_depthFormat == GL_DEPTH24_STENCIL8_OES)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
        // Leaves the colour buffer bound instead of the depth buffer, as later render buffer calls
        // act on the bound one.
        glBindRenderbuffer(GL_RENDERBUFFER, _colorRenderbuffer);
    }
    checkGLError(__func__, __LINE__);

    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        tessera::log("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    return true;
}

std::string CCES2Renderer::description() const {
    return os::format("<CCES2Renderer = %08" PRIXPTR " | size = %ix%i>", reinterpret_cast<uintptr_t>(this),
                      _backingWidth, _backingHeight);
}

CCES2Renderer::~CCES2Renderer() {
    tessera::log("tessera: deallocing %s", description().c_str());
    // Names belong to a context, so deleting them while another one is current could destroy that
    // context's objects. This has to come before the owned context is released.
    if (_context && _context->isCurrent()) {
        if (_defaultFramebuffer) glDeleteFramebuffers(1, &_defaultFramebuffer);
        if (_colorRenderbuffer) glDeleteRenderbuffers(1, &_colorRenderbuffer);
        if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
        if (_msaaColorbuffer) glDeleteRenderbuffers(1, &_msaaColorbuffer);
        if (_msaaFramebuffer) glDeleteFramebuffers(1, &_msaaFramebuffer);
    }
    // An owned context goes with the renderer (and stops being current); a shared one stays.
    _ownedContext.reset();
}

}  // namespace tessera
