// The tree drawn with cairo: backgrounds, alpha, hiding, rounded clipping, borders, transforms,
// and text that stays inside its measured box, CJK included.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <numbers>
#include <string>
#include <vector>

#include "os/ui/Canvas.h"
#include "os/ui/Compositor.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"
#include "tests/support/HeadlessGL.h"

namespace {

using os::Ref;
using os::ui::Color;
using os::ui::Rect;
using os::ui::View;

class Drawing : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    window = os::ui::Window::make();
    window->makeKeyAndVisible();
  }
  // The overlay composited over a clear frame is the tree's own premultiplied image, as a whole
  // drawing of the tree makes it.
  void expectOverlayIsTheTree(vorta::test::HeadlessGL& gl, const char* step) {
    gl.bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    os::ui::Compositor::shared().compositeOver(vorta::test::HeadlessGL::context(), gl.framebuffer().name(), 640, 960, 2);
    std::vector<std::uint8_t> shown = gl.read(), whole = os::ui::Compositor::renderTree(640, 960, 2);
    long wrong = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) wrong += std::abs(shown[i] - whole[i]) > 1;
    EXPECT_EQ(wrong, 0) << step;
  }
  // The screen at scale 2: 640 x 960 pixels.
  void render() { pixels = os::ui::Compositor::renderTree(640, 960, 2); }
  std::array<int, 4> at(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 640 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels with any ink in the box [x0, x1) x [y0, y1).
  int ink(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y)[3] != 0;
    return n;
  }
  Ref<os::ui::Window> window;
  std::vector<std::uint8_t> pixels;
};

