/*
 * Creates and destroys OpenGL ES 2 contexts in two forms, one without a surface through EGL and
 * one on an SDL window, both behind the same base class. A factory call constructs the object and
 * runs its init; when init fails, the half-built object is destroyed and the caller gets null.
 * Frames then go through present, which paces or swaps them, and come back through readPixels,
 * which flips GL's bottom-up rows. Process-wide state is small: a use count per EGL display, the
 * window event listeners and the table of extension entry points. GL calls here act on the context
 * current on the calling thread, so one must be current before drawing, reading or building a
 * Framebuffer.
 */
#include "os/gl/Context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "os/foundation/Lifecycle.h"
#include "os/foundation/ListenerList.h"
#include "os/foundation/Log.h"
#include "os/foundation/RunLoop.h"

namespace os::gl {

namespace {
// The list belongs to the process, not to a window, so listeners can be added before a window
// opens and outlast it. Being a local static, it is built on first use and does not depend on the
// order of static initialisation.
ListenerList<const void*>& eventListeners() {
  static ListenerList<const void*> listeners;
  return listeners;
}

// Keeps the loaded Mesa driver mapped until the process ends. Terminating the last EGL display
// would unload it, and what it still held then (its globals gone) reads as leaked to the
// sanitizer build's leak check, with a stack that can no longer be symbolised.
int pinDriver(dl_phdr_info* info, size_t, void*) {
  // RTLD_NOLOAD loads nothing new: with RTLD_NODELETE it only marks a library that is already
  // mapped as one to keep.
  if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  // Zero lets dl_iterate_phdr go on to the next library; any other value would end the walk.
  return 0;
}

// Matches whole names in a space-separated list, since strstr alone would accept a prefix:
// "EGL_KHR_fence_sync" is found inside "EGL_KHR_fence_sync_x", but the character after it is "_",
// so the search moves on. A null list, which EGL returns when a query fails, holds nothing.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

// Every headless context gets the one surfaceless display, and terminating it ends every
// context on it: the display is terminated only when the last context initialised on it goes.
std::mutex displayUsersMutex;
// Read and changed only with displayUsersMutex held.
std::map<EGLDisplay, int>& displayUsers() {
  static std::map<EGLDisplay, int> users;
  return users;
}

// Draws without any EGL surface, so rendering has to go into a frame buffer object. The members
// record how far init came, and the destructor releases just that much.
class HeadlessContext final : public Context {
 public:
  explicit HeadlessContext(const SurfaceConfig& c) : Context(c) {}
  ~HeadlessContext() override {
    if (display_ != EGL_NO_DISPLAY) {
      // The fence and the context are released while the display is still initialised, so both
      // steps come before the count drops and eglTerminate may run.
      if (inFlight_ != EGL_NO_SYNC_KHR) destroySync_(display_, inFlight_);
      // Another context current on this thread stays current.
      if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
      std::lock_guard<std::mutex> lock(displayUsersMutex);
      if (--displayUsers()[display_] == 0) {
        displayUsers().erase(display_);
        eglTerminate(display_);
      }
    }
  }

