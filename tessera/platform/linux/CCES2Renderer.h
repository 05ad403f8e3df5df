#pragma once
// Owns the OpenGL ES 2.0 context and the frame and render buffers the engine draws into: the
// default frame buffer with its colour render buffer (storage from the drawable), an optional
// depth (and stencil) buffer and an optional multisample frame buffer. In a window of its own that
// shows the drawable one to one the default frame buffer is the window's (0), with no render
// buffers of the renderer's.
#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "os/gl/Context.h"

namespace tessera {

class CCEAGLView;

class CCES2Renderer {
public:
    CCES2Renderer() = default;
    ~CCES2Renderer();
    CCES2Renderer(const CCES2Renderer&) = delete;
    CCES2Renderer& operator=(const CCES2Renderer&) = delete;

    // Makes the context current and creates the default frame buffer and colour render buffer.
    // With a `sharegroup` context the renderer works in that context (not owned) instead of
    // creating one from `drawable`. False when no ES 2 context can be created or made current.
    bool initWithDepthFormat(GLenum depthFormat, GLenum pixelFormat, os::gl::Context* sharegroup,
                             bool multiSampling, unsigned int requestedSamples, const os::gl::SurfaceConfig& drawable);

    // Gives the buffers storage of the layer's size; true when the frame buffer is complete.
    bool resizeFromLayer(CCEAGLView* layer);

    int backingWidth() const { return _backingWidth; }
    int backingHeight() const { return _backingHeight; }
    os::gl::Context* context() const { return _context; }
    GLuint defaultFrameBuffer() const { return _defaultFramebuffer; }
    GLuint colorRenderBuffer() const { return _colorRenderbuffer; }
    GLuint msaaFrameBuffer() const { return _msaaFramebuffer; }
    GLuint msaaColorBuffer() const { return _msaaColorbuffer; }
    GLuint depthBuffer() const { return _depthBuffer; }
    GLenum depthFormat() const { return _depthFormat; }
    GLenum pixelFormat() const { return _pixelFormat; }
    bool multiSampling() const { return _multiSampling; }
    int samplesToUse() const { return _samplesToUse; }

    // True while the engine draws straight into the window (defaultFrameBuffer() is 0).
    bool drawsToWindow() const { return _drawsToWindow; }

    std::string description() const;

private:
    void createDefaultFramebuffer();

    int _backingWidth = 0;
    int _backingHeight = 0;
    int _samplesToUse = 0;
    bool _multiSampling = false;
    bool _drawsToWindow = false;
    GLenum _depthFormat = 0;
    GLenum _pixelFormat = 0;
    GLuint _defaultFramebuffer = 0;
    GLuint _colorRenderbuffer = 0;
    GLuint _depthBuffer = 0;
    GLuint _msaaFramebuffer = 0;
    GLuint _msaaColorbuffer = 0;
    os::gl::Context* _context = nullptr;
    std::unique_ptr<os::gl::Context> _ownedContext;
};

// Prints a pending GL error: "OpenGL error 0x%04X in %s %d".
void checkGLError(const char* function, int line);

}  // namespace tessera
