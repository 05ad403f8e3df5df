// The checks the kit's pixel tests rely on, on frames rendered by the view tree alone (white
// window, scale 2): a bundle image is found through the view that draws it and passes against its
// file where it is drawn, and fails where the frame shows something else there (the view moved
// after the frame, another image, nothing); the reference comparison lets a line of text one
// pixel off through and catches a button moved by a few points or gone.
#include <functional>

#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "os/ui/Compositor.h"
#include "os/ui/ImageView.h"
#include "tests/REZuzIravurev/UI/WidgetTestSupport.h"
#include "tests/support/images/ReferenceShots.h"

namespace {

using os::Ref;
using os::ui::Rect;
using vorta::test::ShownFrame;

class ImageChecks : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    window->setBackgroundColor(os::ui::Color::white(1));
  }
  static ShownFrame render() { return ShownFrame{os::ui::Compositor::renderTree(640, 960, 2), 640, 960, 2}; }
  KYUIGenerator* ui = KYUIGenerator::kyUIGenerator();
};

TEST_F(ImageChecks, AnImageIsFoundThroughItsViewAndPassesOnlyWhereItIsDrawn) {
  // A stretched button background, a glyph on a plain page and a lettered badge.
  Ref<KYTypeButton> button = ui->kyTypeButtonWithFrame(Rect(20, 40, 200, 44), 0, "登录");
  Ref<os::ui::ImageView> back = os::ui::ImageView::make(Rect(20, 120, 24, 24), KYResourceBundle::image("common_back.png"));
  Ref<os::ui::ImageView> badge =
      os::ui::ImageView::make(Rect(80, 120, 40, 40), KYResourceBundle::image("login_thirdparty_qq.png"));
  for (const Ref<os::ui::View>& v : {Ref<os::ui::View>(button), Ref<os::ui::View>(back), Ref<os::ui::View>(badge)})
    window->addSubview(v);
  const ShownFrame frame = render();
  EXPECT_TRUE(vorta::test::showsBundleImage(frame, button.get(), "common_button_redbackground.png", Rect(0, 0, 40, 44)));
  EXPECT_TRUE(vorta::test::showsBundleImage(frame, back.get(), "common_back.png"));
  EXPECT_TRUE(vorta::test::showsBundleImage(frame, badge.get(), "login_thirdparty_qq.png"));
  EXPECT_EQ(vorta::test::findShownImages("login_thirdparty_qq.png").size(), 1u);
  // Asked for a file the view does not draw.
  EXPECT_FALSE(vorta::test::showsBundleImage(frame, badge.get(), "login_thirdparty_sina.png"));
  // The frame from before the views moved by three points.
  for (const Ref<os::ui::View>& v : {Ref<os::ui::View>(button), Ref<os::ui::View>(back), Ref<os::ui::View>(badge)})
    v->setFrame(v->frame().offsetBy(3, 3));
  EXPECT_FALSE(vorta::test::showsBundleImage(frame, button.get(), "common_button_redbackground.png", Rect(0, 0, 40, 44)));
  EXPECT_FALSE(vorta::test::showsBundleImage(frame, back.get(), "common_back.png"));
  EXPECT_FALSE(vorta::test::showsBundleImage(frame, badge.get(), "login_thirdparty_qq.png"));
  // A frame in which the badge is not drawn; a hidden view is not found at all.
  badge->setHidden(true);
  const ShownFrame without = render();
  badge->setHidden(false);
  EXPECT_FALSE(vorta::test::showsBundleImage(without, badge.get(), "login_thirdparty_qq.png"));
  badge->setHidden(true);
  EXPECT_TRUE(vorta::test::findShownImages(badge.get(), "login_thirdparty_qq.png").empty());
}

TEST_F(ImageChecks, TheReferenceComparisonSeesMovedAndMissingButtonsButNotATextPixelOff) {
  Ref<KYTypeButton> button = ui->kyTypeButtonWithFrame(Rect(40, 200, 240, 44), 0, "登录");
  Ref<KYLabel> label = ui->kyLabelWithFrame(Rect(40, 100, 240, 30));
  label->setText("找回临时账号");
  window->addSubview(button);
  window->addSubview(label);
  const ShownFrame reference = render();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool differs;
  };
  const Case cases[] = {
      {"the same", [] {}, false},
      {"the text half a point lower", [&] { label->setFrame(label->frame().offsetBy(0, 0.5)); }, false},
      {"the button four points lower", [&] { button->setFrame(button->frame().offsetBy(0, 4)); }, true},
      {"the button gone", [&] { button->setHidden(true); }, true},
  };
  for (const Case& c : cases) {
    const Rect labelFrame = label->frame(), buttonFrame = button->frame();
    c.change();
    const ShownFrame now = render();
    const vorta::test::ShotDifference d = vorta::test::compareShots(now.rgba, reference.rgba, 640, 960);
    EXPECT_EQ(!d.same(), c.differs) << c.what << ": " << d.differing << " blocks differ";
    label->setFrame(labelFrame);
    button->setFrame(buttonFrame);
    button->setHidden(false);
  }
}

}  // namespace