  bool init() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Asking with no display yields the client extensions, which must be known before a display
    // exists. The entry point alone proves little, as eglGetProcAddress may return an address for
    // a function that is not supported.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (getPlatformDisplay && hasExtension(clientExts, "EGL_MESA_platform_surfaceless"))
      display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY) display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
      log("os::gl: no EGL display");
      // Tells the destructor that this display was never counted, so it neither lowers the count
      // nor terminates it.
      display_ = EGL_NO_DISPLAY;
      return false;
    }
    {
      std::lock_guard<std::mutex> lock(displayUsersMutex);
      // From here on the destructor gives this count back, also when a later step of init fails.
      ++displayUsers()[display_];
    }
    // Has to follow eglInitialize: only a driver that is already mapped can be pinned.
    dl_iterate_phdr(pinDriver, nullptr);
    // eglCreateContext makes a context for the API bound on the calling thread, so this comes
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
    const char* exts = eglQueryString(display_, EGL_EXTENSIONS);
    if (hasExtension(exts, "EGL_KHR_fence_sync")) {
      createSync_ = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
      waitSync_ = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
      destroySync_ = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
      // The three functions are used together or not at all. present tests createSync_ alone, so
      // clearing it switches to the glFinish path.
      if (!createSync_ || !waitSync_ || !destroySync_) createSync_ = nullptr;
    }
    // A null config is valid for eglCreateContext only with the no-config extension; otherwise one
    // is chosen below.
    EGLConfig config = nullptr;
    if (!hasExtension(exts, "EGL_KHR_no_config_context")) {
      const EGLint attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
      EGLint n = 0;
      // eglChooseConfig also succeeds when nothing matches, so the number found is checked too.
      if (!eglChooseConfig(display_, attrs, &config, 1, &n) || n < 1) {
        log("os::gl: no EGL config for OpenGL ES 2");
        return false;
      }
    }
    const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, ctxAttrs);
    if (context_ == EGL_NO_CONTEXT) {
      log("os::gl: cannot create an OpenGL ES 2 context (EGL error 0x%x)", eglGetError());
      return false;
    }
    return makeCurrent();
  }

  Mode mode() const override { return Mode::Headless; }
  bool makeCurrent() override {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
  }
  bool isCurrent() const override { return eglGetCurrentContext() == context_; }
  // Waits for the previous frame, as a swap chain of two does: without a wait the driver queues
  // frames (and their buffers) for as long as the engine makes them faster than it draws them.
  void present(GLuint) override {
    // With fences, presenting frame 3 waits for frame 2 to finish, so at most one presented frame
    // is still being drawn on return. Without them glFinish waits for the current frame itself.
    EGLSyncKHR fence = createSync_ ? createSync_(display_, EGL_SYNC_FENCE_KHR, nullptr) : EGL_NO_SYNC_KHR;
    if (fence == EGL_NO_SYNC_KHR) {
      glFinish();
    } else {
      // Sends the new fence to the driver along with the frame's commands. The later wait passes
      // no flush flag, so it relies on this.
      glFlush();
      if (inFlight_ != EGL_NO_SYNC_KHR) {
        waitSync_(display_, inFlight_, 0, EGL_FOREVER_KHR);
        destroySync_(display_, inFlight_);
      }
      inFlight_ = fence;
    }
    ++presented_;
  }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  PFNEGLCREATESYNCKHRPROC createSync_ = nullptr;
  PFNEGLCLIENTWAITSYNCKHRPROC waitSync_ = nullptr;
  PFNEGLDESTROYSYNCKHRPROC destroySync_ = nullptr;
  // The fence of the frame presented last.
  EGLSyncKHR inFlight_ = EGL_NO_SYNC_KHR;
};

