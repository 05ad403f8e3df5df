#pragma once
// Draws the view tree over the game's GL frame before it is shown: every visible window, by level
// and then creation order, with every view but the GL view itself (the game's frame is under it),
// drawn with cairo into an image at points x scale, uploaded into a texture and blended over the
// frame buffer. The image is drawn and uploaded again only when the tree changed since; a frame
// with an unchanged tree only blends the tiles of the image that hold something, and a tree that
// shows nothing costs nothing. A tile of one colour (a panel's fill) is blended as that colour,
// without reading the texture, and drawn without blending when it is opaque: sampling the texture
// is most of the cost of a frame's composite on a software rasteriser. Main thread only; GL calls
// need the frame's context current.
#include <cstdint>
#include <vector>

namespace os::gl {
class Context;
}

namespace os::ui {

class View;

class Compositor {
 public:
  static Compositor& shared();

  // Lays the tree out, redraws it when it changed, and blends it over `framebuffer` (`width` x
  // `height` pixels, `scale` pixels a point) of `context`. GL state is left as it was found.
  void compositeOver(gl::Context* context, unsigned framebuffer, int width, int height, double scale);
  // The context is going: its GL names are deleted when it is current, else dropped.
  void forget(gl::Context* context);

  // The tree drawn into premultiplied RGBA pixels, top row first, without GL.
  static std::vector<std::uint8_t> renderTree(int width, int height, double scale);
  // One view and its subviews drawn from the view's own origin (its bounds' top left) at `scale`,
  // over `opaqueBackground` (white, or transparent when false).
  static std::vector<std::uint8_t> renderView(const View* view, double scale, int* width = nullptr,
                                               int* height = nullptr, bool opaqueBackground = true);

  // How often the tree was drawn again (an unchanged tree is not).
  long redraws() const { return redraws_; }
  // The last frame buffer the tree was composited over, read back (RGBA, top row first): the
  // screen as the player sees it. Empty before the first frame.
  std::vector<std::uint8_t> screenshot(int* width = nullptr, int* height = nullptr) const;

 private:
  Compositor() = default;
  struct GLState;
  bool ensureGL(gl::Context* context);
  void redraw(int width, int height, double scale);
  void classifyTiles(int width, int height);

  gl::Context* context_ = nullptr;
  unsigned program_ = 0, solidProgram_ = 0, texture_ = 0, buffer_ = 0, vao_ = 0;
  int uniformTexture_ = -1, uniformColor_ = -1;
  int textureW_ = 0, textureH_ = 0;
  std::uint64_t drawnGeneration_ = 0;
  double drawnScale_ = 0;
  // The part of the image that holds something, in pixels (empty when nothing is shown).
  int boxX0_ = 0, boxY0_ = 0, boxX1_ = 0, boxY1_ = 0;
  std::vector<std::uint8_t> image_;  // cairo's ARGB32, premultiplied
  // The quads to blend, two triangles each of (x, y, u, v) in clip space and texture space: first
  // those of mixed tiles (textured), then those of one-colour tiles by colour.
  struct SolidRun {
    std::uint32_t argb;
    int first, count;
  };
  std::vector<float> vertices_;
  int texturedCount_ = 0;
  std::vector<SolidRun> solidRuns_;
  bool verticesUploaded_ = false;
  long redraws_ = 0;
  unsigned lastFramebuffer_ = 0;
  int lastW_ = 0, lastH_ = 0;
};

}  // namespace os::ui
