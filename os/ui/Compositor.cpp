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

// Draws `view` in its superview's coordinates, with the values shown now (animations included).
void drawView(Canvas& canvas, const View& view) {
  double alpha = view.presentationAlpha();
  if (view.isHidden() || alpha <= 0) return;
  // A transform that flattens the view (a scale through zero, a half turn animated through its
  // matrix) shows nothing of it; handed to cairo it would also break the rest of the redraw.
  const Transform transform = view.presentationTransform();
  const double determinant = transform.a * transform.d - transform.b * transform.c;
  if (determinant == 0 || !std::isfinite(determinant)) return;
  cairo_t* cr = canvas.cairo();
  canvas.save();
  // Into the view's own coordinates: centre, transform, then the bounds' middle and origin.
  const Rect b = view.presentationBounds();
  const Point center = view.presentationCenter();
  canvas.translate(center.x, center.y);
  canvas.concat(transform);
  canvas.translate(-b.size.width / 2 - b.origin.x, -b.size.height / 2 - b.origin.y);
  bool group = alpha < 1;
  if (group) cairo_push_group(cr);

  const Layer& layer = *view.layer();
  bool glView = view.isKind(ViewKind::GLView);
  if (!glView) {
    drawLayerShadow(canvas, view, b);
    if (auto background = view.presentationBackgroundColor()) canvas.fillRect(b, *background, layer.cornerRadius());
  }
  canvas.save();
  if (view.clipsToBounds() || layer.masksToBounds()) canvas.clipToRect(b, layer.cornerRadius());
  if (!glView) {
    drawSublayers(canvas, layer);
    canvas.save();
    const_cast<View&>(view).drawRect(canvas, b);
    canvas.restore();
  }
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

// Draws into `pixels` (cairo ARGB32 of width x height, cleared by the caller).
void drawTree(std::uint8_t* pixels, int width, int height, double scale) {
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cr = cairo_create(surface);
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
  if (!context || context != context_) return;
  if (context->isCurrent()) {
    if (program_) glDeleteProgram(program_);
    if (solidProgram_) glDeleteProgram(solidProgram_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_ && gl::extensions().deleteVertexArrays) gl::extensions().deleteVertexArrays(1, &vao_);
  }
  context_ = nullptr;
  program_ = solidProgram_ = texture_ = buffer_ = vao_ = 0;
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
  GLuint names[1];
  glGenTextures(1, names);
  texture_ = names[0];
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
  // The box of pixels that hold something.
  int x0 = width, y0 = height, x1 = 0, y1 = 0;
  const auto* px = reinterpret_cast<const std::uint32_t*>(image_.data());
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = px + static_cast<std::size_t>(y) * width;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      if (row[x] >> 24) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  if (x1 <= x0) x0 = y0 = x1 = y1 = 0;
  boxX0_ = x0;
  boxY0_ = y0;
  boxX1_ = x1;
  boxY1_ = y1;
  classifyTiles(width, height);
}

void Compositor::classifyTiles(int width, int height) {
  vertices_.clear();
  solidRuns_.clear();
  texturedCount_ = 0;
  verticesUploaded_ = false;
  if (boxX1_ <= boxX0_) return;
  const auto* px = reinterpret_cast<const std::uint32_t*>(image_.data());
  // A tile's class: 0 empty, 1 one colour (`colour`), 2 mixed.
  auto classify = [&](int x0, int y0, int x1, int y1, std::uint32_t* colour) {
    std::uint32_t first = px[static_cast<std::size_t>(y0) * width + x0];
    for (int y = y0; y < y1; ++y) {
      const std::uint32_t* row = px + static_cast<std::size_t>(y) * width;
      for (int x = x0; x < x1; ++x)
        if (row[x] != first) return 2;
    }
    *colour = first;
    return first >> 24 ? 1 : 0;
  };
  struct Quad {
    int x0, y0, x1, y1;
  };
  std::vector<Quad> textured;
  std::vector<std::pair<std::uint32_t, Quad>> solid;
  // Rows of tiles (aligned to the image's tile grid, so that the rasteriser's own blocks are
  // covered whole) become runs of one class and colour; a run the same as one of the row above
  // grows that quad downwards: a panel's fill becomes a few large quads.
  struct Open {
    int kind;
    std::uint32_t colour;
    Quad quad;
  };
  std::vector<Open> above, current;
  auto close = [&](const Open& o) {
    if (o.kind == 2) textured.push_back(o.quad);
    if (o.kind == 1) solid.emplace_back(o.colour, o.quad);
  };
  for (int ty = boxY0_ / kTile * kTile; ty < boxY1_; ty += kTile) {
    int y0 = std::max(ty, boxY0_), y1 = std::min(ty + kTile, boxY1_);
    current.clear();
    for (int tx = boxX0_ / kTile * kTile; tx < boxX1_; tx += kTile) {
      int x0 = std::max(tx, boxX0_), x1 = std::min(tx + kTile, boxX1_);
      std::uint32_t colour = 0;
      int kind = classify(x0, y0, x1, y1, &colour);
      if (!current.empty() && current.back().kind == kind && (kind != 1 || current.back().colour == colour))
        current.back().quad.x1 = x1;
      else
        current.push_back(Open{kind, colour, Quad{x0, y0, x1, y1}});
    }
    for (Open& o : current) {
      auto same = std::find_if(above.begin(), above.end(), [&](const Open& a) {
        return a.kind == o.kind && a.colour == o.colour && a.quad.x0 == o.quad.x0 && a.quad.x1 == o.quad.x1;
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
  // The quads in clip space (row 0 of the image is the top of the screen) and in the texture.
  auto emit = [&](const Quad& q) {
    float x0 = 2.0f * static_cast<float>(q.x0) / static_cast<float>(width) - 1.0f;
    float x1 = 2.0f * static_cast<float>(q.x1) / static_cast<float>(width) - 1.0f;
    float y0 = 1.0f - 2.0f * static_cast<float>(q.y0) / static_cast<float>(height);
    float y1 = 1.0f - 2.0f * static_cast<float>(q.y1) / static_cast<float>(height);
    float u0 = static_cast<float>(q.x0) / static_cast<float>(width), u1 = static_cast<float>(q.x1) / static_cast<float>(width);
    float v0 = static_cast<float>(q.y0) / static_cast<float>(height), v1 = static_cast<float>(q.y1) / static_cast<float>(height);
    const float six[] = {x0, y0, u0, v0, x0, y1, u0, v1, x1, y0, u1, v0, x1, y0, u1, v0, x0, y1, u0, v1, x1, y1, u1, v1};
    vertices_.insert(vertices_.end(), std::begin(six), std::end(six));
  };
  for (const Quad& q : textured) emit(q);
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

void Compositor::compositeOver(gl::Context* context, unsigned framebuffer, int width, int height, double scale) {
  if (width <= 0 || height <= 0) return;
  lastFramebuffer_ = framebuffer;
  lastW_ = width;
  lastH_ = height;
  runLayoutPass();
  bool sizeChanged = width != textureW_ || height != textureH_ || scale != drawnScale_;
  // Running animations change what is drawn every frame.
  bool moving = animation::running() || Layer::anyMoving();
  bool changed = sizeChanged || moving || treeGeneration() != drawnGeneration_ || context != context_;
  if (changed) {
    redraw(width, height, scale);
    drawnGeneration_ = treeGeneration();
    drawnScale_ = scale;
  }
  if (boxX1_ <= boxX0_ && !sizeChanged && textureW_ != 0) return;  // nothing shown
  if (!ensureGL(context)) return;

  GLState state;
  state.save(vao_ == 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (changed || textureW_ != width || textureH_ != height) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (textureW_ != width || textureH_ != height) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image_.data());
      textureW_ = width;
      textureH_ = height;
    } else if (boxY1_ > boxY0_) {
      // Whole rows of the box (ES 2 has no row length for a narrower upload).
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, boxY0_, width, boxY1_ - boxY0_, GL_RGBA, GL_UNSIGNED_BYTE,
                      image_.data() + static_cast<std::size_t>(boxY0_) * width * 4);
    }
  }
  if (boxX1_ > boxX0_) {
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

std::vector<std::uint8_t> Compositor::screenshot(int* width, int* height) const {
  if (width) *width = lastW_;
  if (height) *height = lastH_;
  if (!lastW_ || !lastH_) return {};
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, lastFramebuffer_);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(lastW_) * lastH_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, lastW_, lastH_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // GL's rows run bottom up.
  std::size_t stride = static_cast<std::size_t>(lastW_) * 4;
  for (int y = 0; y < lastH_ / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * stride),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                     pixels.begin() + static_cast<std::ptrdiff_t>((lastH_ - 1 - y) * stride));
  return pixels;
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