// Owns an SDL window, its GL context and a hook on the main run loop that pumps events. The window
// may be smaller or larger than the drawable, and present scales the picture when the engine draws
// into its own frame buffer.
class WindowContext final : public Context {
 public:
  explicit WindowContext(const SurfaceConfig& c) : Context(c) {}
  ~WindowContext() override {
    // The hook's lambda holds this object's pointer, so it goes first, before anything it could
    // reach. The GL context then goes before the window it was made for.
    hook_.reset();
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool init() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log("os::gl: SDL video unavailable: %s", SDL_GetError());
      return false;
    }
    // SDL applies these attributes when the window and context are created, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Sets windowWidth_ and windowHeight_, which the one-to-one test and the window creation below
    // read.
    fitWindow();
    // A window of the drawable's size is drawn into directly: it gets the drawable's depth and
    // stencil (a scaled one is only copied into and needs neither).
    const bool oneToOne = windowWidth_ == config_.width && windowHeight_ == config_.height;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, oneToOne ? config_.depthBits : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, oneToOne ? config_.stencilBits : 0);
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth_,
                               windowHeight_, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window_) {
      log("os::gl: cannot open a window: %s", SDL_GetError());
      return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
      log("os::gl: cannot create an OpenGL ES 2 context: %s", SDL_GetError());
      return false;
    }
    // SDL unloads EGL when its video ends, and EGL the driver with it; the driver stays mapped
    // as under the headless displays.
    dl_iterate_phdr(pinDriver, nullptr);
    // Swaps do not wait for the screen's refresh, so present does not limit the frame rate by it.
    SDL_GL_SetSwapInterval(0);
    hook_ = RunLoop::main().addPassHook([this] { pump(); });
    return makeCurrent();
  }

  // The window shows the drawable's pixels at the chosen scale (one to one by default), scaled
  // down to fit where the screen's usable area is smaller.
  void fitWindow() {
    double scale = config_.windowScale > 0 ? config_.windowScale : 1;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      // The smaller ratio makes both sides fit and keeps the proportions: 640x960 on a usable
      // 1280x720 gives min(2, 0.75) = 0.75, hence a window of 480x720. A screen with more room
      // than needed leaves the chosen scale alone.
      const double fit = std::min(double(usable.w) / config_.width, double(usable.h) / config_.height);
      if (fit < scale) {
        log("os::gl: the window shows the %dx%d pixels at %.3g to fit the screen's %dx%d", config_.width,
            config_.height, fit, usable.w, usable.h);
        scale = fit;
      }
    }
    // Fractions are cut off, and a side that would become 0 is kept at 1.
    windowWidth_ = std::max(1, static_cast<int>(config_.width * scale));
    windowHeight_ = std::max(1, static_cast<int>(config_.height * scale));
  }

  // Runs from the run loop's hook and empties SDL's queue each time. The close flag and lifecycle
  // change are handled before the listeners see the same event.
  void pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Nothing clears this flag, so closeRequested stays true from then on.
      if (e.type == SDL_QUIT) closed_ = true;
      if (e.type == SDL_WINDOWEVENT) lifecycle(e.window.event);
      dispatchWindowEvent(&e);
    }
  }

  // The window's focus and minimising stand for the phone's active state and background.
  static void lifecycle(Uint8 event) {
    // No state is kept between events, so the app sees the changes in the order SDL reports them.
    switch (event) {
      case SDL_WINDOWEVENT_FOCUS_LOST: fireLifecycle(LifecycleEvent::WillResignActive); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: fireLifecycle(LifecycleEvent::DidBecomeActive); break;
      case SDL_WINDOWEVENT_MINIMIZED: fireLifecycle(LifecycleEvent::DidEnterBackground); break;
      case SDL_WINDOWEVENT_RESTORED: fireLifecycle(LifecycleEvent::WillEnterForeground); break;
      default: break;
    }
  }

  Mode mode() const override { return Mode::Windowed; }
  // SDL reads these attributes from the current context, so this one must be current. With 16
  // depth bits and no stencil configured, a window with 24 and 0 passes, while one with 24 and 8
  // is refused.
  bool windowHoldsDrawable() const override {
    int ww = 0, wh = 0;
    // Asks for the size in pixels, which can differ from the window's size on high-density
    // screens.
    SDL_GL_GetDrawableSize(window_, &ww, &wh);
    if (ww != config_.width || wh != config_.height) return false;
    // What the window was given, which may be more than was asked for, or less.
    int r = 0, g = 0, b = 0, a = 0, depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    // More depth than asked for draws the same; a stencil or depth where none was asked for
    // would change what the engine's clipping and depth tests do.
    const bool depthFits = config_.depthBits > 0 ? depth >= config_.depthBits : depth == 0;
    return r == 8 && g == 8 && b == 8 && a == 8 && depthFits && stencil == config_.stencilBits;
  }
  bool makeCurrent() override { return SDL_GL_MakeCurrent(window_, gl_) == 0; }
  bool isCurrent() const override { return SDL_GL_GetCurrentContext() == gl_; }
  bool closeRequested() const override { return closed_; }

  void present(GLuint framebuffer) override {
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &ww, &wh);
    if (framebuffer != 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      // Copies colour only, stretched to the window's pixels; linear filtering smooths the picture
      // when the sizes differ.
      glBlitFramebuffer(0, 0, config_.width, config_.height, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      // Puts the engine's frame buffer back for both reading and drawing, so its next commands do
      // not land in the window.
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    } else if (keepShown_) {
      shown_.resize(static_cast<size_t>(config_.width) * config_.height * 4);
      // Rows are packed without padding, which the offsets computed in readPixels rely on.
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      // Must come before the swap. This branch binds nothing, so frame buffer 0 has to be bound
      // already when the caller presents it.
      glReadPixels(0, 0, config_.width, config_.height, GL_RGBA, GL_UNSIGNED_BYTE, shown_.data());
    }
    SDL_GL_SwapWindow(window_);
    ++presented_;
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  Registration hook_;
  bool closed_ = false;
};

}  // namespace

// The pointer is only lent for the call: the pump passes an event on its own stack, so a listener
// that needs it later must copy it.
void dispatchWindowEvent(const void* sdlEvent) { eventListeners().call(sdlEvent); }

Registration addWindowEventListener(WindowEventListener listener) { return eventListeners().add(std::move(listener)); }

bool Context::displayAvailable() {
  // A variable that is set but empty counts as absent. No connection is tried, so opening a window
  // can still fail.
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::unique_ptr<Context> Context::createHeadless(const SurfaceConfig& config) {
  auto c = std::make_unique<HeadlessContext>(config);
  // Returning here destroys the object, and its destructor undoes the steps init had completed.
  if (!c->init()) return nullptr;
  return c;
}

std::unique_ptr<Context> Context::createWindowed(const SurfaceConfig& config) {
  auto c = std::make_unique<WindowContext>(config);
  if (!c->init()) return nullptr;
  return c;
}

// A window that cannot be opened gives null; there is no fall back to a headless context.
std::unique_ptr<Context> Context::create(Mode mode, const SurfaceConfig& config) {
  if (mode == Mode::Windowed) return createWindowed(config);
  return createHeadless(config);
}

// Leaves the render buffer bound.
void Context::allocateDrawableStorage(GLuint renderbuffer) {
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, config_.width, config_.height);
}

