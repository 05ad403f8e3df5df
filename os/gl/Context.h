#pragma once
// OpenGL ES 2.0 contexts for the engine: headless (EGL surfaceless on Mesa, for tests, CI and
// screenshots) or windowed (an SDL2 window). The engine renders into a frame buffer of its own;
// the context gives it storage "from the drawable", presents that frame buffer and reads it back.
// A window that shows the drawable one to one is itself such a frame buffer (0): drawn into
// directly, it spares the copy into the window at every frame (whose first one, on a software
// rasteriser, also compiles the copy's shaders: a tenth of a windowed start).
#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os/foundation/Registration.h"

namespace os::gl {

struct SurfaceConfig {
  int width = 640;        // drawable size in pixels
  int height = 960;
  float scale = 2.0f;     // content scale: pixels per point
  float windowScale = 1;  // windowed: screen pixels per drawable pixel (1: the device's pixels one to one)
  int depthBits = 16;     // 0, 16 or 24
  int stencilBits = 0;    // 0 or 8 (with depth 24)
  std::string title = "VorTa";
};

enum class Mode { Headless, Windowed };

class Context {
 public:
  virtual ~Context() = default;

  // Headless when there is no display or when asked; null (logged) when no ES 2 context can be made.
  static std::unique_ptr<Context> create(Mode mode, const SurfaceConfig& config);
  static std::unique_ptr<Context> createHeadless(const SurfaceConfig& config);
  static std::unique_ptr<Context> createWindowed(const SurfaceConfig& config);
  // True when a window can be opened (a display is there).
  static bool displayAvailable();

  virtual Mode mode() const = 0;
  virtual bool makeCurrent() = 0;
  virtual bool isCurrent() const = 0;

  // Windowed: the window's size on the screen in its pixels; headless: the drawable's size.
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  int drawableWidth() const { return config_.width; }
  int drawableHeight() const { return config_.height; }
  float scale() const { return config_.scale; }
  const SurfaceConfig& config() const { return config_; }

  // Gives the bound colour render buffer RGBA8 storage of the drawable's size.
  void allocateDrawableStorage(GLuint renderbuffer);
  // True when frame buffer 0 is the window's, of the drawable's size, with RGBA8 colour and the
  // config's depth and stencil: the engine may draw straight into it. False headless.
  virtual bool windowHoldsDrawable() const { return false; }
  // Shows the frame held by `framebuffer` (windowed: blit, unless it is 0, and swap; headless:
  // count it). The window's frame buffer keeps the frame shown until the next one is drawn.
  virtual void present(GLuint framebuffer) = 0;
  long presentedFrames() const { return presented_; }

  // Windowed: every frame presented from the window's own frame buffer is also read back before
  // its swap, and reading frame buffer 0 gives that copy. After a swap the window's buffer holds
  // whatever the driver leaves in it (Mesa's software path leaves the frame; others may not), so
  // a caller that wants the shown frame (a screenshot at the end of a run) asks for this first.
  void keepShownFrames(bool keep) { keepShown_ = keep; }
  // RGBA8 pixels of `framebuffer`, top row first.
  std::vector<std::uint8_t> readPixels(GLuint framebuffer) const;
  std::vector<std::uint8_t> readPixels(GLuint framebuffer, int x, int y, int w, int h) const;
  // RGBA8 pixels of `framebuffer` in the current context as GL holds them now, top row first.
  static std::vector<std::uint8_t> readFramebuffer(GLuint framebuffer, int x, int y, int w, int h);

  // Extension entry point, or null.
  static void* proc(const char* name);

  // Windowed: true once the user closed the window.
  virtual bool closeRequested() const { return false; }

 protected:
  explicit Context(const SurfaceConfig& c) : config_(c), windowWidth_(c.width), windowHeight_(c.height) {}
  SurfaceConfig config_;
  int windowWidth_, windowHeight_;
  long presented_ = 0;
  bool keepShown_ = false;
  std::vector<std::uint8_t> shown_;  // the last frame presented from frame buffer 0, rows bottom up
};

// A frame buffer with colour (RGBA8) and the requested depth/stencil render buffers.
class Framebuffer {
 public:
  Framebuffer(int width, int height, int depthBits, int stencilBits);
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  bool complete() const { return complete_; }
  GLuint name() const { return fbo_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void bind() const;

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0, stencil_ = 0;
  int width_, height_;
  bool complete_ = false;
};

// The OES entry points the engine calls; resolved once through eglGetProcAddress.
struct Extensions {
  void (*genVertexArrays)(GLsizei, GLuint*) = nullptr;
  void (*bindVertexArray)(GLuint) = nullptr;
  void (*deleteVertexArrays)(GLsizei, const GLuint*) = nullptr;
  GLboolean (*isVertexArray)(GLuint) = nullptr;
  void* (*mapBuffer)(GLenum, GLenum) = nullptr;
  GLboolean (*unmapBuffer)(GLenum) = nullptr;
};
const Extensions& extensions();

// Windowed mode: every SDL event (an SDL_Event*) pumped by the run loop goes to these listeners
// while their handles live, so the input sources can turn mouse and finger events into touches.
using WindowEventListener = std::function<void(const void* sdlEvent)>;
[[nodiscard]] Registration addWindowEventListener(WindowEventListener listener);
// Hands one window event to every listener (the window's pump does; tests inject events here).
void dispatchWindowEvent(const void* sdlEvent);

}  // namespace os::gl
