#pragma once
// Draws the view tree over the game's GL frame before it is shown: every visible window, by level
// and then creation order, with every view but the GL view itself (the game's frame is under it),
// drawn with cairo into an image at points x scale, uploaded into a texture and blended over the
// frame buffer. The image is drawn and uploaded again only when the tree changed since, and only
// where it changed when all that changed is the drawing of a few views (a label's text): their
// old and new ink is cleared, drawn again through a clip with whatever lies under and over it,
// and uploaded. A frame with an unchanged tree only blends the tiles of the image that hold
// something, and a tree that shows nothing costs nothing. A tile of one colour (a panel's fill) is blended as that colour,
// without reading the texture, and drawn without blending when it is opaque: sampling the texture
// is most of the cost of a frame's composite on a software rasteriser. Main thread only; GL calls
// need the frame's context current.
#include <cstdint>
#include <unordered_map>
#include <utility>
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

  // How often the tree was drawn again (an unchanged tree is not), and how many of those drew
  // only the damaged parts.
  long redraws() const { return redraws_; }
  long partialRedraws() const { return partialRedraws_; }
  // The last frame buffer the tree was composited over, read back (RGBA, top row first): the
  // screen as the player sees it. Empty before the first frame.
  std::vector<std::uint8_t> screenshot(int* width = nullptr, int* height = nullptr) const;

  // Pixels [x0, x1) x [y0, y1) of the overlay's image.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };

 private:
  Compositor() = default;
  struct GLState;
  bool ensureGL(gl::Context* context);
  void redraw(int width, int height, double scale);
  void redrawDamaged(const std::vector<Box>& boxes, int width, int height, double scale);
  void classifyTile(int tx, int ty, int width, int height);
  void buildQuads(int width, int height);
  // The boxes to draw again for the changed views (where they drew, where they draw now) and
  // their new ink; false when a whole redraw is due (an earlier ink not known, too much damage).
  bool damagedBoxes(const std::vector<const View*>& views, int width, int height, double scale,
                    std::vector<std::pair<const View*, Box>>* inks, std::vector<Box>* boxes) const;

  // Brings texture `t` up to the image, uploading only what it lacks.
  void catchUp(int t, int width);

  gl::Context* context_ = nullptr;
  unsigned program_ = 0, solidProgram_ = 0, buffer_ = 0, vao_ = 0;
  // Two textures take turns when the image changes: the frame still being rasterised keeps
  // sampling the one it was given, and the upload goes into the other, which no frame in flight
  // uses (an upload into a texture in use waits for that frame to finish).
  unsigned textures_[2] = {0, 0};
  int current_ = 0;
  // What each texture lacks of the image: the boxes drawn again since it was last brought up,
  // or everything (`whole`); and the part of it that held something then.
  struct Behind {
    bool whole = true;
    std::vector<Box> boxes;
    Box held;
  };
  Behind behind_[2];
  int uniformTexture_ = -1, uniformColor_ = -1;
  int textureW_ = 0, textureH_ = 0;
  // The size and context the image was last drawn for (the textures may not exist yet).
  int imageW_ = 0, imageH_ = 0;
  gl::Context* imageContext_ = nullptr;
  std::uint64_t drawnGeneration_ = 0;
  double drawnScale_ = 0;
  // The part of the image that holds something, in pixels (empty when nothing is shown).
  Box box_;
  std::vector<std::uint8_t> image_;  // cairo's ARGB32, premultiplied; the texture holds the same
  std::vector<std::uint8_t> upload_;
  // Tiles of the image: empty (0), one colour (1) or mixed (2), with the box of their pixels that
  // hold something. A mixed tile with a band of one colour along a side of that box (a panel's
  // fill beside its border, the rows above and below a line of text) keeps the band apart, to be
  // blended as its colour: then `ink` is the rest.
  struct Tile {
    std::uint8_t kind = 0;
    std::uint32_t colour = 0;
    Box ink;
    std::uint32_t bandColour = 0;
    Box band;
  };
  std::vector<Tile> tiles_;
  // Keeps the widest band of one colour along a side of a mixed tile apart from the rest.
  void splitBand(Tile& tile, int width) const;
  int tilesX_ = 0, tilesY_ = 0;
  // Where the views whose drawing changed drew last; forgotten at every whole redraw.
  std::unordered_map<const View*, Box> inks_;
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
  long redraws_ = 0, partialRedraws_ = 0;
  unsigned lastFramebuffer_ = 0;
  gl::Context* lastContext_ = nullptr;  // whose frame buffer that is, which reads it back
  int lastW_ = 0, lastH_ = 0;
};

}  // namespace os::ui