std::vector<std::uint8_t> Context::readPixels(GLuint framebuffer) const {
  return readPixels(framebuffer, 0, 0, config_.width, config_.height);
}

std::vector<std::uint8_t> Context::readPixels(GLuint framebuffer, int x, int y, int w, int h) const {
  // The kept copy serves only frame buffer 0, and only once a frame was kept. A rectangle reaching
  // outside the drawable is read from GL instead, as the copy has no such pixels.
  if (framebuffer != 0 || shown_.empty() || x < 0 || y < 0 || x + w > config_.width || y + h > config_.height)
    return readFramebuffer(framebuffer, x, y, w, h);
  // The kept copy of the frame last shown, bottom row first as GL read it.
  std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * 4);
  const size_t stride = static_cast<size_t>(w) * 4;
  // y counts from the bottom, as in GL, while the output starts at the top: for y = 10 and h = 20,
  // output row 0 comes from kept row 29 and row 19 from kept row 10.
  for (int r = 0; r < h; ++r)
    std::memcpy(out.data() + r * stride, shown_.data() + (static_cast<size_t>(y + h - 1 - r) * config_.width + x) * 4,
                stride);
  return out;
}

std::vector<std::uint8_t> Context::readFramebuffer(GLuint framebuffer, int x, int y, int w, int h) {
  std::vector<std::uint8_t> rows(static_cast<size_t>(w) * h * 4);
  GLint previous = 0;
  // The caller's binding is saved and restored, so a read in the middle of a frame does not
  // redirect the drawing that follows. The pack alignment stays at 1.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // GL reads bottom-up; callers get the top row first.
  std::vector<std::uint8_t> out(rows.size());
  const size_t stride = static_cast<size_t>(w) * 4;
  // With h = 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
  for (int r = 0; r < h; ++r)
    std::memcpy(out.data() + r * stride, rows.data() + (h - 1 - r) * stride, stride);
  return out;
}

void* Context::proc(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// The table is filled on the first call and shared afterwards. An entry point that was not found
// stays null, so test it before calling.
const Extensions& extensions() {
  static Extensions e = [] {
    Extensions x;
    x.genVertexArrays = reinterpret_cast<decltype(x.genVertexArrays)>(Context::proc("glGenVertexArraysOES"));
    x.bindVertexArray = reinterpret_cast<decltype(x.bindVertexArray)>(Context::proc("glBindVertexArrayOES"));
    x.deleteVertexArrays =
        reinterpret_cast<decltype(x.deleteVertexArrays)>(Context::proc("glDeleteVertexArraysOES"));
    x.isVertexArray = reinterpret_cast<decltype(x.isVertexArray)>(Context::proc("glIsVertexArrayOES"));
    x.mapBuffer = reinterpret_cast<decltype(x.mapBuffer)>(Context::proc("glMapBufferOES"));
    x.unmapBuffer = reinterpret_cast<decltype(x.unmapBuffer)>(Context::proc("glUnmapBufferOES"));
    return x;
  }();
  return e;
}

// Needs a current context and leaves the new frame buffer bound. A failed completeness check is
// logged and kept in complete_; the object still exists, so callers should ask complete() before
// drawing.
Framebuffer::Framebuffer(int width, int height, int depthBits, int stencilBits) : width_(width), height_(height) {
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  if (depthBits > 0 || stencilBits > 0) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    if (stencilBits > 0) {
      // One packed buffer serves both attachments. A stencil request therefore brings 24 depth
      // bits whatever depthBits says: asking for 16 and 8 gives 24 and 8.
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    } else {
      // Without a stencil, 24 or more gives 24 bits and anything lower gives 16.
      glRenderbufferStorage(GL_RENDERBUFFER, depthBits >= 24 ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16,
                            width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
  }
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete_) log("os::gl: frame buffer %dx%d incomplete", width, height);
}

// The context that made these names, or one sharing with it, must be current here, since GL
// deletes names in the current context.
Framebuffer::~Framebuffer() {
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (stencil_) glDeleteRenderbuffers(1, &stencil_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

void Framebuffer::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // The viewport belongs to the context, not the frame buffer, so without this the size set for
  // the previous target would still apply.
  glViewport(0, 0, width_, height_);
}

}  // namespace os::gl
