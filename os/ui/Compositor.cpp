#include "os/ui/Compositor.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "os/foundation/Log.h"
#include "os/gl/Context.h"
#include "os/ui/AnimationState.h"
#include "os/ui/Application.h"
#include "os/ui/Canvas.h"
#include "os/ui/Layer.h"
#include "os/ui/TreeState.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"

namespace os::ui {

namespace {

// ---- drawing the tree with cairo ----

void drawLayerShadow(Canvas& canvas, const View& view, const Rect& b) {
  const Layer& layer = *view.layer();
  if (layer.shadowOpacity() <= 0) return;
  Color c = layer.shadowColor();
  c.a *= layer.shadowOpacity();
  // A shadow of the view's filled shape, offset (no blur: a flat shade of the radius' extent).
  canvas.fillRect(b.offsetBy(layer.shadowOffset().width, layer.shadowOffset().height), c, layer.cornerRadius());
}

void drawSublayers(Canvas& canvas, const Layer& layer) {
  for (const Ref<Layer>& sub : layer.sublayers()) {
    canvas.fillRect(sub->frame(), sub->backgroundColor(), sub->cornerRadius());
    if (sub->borderWidth() > 0) canvas.strokeRect(sub->frame(), sub->borderColor(), sub->borderWidth(), sub->cornerRadius());
    canvas.save();
    canvas.translate(sub->frame().origin.x, sub->frame().origin.y);
    drawSublayers(canvas, *sub);
    canvas.restore();
  }
}

// Whether the view shows anything now (animations included).
bool shows(const View& view) {
  if (view.isHidden() || view.presentationAlpha() <= 0) return false;
  // A transform that flattens the view (a scale through zero, a half turn animated through its
  // matrix) shows nothing of it; handed to cairo it would also break the rest of the redraw.
  const Transform transform = view.presentationTransform();
  const double determinant = transform.a * transform.d - transform.b * transform.c;
  return determinant != 0 && std::isfinite(determinant);
}

// From the superview's coordinates into the view's own: centre, transform, then the bounds'
// middle and origin.
void enterView(Canvas& canvas, const View& view) {
  const Rect b = view.presentationBounds();
  const Point center = view.presentationCenter();
  canvas.translate(center.x, center.y);
  canvas.concat(view.presentationTransform());
  canvas.translate(-b.size.width / 2 - b.origin.x, -b.size.height / 2 - b.origin.y);
}

bool clipsItsContent(const View& view) { return view.clipsToBounds() || view.layer()->masksToBounds(); }

// Draws `view` in its superview's coordinates, with the values shown now (animations included);
// with its subviews, or only its own drawing.
void drawView(Canvas& canvas, const View& view, bool withSubviews = true) {
  if (!shows(view)) return;
  double alpha = view.presentationAlpha();
  cairo_t* cr = canvas.cairo();
  canvas.save();
  enterView(canvas, view);
  const Rect b = view.presentationBounds();
  bool group = alpha < 1 && withSubviews;
  if (group) cairo_push_group(cr);

  const Layer& layer = *view.layer();
  bool glView = view.isKind(ViewKind::GLView);
  if (!glView) {
    drawLayerShadow(canvas, view, b);
    if (auto background = view.presentationBackgroundColor()) canvas.fillRect(b, *background, layer.cornerRadius());
  }
  canvas.save();
  if (clipsItsContent(view)) canvas.clipToRect(b, layer.cornerRadius());
  if (!glView) {
    drawSublayers(canvas, layer);
    canvas.save();
    const_cast<View&>(view).drawRect(canvas, b);
    canvas.restore();
  }
  if (withSubviews)
    for (const Ref<View>& sub : view.subviews()) drawView(canvas, *sub);
  canvas.restore();
  if (!glView && layer.borderWidth() > 0) canvas.strokeRect(b, layer.borderColor(), layer.borderWidth(), layer.cornerRadius());

  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  canvas.restore();
}

// Visible windows from the bottom up: lower levels first, then in creation order.
std::vector<Window*> bottomToTop() {
  std::vector<Window*> windows = Application::shared().windows();
  std::stable_sort(windows.begin(), windows.end(),
                   [](const Window* a, const Window* b) { return a->windowLevel() < b->windowLevel(); });
  windows.erase(std::remove_if(windows.begin(), windows.end(), [](const Window* w) { return w->isHidden(); }),
                windows.end());
  return windows;
}

// Draws into `pixels` (cairo ARGB32 of width x height, cleared by the caller), everywhere or only
// inside `clip`.
void drawTree(std::uint8_t* pixels, int width, int height, double scale,
              const std::vector<Compositor::Box>* clip = nullptr) {
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cr = cairo_create(surface);
  if (clip) {
    for (const Compositor::Box& b : *clip) cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    cairo_clip(cr);
  }
  cairo_scale(cr, scale, scale);
  Canvas canvas(cr);
  for (Window* w : bottomToTop()) {
    // A window's frame is in screen points; its centre is where drawView puts it.
    drawView(canvas, *w);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

// Whether drawing the tree would put any ink at all into a `width` x `height` image at `scale`:
// recorded, not rasterised.
bool treeShowsSomething(int width, int height, double scale) {
  cairo_rectangle_t extents{0, 0, static_cast<double>(width), static_cast<double>(height)};
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  cairo_t* cr = cairo_create(recording);
  cairo_scale(cr, scale, scale);
  {
    Canvas canvas(cr);
    for (Window* w : bottomToTop()) drawView(canvas, *w);
  }
  cairo_destroy(cr);
  double x = 0, y = 0, w = 0, h = 0;
  cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
  cairo_surface_destroy(recording);
  return w > 0 && h > 0;
}

// The pixels of a `width` x `height` image at `scale` that the view's own drawing (not its
// subviews') covers, as it would be drawn now: empty when it shows nothing.
Compositor::Box inkOf(const View& view, int width, int height, double scale) {
  Window* window = view.window();
  if (!window || window->isHidden()) return {};
  std::vector<const View*> chain;  // the view, then its superviews up to the window
  for (const View* v = &view; v; v = v->superview()) {
    if (!shows(*v)) return {};
    chain.push_back(v);
  }
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(recording);
  cairo_scale(cr, scale, scale);
  {
    Canvas canvas(cr);
    for (std::size_t i = chain.size() - 1; i >= 1; --i) {
      const View& outer = *chain[i];
      enterView(canvas, outer);
      if (clipsItsContent(outer)) canvas.clipToRect(outer.presentationBounds(), outer.layer()->cornerRadius());
    }
    drawView(canvas, view, false);
  }
  cairo_destroy(cr);
  double x = 0, y = 0, w = 0, h = 0;
  cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
  cairo_surface_destroy(recording);
  if (w <= 0 || h <= 0) return {};
  // Antialiasing may touch a pixel next to the exact extents.
  Compositor::Box box{static_cast<int>(std::floor(x)) - 2, static_cast<int>(std::floor(y)) - 2,
                      static_cast<int>(std::ceil(x + w)) + 2, static_cast<int>(std::ceil(y + h)) + 2};
  box.x0 = std::clamp(box.x0, 0, width);
  box.x1 = std::clamp(box.x1, 0, width);
  box.y0 = std::clamp(box.y0, 0, height);
  box.y1 = std::clamp(box.y1, 0, height);
  if (box.empty()) return {};
  return box;
}

// cairo's native-endian premultiplied ARGB to premultiplied RGBA bytes.
std::vector<std::uint8_t> toRGBA(const std::vector<std::uint8_t>& argb) {
  std::vector<std::uint8_t> out(argb.size());
  for (std::size_t i = 0; i + 3 < argb.size(); i += 4) {
    std::uint32_t px;
    std::memcpy(&px, &argb[i], 4);
    out[i] = static_cast<std::uint8_t>(px >> 16);
    out[i + 1] = static_cast<std::uint8_t>(px >> 8);
    out[i + 2] = static_cast<std::uint8_t>(px);
    out[i + 3] = static_cast<std::uint8_t>(px >> 24);
  }
  return out;
}

// ---- GL ----

constexpr const char* kVertexShader =
    "attribute vec2 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "varying vec2 v_texCoord;\n"
    "void main() { gl_Position = vec4(a_position, 0.0, 1.0); v_texCoord = a_texCoord; }\n";
// The texture holds cairo's bytes (B, G, R, A in memory): swizzled back here.
constexpr const char* kFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "varying vec2 v_texCoord;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord).bgra; }\n";
// One-colour tiles: the colour (premultiplied) is the draw's.
constexpr const char* kSolidFragmentShader =
    "precision mediump float;\n"
    "uniform vec4 u_color;\n"
    "void main() { gl_FragColor = u_color; }\n";

// Tiles of this many pixels a side are classified as empty, of one colour, or mixed.
constexpr int kTile = 16;

GLuint compile(GLenum kind, const char* source);

GLuint link(const char* fragmentSource) {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, 0, "a_position");
  glBindAttribLocation(program, 1, "a_texCoord");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    log("ui: the overlay's shader program does not link");
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[512] = {};
    glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
    log("ui: the overlay's shader does not compile: %s", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// What the composite changes, found before and put back after, so the engine's own record of
// the GL state stays true.
struct Compositor::GLState {
  GLint framebuffer = 0, viewport[4] = {}, program = 0, activeTexture = 0, texture = 0, arrayBuffer = 0, vao = 0;
  GLint blendSrcRGB = 0, blendDstRGB = 0, blendSrcAlpha = 0, blendDstAlpha = 0, unpackAlignment = 4;
  GLboolean blend = 0, depth = 0, scissor = 0, stencil = 0, cull = 0;
  struct Attrib {
    GLint enabled = 0, size = 4, type = GL_FLOAT, normalized = 0, stride = 0, buffer = 0;
    void* pointer = nullptr;
  } attribs[2];
  bool savedAttribs = false;

  void save(bool withAttribs) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    if (gl::extensions().bindVertexArray) glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &vao);
    blend = glIsEnabled(GL_BLEND);
    depth = glIsEnabled(GL_DEPTH_TEST);
    scissor = glIsEnabled(GL_SCISSOR_TEST);
    stencil = glIsEnabled(GL_STENCIL_TEST);
    cull = glIsEnabled(GL_CULL_FACE);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRGB);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRGB);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    savedAttribs = withAttribs;
    if (withAttribs) {
      for (GLuint i = 0; i < 2; ++i) {
        Attrib& a = attribs[i];
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
        glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
      }
    }
  }