TEST_F(Drawing, ViewsShowTheirBackgroundsAlphaCornersBordersAndTransforms) {
  Ref<View> plain = View::make(Rect(0, 0, 50, 50));
  plain->setBackgroundColor(Color::rgba(0, 0, 1));
  Ref<View> faded = View::make(Rect(60, 0, 50, 50));
  faded->setBackgroundColor(Color::rgba(1, 1, 1));
  faded->setAlpha(0.5);
  Ref<View> hidden = View::make(Rect(120, 0, 50, 50));
  hidden->setBackgroundColor(Color::rgba(1, 0, 0));
  hidden->setHidden(true);
  // Rounded and clipping: its corner and the part of its child beyond it are not drawn.
  Ref<View> rounded = View::make(Rect(0, 100, 100, 100));
  rounded->setBackgroundColor(Color::rgba(0, 1, 0));
  rounded->layer()->setCornerRadius(20);
  rounded->setClipsToBounds(true);
  Ref<View> overhang = View::make(Rect(80, 80, 50, 50));
  overhang->setBackgroundColor(Color::rgba(1, 0, 0));
  rounded->addSubview(overhang);
  Ref<View> bordered = View::make(Rect(200, 100, 40, 40));
  bordered->layer()->setBorderWidth(2);
  bordered->layer()->setBorderColor(Color::rgba(1, 1, 0));
  // A quarter turn makes a 40 x 10 bar stand upright about its centre (220, 250).
  Ref<View> bar = View::make(Rect(200, 245, 40, 10));
  bar->setBackgroundColor(Color::rgba(1, 0, 1));
  bar->setTransform(os::ui::Transform::rotation(std::numbers::pi / 2));
  for (const auto& v : {plain, faded, hidden, rounded, bordered, bar}) window->addSubview(v);
  render();
  EXPECT_EQ(at(10, 10), (std::array<int, 4>{0, 0, 255, 255}));
  for (int c : at(130, 10)) EXPECT_NEAR(c, 128, 1);  // premultiplied half white
  EXPECT_EQ(ink(240, 0, 340, 100), 0);
  EXPECT_EQ(at(100, 300), (std::array<int, 4>{0, 255, 0, 255}));
  EXPECT_EQ(at(1, 201), (std::array<int, 4>{0, 0, 0, 0}));    // outside the rounded corner
  EXPECT_EQ(at(170, 370), (std::array<int, 4>{255, 0, 0, 255}));  // the child inside
  EXPECT_EQ(at(190, 399), (std::array<int, 4>{0, 0, 0, 0}));  // no further than the corner...
  EXPECT_EQ(at(201, 300), (std::array<int, 4>{0, 0, 0, 0}));  // ...nor beyond the edge
  EXPECT_EQ(at(401, 201), (std::array<int, 4>{255, 255, 0, 255}));  // the border
  EXPECT_EQ(at(440, 240), (std::array<int, 4>{0, 0, 0, 0}));        // no fill inside it
  EXPECT_EQ(at(440, 461), (std::array<int, 4>{255, 0, 255, 255}));  // the bar, upright
  EXPECT_EQ(at(420, 500), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(Drawing, AFlattenedViewShowsNothingAndWhatIsDrawnAfterItStillShows) {
  Ref<View> flat = View::make(Rect(0, 0, 50, 50));
  flat->setBackgroundColor(Color::rgba(1, 0, 0));
  flat->setTransform(os::ui::Transform::scale(0, 1));
  Ref<View> after = View::make(Rect(100, 0, 50, 50));
  after->setBackgroundColor(Color::rgba(0, 0, 1));
  window->addSubview(flat);
  window->addSubview(after);
  render();
  EXPECT_EQ(ink(0, 0, 100, 100), 0);
  EXPECT_EQ(at(250, 50), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST_F(Drawing, ALabelsInkStaysInsideItsMeasuredBoxCJKIncluded) {
  for (const char* text : {"Sorvane", "一二三四五六七八", "登录 Login"}) {
    SCOPED_TRACE(text);
    Ref<os::ui::Label> label = os::ui::Label::make(Rect(20, 40, 280, 60), text);
    label->setFont(os::ui::Font::system(16));
    label->setTextColor(Color::rgba(1, 1, 1));
    window->addSubview(label);
    os::ui::Size measured = os::ui::measureText(text, label->font());
    EXPECT_GT(measured.width, 30);
    EXPECT_LT(measured.width, 280);
    Rect box = label->textRect(label->bounds());
    EXPECT_EQ(box.size.height, measured.height);
    render();
    // The measured box in pixels, in window points from the label's origin.
    int x0 = static_cast<int>(2 * (20 + box.origin.x)), y0 = static_cast<int>(2 * (40 + box.origin.y));
    int x1 = x0 + static_cast<int>(2 * measured.width), y1 = y0 + static_cast<int>(2 * measured.height);
    int inside = ink(x0, y0, x1, y1);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(ink(0, 0, 640, 960), inside);
    label->removeFromSuperview();
  }
  // CJK glyphs are as wide as the font is high: eight in 16 points are about 128 points.
  EXPECT_NEAR(os::ui::measureText("一二三四五六七八", os::ui::Font::system(16)).width, 128, 3);
}

// A long wrapped text is shaped in short runs: its characters sit where they sit in a text
// short enough to be shaped whole (one unbroken run, words, letters with marks, emoji with a
// skin tone, flags, CJK).
TEST_F(Drawing, ALongWrappedTextPlacesItsCharactersAsAShortOneDoes) {
  os::ui::Font font = os::ui::Font::system(14);
  for (const char* piece : {"c", "word ", "e\u0301", "\U0001F44D\U0001F3FD", "\U0001F1E8\U0001F1F3", "\u4E00\u4E8C"}) {
    SCOPED_TRACE(piece);
    const std::string unit = piece;
    std::string whole, shortOne;
    while (whole.size() < 6000) whole += unit;
    while (shortOne.size() + unit.size() <= 1000) shortOne += unit;
    for (std::size_t at = unit.size(); at < shortOne.size(); at += 37 * unit.size()) {
      Rect inWhole = os::ui::caretRectInText(whole, at, font, 150, os::ui::TextAlignment::Left);
      Rect inShort = os::ui::caretRectInText(shortOne, at, font, 150, os::ui::TextAlignment::Left);
      ASSERT_EQ(inWhole, inShort) << at;
    }
    EXPECT_GT(os::ui::measureText(whole, font, 150).height, 5 * os::ui::measureText(shortOne, font, 150).height);
  }
}

// Labels changed one after another are drawn again only where they drew and draw now, and the
// overlay then shows exactly what a whole drawing of the tree shows: text that runs out of its
// label, a shadow, a clipping translucent panel, a veil over the label, a label in a faded
// view, a hidden one; a change of anything else (a move) draws the whole tree again.
TEST_F(Drawing, ChangedLabelsAreDrawnAgainInTheirBoxesAndTheOverlayMatchesAWholeDrawing) {
  ASSERT_NE(vorta::test::HeadlessGL::context(), nullptr);
  vorta::test::HeadlessGL gl(640, 960);
  ASSERT_TRUE(gl.ok());
  os::ui::Compositor& compositor = os::ui::Compositor::shared();
  auto matches = [&](const char* step) { expectOverlayIsTheTree(gl, step); };
  Ref<View> panel = View::make(Rect(20, 100, 200, 120));
  panel->setBackgroundColor(Color::rgba(1, 1, 1, 0.9));
  panel->layer()->setCornerRadius(8);
  panel->setClipsToBounds(true);
  Ref<os::ui::Label> title = os::ui::Label::make(Rect(10, 10, 120, 30), "Sign in");
  title->setShadowColor(Color::rgba(0, 0, 0, 0.5));
  title->setShadowOffset(os::ui::Size{2, 3});
  title->setNumberOfLines(1);
  panel->addSubview(title);
  Ref<View> veil = View::make(Rect(60, 20, 40, 60));
  veil->setBackgroundColor(Color::rgba(0, 0, 1, 0.4));
  panel->addSubview(veil);
  Ref<View> faded = View::make(Rect(20, 300, 280, 60));
  faded->setAlpha(0.5);
  Ref<os::ui::Label> score = os::ui::Label::make(Rect(0, 0, 100, 60), "0");
  score->setTextColor(Color::rgba(1, 0, 0));
  faded->addSubview(score);
  Ref<os::ui::Label> hidden = os::ui::Label::make(Rect(20, 400, 100, 30), "hidden");
  hidden->setHidden(true);
  for (const Ref<View>& v : std::vector<Ref<View>>{panel, faded, hidden}) window->addSubview(v);
  matches("first drawing");

  long partial = compositor.partialRedraws(), redraws = compositor.redraws();
  const char* texts[] = {"Sign in again", "a text far longer than its label that runs out of it", "短", "",
                         "登录 Sign in", "W"};
  for (const char* text : texts) {
    title->setText(text);
    matches(text);
  }
  // Each in boxes: where the label drew was learnt when it was first drawn (its set-up changed it).
  EXPECT_EQ(compositor.redraws() - redraws, 6);
  EXPECT_EQ(compositor.partialRedraws() - partial, 6);

  // Two labels at once, one in a faded view, and a hidden one: all in the same frame.
  score->setText("12345678901234567890");
  title->setTextColor(Color::rgba(0, 0.5, 0));
  hidden->setText("still hidden");
  matches("three labels");
  score->setText("1");
  matches("the score again");
  EXPECT_EQ(compositor.partialRedraws() - partial, 8);

  // A move is drawn whole, and where the labels drew is forgotten: the next change of one is drawn
  // whole again (and learnt), the one after it in boxes.
  panel->setCenter(os::ui::Point{200, 200});
  matches("moved");
  title->setText("moved");
  matches("a label after the move");
  EXPECT_EQ(compositor.partialRedraws() - partial, 8);
  title->setText("and changed again");
  matches("a label after the move, again");
  EXPECT_EQ(compositor.partialRedraws() - partial, 9);
  // Unchanged: not drawn again.
  long settled = compositor.redraws();
  matches("unchanged");
  EXPECT_EQ(compositor.redraws(), settled);
}

// The overlay's image is uploaded into two textures by turns, each brought up to the image with
// what it missed since its last turn: many labels changed in one frame, a panel hidden (nothing
// shown), changed while hidden and shown again, then changes frame after frame, each time the
// overlay shows what a whole drawing shows.
TEST_F(Drawing, TheOverlayStaysTheTreesImageWhateverChangedWhileTheOtherTextureWasShown) {
  ASSERT_NE(vorta::test::HeadlessGL::context(), nullptr);
  vorta::test::HeadlessGL gl(640, 960);
  ASSERT_TRUE(gl.ok());
  os::ui::Compositor& compositor = os::ui::Compositor::shared();
  Ref<View> panel = View::make(Rect(20, 80, 280, 300));
  panel->setBackgroundColor(Color::rgba(1, 1, 1, 0.9));
  panel->layer()->setCornerRadius(8);
  panel->layer()->setBorderWidth(1);
  panel->layer()->setBorderColor(Color::rgba(0.5, 0.5, 0.5));
  std::vector<Ref<os::ui::Label>> labels;
  for (int i = 0; i < 12; ++i) {
    labels.push_back(os::ui::Label::make(Rect(10 + (i % 2) * 130, 10 + (i / 2) * 45, 120, 30), "label"));
    panel->addSubview(labels.back());
  }
  window->addSubview(panel);
  expectOverlayIsTheTree(gl, "first drawing");

  long partial = compositor.partialRedraws();
  for (const char* round : {"one", "two", "three"}) {
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->setText(std::string(round) + " " + std::to_string(i));
    expectOverlayIsTheTree(gl, round);
  }
  EXPECT_EQ(compositor.partialRedraws() - partial, 3);  // each in boxes, two dozen of them

  panel->setHidden(true);
  expectOverlayIsTheTree(gl, "hidden");
  labels[3]->setText("changed while hidden");
  expectOverlayIsTheTree(gl, "changed while hidden");
  panel->setHidden(false);
  expectOverlayIsTheTree(gl, "shown again");
  for (const char* text : {"a", "bb", "ccc", "dddd"}) {
    labels[0]->setText(text);
    expectOverlayIsTheTree(gl, text);
  }
  expectOverlayIsTheTree(gl, "unchanged");
}

// GL objects the context holds among the first names: programs and textures.
std::vector<unsigned> glObjects() {
  std::vector<unsigned> names;
  for (unsigned n = 1; n < 256; ++n) {
    if (glIsProgram(n)) names.push_back(n);
    if (glIsTexture(n)) names.push_back(1000 + n);
  }
  return names;
}

TEST_F(Drawing, ATreeThatHasShownNothingYetMakesNoGLAndTheFirstViewShownAppears) {
  os::gl::Context* context = vorta::test::HeadlessGL::context();
  ASSERT_NE(context, nullptr);
  vorta::test::HeadlessGL gl(640, 960);
  ASSERT_TRUE(gl.ok());
  os::ui::Compositor& compositor = os::ui::Compositor::shared();
  compositor.forget(context);  // as a new context finds it
  const std::vector<unsigned> before = glObjects();
  for (int frame = 0; frame < 3; ++frame) {
    gl.bind();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    compositor.compositeOver(context, gl.framebuffer().name(), 640, 960, 2);
  }
  EXPECT_EQ(glObjects(), before);
  EXPECT_TRUE(vorta::test::pixelNear(gl, 320, 480, {0, 0, 255, 255}));
  // A frame that shows nothing does not draw the tree again.
  long redraws = compositor.redraws();
  compositor.compositeOver(context, gl.framebuffer().name(), 640, 960, 2);
  EXPECT_EQ(compositor.redraws(), redraws);

  Ref<View> panel = View::make(Rect(20, 100, 200, 120));
  panel->setBackgroundColor(Color::rgba(1, 0, 0));
  window->addSubview(panel);
  expectOverlayIsTheTree(gl, "first view shown");
  EXPECT_NE(glObjects(), before);
  panel->removeFromSuperview();
  expectOverlayIsTheTree(gl, "nothing shown again");
}

TEST_F(Drawing, AViewRendersFromItsOwnOriginIntoAnImage) {
  Ref<View> panel = View::make(Rect(100, 200, 20, 10));
  panel->setBackgroundColor(Color::rgba(0, 0, 1));
  Ref<View> dot = View::make(Rect(15, 5, 5, 5));
  dot->setBackgroundColor(Color::rgba(1, 0, 0));
  panel->addSubview(dot);
  window->addSubview(panel);
  int w = 0, h = 0;
  std::vector<std::uint8_t> image = os::ui::Compositor::renderView(panel.get(), 1, &w, &h);
  ASSERT_EQ(w, 20);
  ASSERT_EQ(h, 10);
  auto px = [&](int x, int y) {
    const std::uint8_t* p = &image[(static_cast<std::size_t>(y) * w + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(px(0, 0), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(px(17, 7), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(px(14, 4), (std::array<int, 4>{0, 0, 255, 255}));
}

}  // namespace