  void restore() {
    if (savedAttribs) {
      for (GLuint i = 0; i < 2; ++i) {
        const Attrib& a = attribs[i];
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(a.buffer));
        glVertexAttribPointer(i, a.size, static_cast<GLenum>(a.type), static_cast<GLboolean>(a.normalized), a.stride,
                              a.pointer);
        if (a.enabled)
          glEnableVertexAttribArray(i);
        else
          glDisableVertexAttribArray(i);
      }
    }
    if (auto bind = gl::extensions().bindVertexArray) bind(static_cast<GLuint>(vao));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glUseProgram(static_cast<GLuint>(program));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
    set(GL_BLEND, blend);
    set(GL_DEPTH_TEST, depth);
    set(GL_SCISSOR_TEST, scissor);
    set(GL_STENCIL_TEST, stencil);
    set(GL_CULL_FACE, cull);
    glBlendFuncSeparate(static_cast<GLenum>(blendSrcRGB), static_cast<GLenum>(blendDstRGB),
                        static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
  }
};

Compositor& Compositor::shared() {
  static Compositor* compositor = new Compositor();
  return *compositor;
}

void Compositor::forget(gl::Context* context) {
  if (context && context == lastContext_) lastContext_ = nullptr;
  if (context && context == imageContext_) {
    imageContext_ = nullptr;
    imageW_ = imageH_ = 0;
  }
  if (!context || context != context_) return;
  if (context->isCurrent()) {
    if (program_) glDeleteProgram(program_);
    if (solidProgram_) glDeleteProgram(solidProgram_);
    if (textures_[0]) glDeleteTextures(2, textures_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_ && gl::extensions().deleteVertexArrays) gl::extensions().deleteVertexArrays(1, &vao_);
  }
  context_ = nullptr;
  program_ = solidProgram_ = buffer_ = vao_ = 0;
  textures_[0] = textures_[1] = 0;
  verticesUploaded_ = false;
  textureW_ = textureH_ = 0;
  drawnGeneration_ = 0;
  lastFramebuffer_ = 0;
  lastW_ = lastH_ = 0;
}

bool Compositor::ensureGL(gl::Context* context) {
  if (context != context_) {
    forget(context_);
    context_ = context;
  }
  if (program_) return true;
  GLuint program = link(kFragmentShader);
  if (!program) return false;
  GLuint solid = link(kSolidFragmentShader);
  if (!solid) {
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  solidProgram_ = solid;
  uniformTexture_ = glGetUniformLocation(program, "u_texture");
  uniformColor_ = glGetUniformLocation(solid, "u_color");
  verticesUploaded_ = false;
  glGenTextures(2, textures_);
  GLuint names[1];
  glGenBuffers(1, names);
  buffer_ = names[0];
  if (auto gen = gl::extensions().genVertexArrays) {
    gen(1, names);
    vao_ = names[0];
  }
  return true;
}

void Compositor::redraw(int width, int height, double scale) {
  ++redraws_;
  image_.assign(static_cast<std::size_t>(width) * height * 4, 0);
  drawTree(image_.data(), width, height, scale);
  tilesX_ = (width + kTile - 1) / kTile;
  tilesY_ = (height + kTile - 1) / kTile;
  tiles_.assign(static_cast<std::size_t>(tilesX_) * tilesY_, Tile{});
  for (int ty = 0; ty < tilesY_; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx) classifyTile(tx, ty, width, height);
  buildQuads(width, height);
}

void Compositor::redrawDamaged(const std::vector<Box>& boxes, int width, int height, double scale) {
  ++redraws_;
  ++partialRedraws_;
  for (const Box& b : boxes)
    for (int y = b.y0; y < b.y1; ++y)
      std::memset(&image_[(static_cast<std::size_t>(y) * width + b.x0) * 4], 0, static_cast<std::size_t>(b.x1 - b.x0) * 4);
  drawTree(image_.data(), width, height, scale, &boxes);
  // Only the tiles the boxes touch can have changed (each once, however many boxes touch it).
  std::vector<bool> done(tiles_.size(), false);
  for (const Box& b : boxes)
    for (int ty = b.y0 / kTile; ty <= (b.y1 - 1) / kTile; ++ty)
      for (int tx = b.x0 / kTile; tx <= (b.x1 - 1) / kTile; ++tx) {
        std::size_t i = static_cast<std::size_t>(ty) * tilesX_ + tx;
        if (done[i]) continue;
        done[i] = true;
        classifyTile(tx, ty, width, height);
      }
  buildQuads(width, height);
}

void Compositor::classifyTile(int tx, int ty, int width, int height) {
  const auto* px = reinterpret_cast<const std::uint32_t*>(image_.data());
  int x0 = tx * kTile, y0 = ty * kTile, x1 = std::min(x0 + kTile, width), y1 = std::min(y0 + kTile, height);
  // The box of the tile's pixels that hold something, and whether they are all of one colour.
  int ix0 = x1, iy0 = y1, ix1 = x0, iy1 = y0;
  std::uint32_t colour = 0;
  bool oneColour = true;
  long inked = 0;
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* row = px + static_cast<std::size_t>(y) * width;
    for (int x = x0; x < x1; ++x) {
      std::uint32_t p = row[x];
      if (!p) continue;
      if (!inked) colour = p;
      oneColour = oneColour && p == colour;
      ++inked;
      ix0 = std::min(ix0, x);
      ix1 = std::max(ix1, x + 1);
      iy0 = std::min(iy0, y);
      iy1 = y + 1;
    }
  }
  Tile& tile = tiles_[static_cast<std::size_t>(ty) * tilesX_ + tx];
  if (!inked) {
    tile = Tile{};
    return;
  }
  // One colour only when it fills the whole box of what holds something.
  bool solid = oneColour && inked == static_cast<long>(ix1 - ix0) * (iy1 - iy0);
  tile = Tile{static_cast<std::uint8_t>(solid ? 1 : 2), solid ? colour : 0, Box{ix0, iy0, ix1, iy1}, 0, Box{}};
  if (!solid) splitBand(tile, width);
}

void Compositor::splitBand(Tile& tile, int width) const {
  const auto* px = reinterpret_cast<const std::uint32_t*>(image_.data());
  auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; };
  const Box& ink = tile.ink;
  // How many rows (or columns) from one side of the box are all of the colour of the pixel in
  // the side's first corner; a clear colour makes no band.
  auto rowsOf = [&](int first, int step, int end) {
    std::uint32_t c = at(ink.x0, first);
    int n = 0;
    for (int y = first; c && y != end; y += step, ++n)
      for (int x = ink.x0; x < ink.x1; ++x)
        if (at(x, y) != c) return std::make_pair(n, c);
    return std::make_pair(n, c);
  };
  auto columnsOf = [&](int first, int step, int end) {
    std::uint32_t c = at(first, ink.y0);
    int n = 0;
    for (int x = first; c && x != end; x += step, ++n)
      for (int y = ink.y0; y < ink.y1; ++y)
        if (at(x, y) != c) return std::make_pair(n, c);
    return std::make_pair(n, c);
  };
  const int w = ink.x1 - ink.x0, h = ink.y1 - ink.y0;
  auto [top, topColour] = rowsOf(ink.y0, 1, ink.y1);
  auto [bottom, bottomColour] = rowsOf(ink.y1 - 1, -1, ink.y0 - 1);
  auto [left, leftColour] = columnsOf(ink.x0, 1, ink.x1);
  auto [right, rightColour] = columnsOf(ink.x1 - 1, -1, ink.x0 - 1);
  // The widest band, when it is worth a quad of its own; a mixed tile is never all one band.
  const long areas[] = {static_cast<long>(top) * w, static_cast<long>(bottom) * w, static_cast<long>(left) * h,
                        static_cast<long>(right) * h};
  int side = static_cast<int>(std::max_element(std::begin(areas), std::end(areas)) - std::begin(areas));
  constexpr int kThinnest = 4;
  const int thickness[] = {top, bottom, left, right};
  if (thickness[side] < kThinnest || thickness[side] >= (side < 2 ? h : w)) return;
  Box rest = ink, band = ink;
  switch (side) {
    case 0: band.y1 = rest.y0 = ink.y0 + top; tile.bandColour = topColour; break;
    case 1: band.y0 = rest.y1 = ink.y1 - bottom; tile.bandColour = bottomColour; break;
    case 2: band.x1 = rest.x0 = ink.x0 + left; tile.bandColour = leftColour; break;
    default: band.x0 = rest.x1 = ink.x1 - right; tile.bandColour = rightColour; break;
  }
  tile.ink = rest;
  tile.band = band;
}

void Compositor::buildQuads(int width, int height) {
  vertices_.clear();
  solidRuns_.clear();
  texturedCount_ = 0;
  verticesUploaded_ = false;
  Box box{width, height, 0, 0};
  struct Open {
    int kind;
    std::uint32_t colour;
    Box quad;
  };
  std::vector<Box> textured;
  std::vector<std::pair<std::uint32_t, Box>> solid;
  auto close = [&](const Open& o) {
    if (o.kind == 2) textured.push_back(o.quad);
    if (o.kind == 1) solid.emplace_back(o.colour, o.quad);
  };
  // Rows of tiles (aligned to the image's tile grid, so that the rasteriser's own blocks are
  // covered whole) become runs of one class and colour; a run the same as one of the row above
  // grows that quad downwards: a panel's fill becomes a few large quads.
  std::vector<Open> above, current;
  for (int ty = 0; ty < tilesY_; ++ty) {
    current.clear();
    // A part of a tile joins the run it continues (one of the last two: a tile split into a band
    // and the rest adds two).
    auto add = [&](int kind, std::uint32_t colour, const Box& q) {
      box = Box{std::min(box.x0, q.x0), std::min(box.y0, q.y0), std::max(box.x1, q.x1), std::max(box.y1, q.y1)};
      for (std::size_t back = 1; back <= 2 && back <= current.size(); ++back) {
        Open& last = current[current.size() - back];
        if (last.kind == kind && last.colour == colour && last.quad.x1 == q.x0 && last.quad.y0 == q.y0 &&
            last.quad.y1 == q.y1) {
          last.quad.x1 = q.x1;
          return;
        }
      }
      current.push_back(Open{kind, colour, q});
    };
    for (int tx = 0; tx < tilesX_; ++tx) {
      const Tile& t = tiles_[static_cast<std::size_t>(ty) * tilesX_ + tx];
      if (!t.kind) continue;
      // From the left: a band left of the rest goes first.
      bool bandFirst = !t.band.empty() && t.band.x0 < t.ink.x0;
      if (bandFirst) add(1, t.bandColour, t.band);
      add(t.kind, t.colour, t.ink);
      if (!t.band.empty() && !bandFirst) add(1, t.bandColour, t.band);
    }
    for (Open& o : current) {
      auto same = std::find_if(above.begin(), above.end(), [&](const Open& a) {
        return a.kind == o.kind && a.colour == o.colour && a.quad.x0 == o.quad.x0 && a.quad.x1 == o.quad.x1 &&
               a.quad.y1 == o.quad.y0;
      });
      if (same != above.end()) {
        o.quad.y0 = same->quad.y0;
        same->kind = -1;  // carried on by `o`
      }
    }
    for (const Open& a : above) close(a);
    above.swap(current);
  }
  for (const Open& a : above) close(a);
  if (box.x1 <= box.x0) box = Box{};
  box_ = box;
  // The quads in clip space (row 0 of the image is the top of the screen) and in the texture.
  auto emit = [&](const Box& q) {
    float x0 = 2.0f * static_cast<float>(q.x0) / static_cast<float>(width) - 1.0f;
    float x1 = 2.0f * static_cast<float>(q.x1) / static_cast<float>(width) - 1.0f;
    float y0 = 1.0f - 2.0f * static_cast<float>(q.y0) / static_cast<float>(height);
    float y1 = 1.0f - 2.0f * static_cast<float>(q.y1) / static_cast<float>(height);
    float u0 = static_cast<float>(q.x0) / static_cast<float>(width), u1 = static_cast<float>(q.x1) / static_cast<float>(width);
    float v0 = static_cast<float>(q.y0) / static_cast<float>(height), v1 = static_cast<float>(q.y1) / static_cast<float>(height);
    const float six[] = {x0, y0, u0, v0, x0, y1, u0, v1, x1, y0, u1, v0, x1, y0, u1, v0, x0, y1, u0, v1, x1, y1, u1, v1};
    vertices_.insert(vertices_.end(), std::begin(six), std::end(six));
  };
  for (const Box& q : textured) emit(q);
  texturedCount_ = static_cast<int>(textured.size()) * 6;
  std::stable_sort(solid.begin(), solid.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < solid.size();) {
    SolidRun run{solid[i].first, static_cast<int>(vertices_.size() / 4), 0};
    for (; i < solid.size() && solid[i].first == run.argb; ++i) {
      emit(solid[i].second);
      run.count += 6;
    }
    solidRuns_.push_back(run);
  }
}

bool Compositor::damagedBoxes(const std::vector<const View*>& views, int width, int height, double scale,
                              std::vector<std::pair<const View*, Box>>* inks, std::vector<Box>* boxes) const {
  long area = 0;
  for (const View* v : views) {
    auto known = inks_.find(v);
    Box now = inkOf(*v, width, height, scale);
    inks->emplace_back(v, now);
    if (known == inks_.end()) return false;  // where it drew before is not known
    for (const Box& b : {known->second, now}) {
      if (b.empty()) continue;
      boxes->push_back(b);
      area += static_cast<long>(b.x1 - b.x0) * (b.y1 - b.y0);
    }
  }
  // Past a third of the screen one whole redraw costs less than drawing through the boxes.
  return !views.empty() && area * 3 <= static_cast<long>(width) * height;
}

void Compositor::compositeOver(gl::Context* context, unsigned framebuffer, int width, int height, double scale) {
  if (width <= 0 || height <= 0) return;
  lastFramebuffer_ = framebuffer;
  lastContext_ = context;
  lastW_ = width;
  lastH_ = height;
  runLayoutPass();
  TreeDamage damage = takeTreeDamage();
  bool sizeChanged = width != imageW_ || height != imageH_ || scale != drawnScale_;
  // Running animations change what is drawn every frame.
  bool moving = animation::running() || Layer::anyMoving();
  bool changed = sizeChanged || moving || treeGeneration() != drawnGeneration_ || context != imageContext_;
  Box before = box_;
  std::vector<Box> damaged;
  bool partial = false;
  if (changed) {
    // Where the changed views draw now; with where they drew before, all that differs when
    // nothing else changed.
    std::vector<std::pair<const View*, Box>> inks;
    bool whole = damage.whole || sizeChanged || moving || context != imageContext_ || !textures_[0];
    partial = !whole && damagedBoxes(damage.views, width, height, scale, &inks, &damaged);
    if (!partial) {
      inks_.clear();
      if (inks.size() < damage.views.size())
        for (std::size_t i = inks.size(); i < damage.views.size(); ++i)
          inks.emplace_back(damage.views[i], inkOf(*damage.views[i], width, height, scale));
      // Until the tree first shows something (no texture made yet) an empty tree is not drawn
      // into the image at all: its first showing draws it whole.
      if (textures_[0] || treeShowsSomething(width, height, scale)) {
        redraw(width, height, scale);
      } else {
        box_ = {};
      }
    } else {
      redrawDamaged(damaged, width, height, scale);
    }
    for (const auto& [v, ink] : inks) inks_[v] = ink;
    drawnGeneration_ = treeGeneration();
    drawnScale_ = scale;
    imageW_ = width;
    imageH_ = height;
    imageContext_ = context;
  }
  // Until the tree first shows something no GL is made: no programs, no textures, no uploads.
  if (box_.empty() && (textureW_ == 0 || context != context_)) return;
  if (box_.empty() && !sizeChanged && !(changed && !before.empty())) return;  // nothing shown
  if (!ensureGL(context)) return;

  GLState state;
  state.save(vao_ == 0);
  glActiveTexture(GL_TEXTURE0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (textureW_ != width || textureH_ != height) {
    for (unsigned texture : textures_) {
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image_.data());
    }
    textureW_ = width;
    textureH_ = height;
    for (Behind& b : behind_) b = Behind{false, {}, box_};
  } else if (changed) {
    // Past a few boxes one upload of the rows that hold something costs less.
    constexpr std::size_t kMostBoxes = 16;
    for (Behind& b : behind_) {
      if (partial && !b.whole) b.boxes.insert(b.boxes.end(), damaged.begin(), damaged.end());
      b.whole = b.whole || !partial || b.boxes.size() > kMostBoxes;
    }
    current_ = 1 - current_;
    catchUp(current_, width);
  }
  glBindTexture(GL_TEXTURE_2D, textures_[current_]);
  if (!box_.empty()) {
    if (vao_) gl::extensions().bindVertexArray(vao_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (!verticesUploaded_) {
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                   GL_STATIC_DRAW);
      verticesUploaded_ = true;
    }
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    if (texturedCount_ > 0) {
      glEnable(GL_BLEND);
      glUseProgram(program_);
      glUniform1i(uniformTexture_, 0);
      glDrawArrays(GL_TRIANGLES, 0, texturedCount_);
    }
    if (!solidRuns_.empty()) {
      glUseProgram(solidProgram_);
      for (const SolidRun& run : solidRuns_) {
        std::uint32_t c = run.argb;
        auto channel = [](std::uint32_t v) { return static_cast<float>(v & 0xff) / 255.0f; };
        // Opaque colour replaces what is under it: no blending needed.
        if ((c >> 24) == 0xff)
          glDisable(GL_BLEND);
        else
          glEnable(GL_BLEND);
        glUniform4f(uniformColor_, channel(c >> 16), channel(c >> 8), channel(c), channel(c >> 24));
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
      }
    }
  }
  state.restore();
}

void Compositor::catchUp(int t, int width) {
  Behind& b = behind_[t];
  glBindTexture(GL_TEXTURE_2D, textures_[t]);
  if (b.whole) {
    // Whole rows of what holds something now or held something in this texture (the two match
    // everywhere else: both are clear there).
    const Box& held = b.held;
    int y0 = held.empty() ? box_.y0 : box_.empty() ? held.y0 : std::min(held.y0, box_.y0);
    int y1 = held.empty() ? box_.y1 : box_.empty() ? held.y1 : std::max(held.y1, box_.y1);
    if (y1 > y0)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, width, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                      image_.data() + static_cast<std::size_t>(y0) * width * 4);
  } else {
    // Only the boxes, each packed into rows of its own width (ES 2 has no row length).
    for (const Box& box : b.boxes) {
      int w = box.x1 - box.x0;
      upload_.resize(static_cast<std::size_t>(w) * (box.y1 - box.y0) * 4);
      for (int y = box.y0; y < box.y1; ++y)
        std::memcpy(&upload_[static_cast<std::size_t>(y - box.y0) * w * 4],
                    &image_[(static_cast<std::size_t>(y) * width + box.x0) * 4], static_cast<std::size_t>(w) * 4);
      glTexSubImage2D(GL_TEXTURE_2D, 0, box.x0, box.y0, w, box.y1 - box.y0, GL_RGBA, GL_UNSIGNED_BYTE, upload_.data());
    }
  }
  b = Behind{false, {}, box_};
}

std::vector<std::uint8_t> Compositor::screenshot(int* width, int* height) const {
  if (width) *width = lastW_;
  if (height) *height = lastH_;
  if (!lastW_ || !lastH_) return {};
  // The context knows where the frame shown last is kept (a window drawn into directly keeps it
  // only when asked to).
  if (lastContext_) return lastContext_->readPixels(lastFramebuffer_, 0, 0, lastW_, lastH_);
  return gl::Context::readFramebuffer(lastFramebuffer_, 0, 0, lastW_, lastH_);
}

std::vector<std::uint8_t> Compositor::renderTree(int width, int height, double scale) {
  std::vector<std::uint8_t> argb(static_cast<std::size_t>(width) * height * 4, 0);
  runLayoutPass();
  drawTree(argb.data(), width, height, scale);
  return toRGBA(argb);
}

std::vector<std::uint8_t> Compositor::renderView(const View* view, double scale, int* width, int* height,
                                                 bool opaqueBackground) {
  if (!view) return {};
  const Rect& b = view->bounds();
  int w = std::max(1, static_cast<int>(b.size.width * scale + 0.5));
  int h = std::max(1, static_cast<int>(b.size.height * scale + 0.5));
  if (width) *width = w;
  if (height) *height = h;
  std::vector<std::uint8_t> argb(static_cast<std::size_t>(w) * h * 4, 0);
  runLayoutPass();
  cairo_surface_t* surface = cairo_image_surface_create_for_data(argb.data(), CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_t* cr = cairo_create(surface);
  if (opaqueBackground) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  cairo_scale(cr, scale, scale);
  Canvas canvas(cr);
  // From the view's own origin: undo where drawView would put it in its superview.
  Transform inverse = view->presentationTransform().inverted();
  Rect shown = view->presentationBounds();
  canvas.translate(shown.size.width / 2, shown.size.height / 2);
  canvas.concat(inverse);
  canvas.translate(-view->presentationCenter().x, -view->presentationCenter().y);
  drawView(canvas, *view);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return toRGBA(argb);
}

}  // namespace os::ui
