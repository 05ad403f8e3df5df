// The four forms at their frames on the phone in portrait and landscape and on the tablet (either
// orientation), the registration form's scroll extent on the phone (no scrolling in portrait, 70
// points in landscape with the button then in view), and a page that lays its form out again when
// the orientation changes.
#include <functional>

#include "REZuzIravurev/Screens/KYRegisterView.h"
#include "REZuzIravurev/Screens/KYRegisterViewControllers.h"
#include "REZuzIravurev/Screens/KYResetPasswordView.h"
#include "REZuzIravurev/Screens/KYTokenViews.h"
#include "os/ui/Application.h"
#include "os/ui/Driver.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"

namespace {

using os::Ref;
using os::ui::Rect;
using screentest::DeviceRow;

// Every TEST_P below runs once for each device row. A test lists its expected frames in three
// columns, and column() picks the one for the current row.
class FormLayout : public screentest::ScreenTest, public ::testing::WithParamInterface<DeviceRow> {
 protected:
  void SetUp() override {
    // The device is chosen before the base set-up, so that set-up already runs as the phone or the
    // tablet. The orientation follows once it is done.
    useDevice(GetParam().pad);
    screentest::ScreenTest::SetUp();
    os::ui::Application::shared().setStatusBarOrientation(GetParam().orientation);
  }
  // The column of a frame table for this row: phone portrait, phone landscape, tablet.
  int column() const {
    // The tablet is decided first, so both of its orientations share the last column and must give
    // the same frames. On the phone, 3 and 4 are the landscape orientations.
    if (GetParam().pad) return 2;
    return GetParam().orientation == 3 || GetParam().orientation == 4 ? 1 : 0;
  }
  struct Row {
    const char* name;
    std::function<Rect()> frame;
    Rect expected[3];
  };
  void check(const std::vector<Row>& rows) {
    // The frames are read here, while the form captured by reference in the caller is still alive.
    // A mismatch does not stop the loop, so one run names every wrong row.
    for (const Row& row : rows) EXPECT_EQ(row.frame(), row.expected[column()]) << row.name;
  }
  static Rect sized(double w, double h) { return Rect(0, 0, w, h); }
  // The top bar: stretched over the form on the phone, as made (650 x 56) on the tablet.
  Row topBar(KYFormView* form) {
    // The form pointer is captured by value because this function has returned by the time the
    // lambda is called. A reference to the parameter would dangle.
    return {"top bar", [form] { return form->topBar()->frame(); },
            {sized(300, 56), sized(446, 56), sized(650, 56)}};
  }
};

TEST_P(FormLayout, TheCodeSendingForm) {
  Ref<KYSendTokenView> form = KYSendTokenView::kySendTokenView();
  // The factory chooses the class by the device: the tablet variant must appear on the tablet and
  // nowhere else.
  EXPECT_EQ(dynamic_cast<KYSendTokenViewIpad*>(form.get()) != nullptr, GetParam().pad);
  // On the phone the button is centred below the field: (300 - 135) / 2 = 82.5 and (446 - 135) / 2
  // = 155.5. On the tablet it stands beside the field, which ends at 20 + 453 = 473, with a gap of
  // 20 before 493.
  check({{"view", [&] { return form->frame(); }, {sized(300, 446), sized(446, 300), sized(650, 550)}},
         {"field", [&] { return form->textField()->frame(); },
          {Rect(10, 70, 280, 50), Rect(10, 70, 426, 50), Rect(20, 70, 453, 50)}},
         {"确定", [&] { return form->submitButton()->frame(); },
          {Rect(82.5, 140, 135, 50), Rect(155.5, 140, 135, 50), Rect(493, 70, 142, 50)}},
         topBar(form.get())});
}

TEST_P(FormLayout, TheCodeInputFormWithItsButtonsPlacedByTheSegmentedRow) {
  Ref<KYInputTokenView> form = KYInputTokenView::kyInputTokenView();
  EXPECT_EQ(dynamic_cast<KYInputTokenViewIpad*>(form.get()) != nullptr, GetParam().pad);
  // The form is laid out before its button area, because the area gets its width from the form and
  // spreads the buttons over that width.
  form->layoutIfNeeded();
  form->submitButtonsArea()->layoutIfNeeded();
  // The button frames are relative to their area, and together with the gap they fill it: 130 + 20
  // + 130 = 280, 205 + 16 + 205 = 426 and 272 + 66 + 272 = 610. The tablet's area is 60 high, so
  // its buttons of 50 sit 5 points down.
  check({{"view", [&] { return form->frame(); }, {sized(300, 446), sized(446, 300), sized(650, 550)}},
         {"tips", [&] { return form->tipsLabel()->frame(); },
          {Rect(10, 70, 280, 25), Rect(10, 70, 426, 25), Rect(20, 70, 610, 25)}},
         {"field", [&] { return form->textField()->frame(); },
          {Rect(10, 106, 280, 50), Rect(10, 106, 426, 50), Rect(20, 106, 610, 50)}},
         {"button area", [&] { return form->submitButtonsArea()->frame(); },
          {Rect(10, 175, 280, 50), Rect(10, 175, 426, 50), Rect(20, 175, 610, 60)}},
         // The row spreads the two buttons over its width: resend first, then submit.
         {"重新发送", [&] { return form->resendButton()->frame(); },
          {Rect(0, 0, 130, 50), Rect(0, 0, 205, 50), Rect(0, 5, 272, 50)}},
         {"确定", [&] { return form->submitButton()->frame(); },
          {Rect(150, 0, 130, 50), Rect(221, 0, 205, 50), Rect(338, 5, 272, 50)}},
         topBar(form.get())});
  // The frames above only mean what the table says if the area really is the buttons' parent.
  EXPECT_EQ(form->resendButton()->superview(), form->submitButtonsArea());
  EXPECT_EQ(form->submitButton()->superview(), form->submitButtonsArea());
}

TEST_P(FormLayout, TheRegistrationFormAndItsScrollExtent) {
  Ref<KYRegisterView> form = KYRegisterView::kyRegisterView();
  EXPECT_EQ(dynamic_cast<KYRegisterViewIpad*>(form.get()) != nullptr, GetParam().pad);
  // The scroll view starts at 70 and reaches the bottom of the form: 70 + 376 = 446, 70 + 230 =
  // 300 and 70 + 480 = 550. Frames from the tips down are relative to its content or to the field
  // area, where the three fields follow each other every 50 points.
  check({{"view", [&] { return form->frame(); }, {sized(300, 446), sized(446, 300), sized(650, 550)}},
         {"scroll view", [&] { return form->scrollView()->frame(); },
          {Rect(0, 70, 300, 376), Rect(0, 70, 446, 230), Rect(0, 70, 650, 480)}},
         {"tips", [&] { return form->tipsLabel()->frame(); },
          {Rect(10, 0, 280, 50), Rect(10, 0, 426, 50), Rect(20, 0, 610, 25)}},
         {"field area", [&] { return form->textFieldArea()->frame(); },
          {Rect(10, 61, 280, 150), Rect(10, 61, 426, 150), Rect(20, 36, 610, 150)}},
         {"nick", [&] { return form->nickTextField()->frame(); },
          {Rect(10, 5, 260, 40), Rect(10, 5, 406, 40), Rect(10, 5, 590, 40)}},
         {"password", [&] { return form->passwordTextField()->frame(); },
          {Rect(10, 55, 260, 40), Rect(10, 55, 406, 40), Rect(10, 55, 590, 40)}},
         {"confirmation", [&] { return form->confirmPasswordTextField()->frame(); },
          {Rect(10, 105, 260, 40), Rect(10, 105, 406, 40), Rect(10, 105, 590, 40)}},
         {"进入游戏平台", [&] { return form->submitButton()->frame(); },
          {Rect(10, 230, 135, 50), Rect(155.5, 230, 135, 50), Rect(189, 207, 272, 50)}},
         topBar(form.get())});
  EXPECT_EQ(form->tipsLabel()->numberOfLines(), 2);
  // The phone's content is 300 high in both orientations. That fits the 376 points visible in
  // portrait but not the 230 in landscape. The tablet sets no extent.
  const os::ui::Size extent[3] = {{300, 300}, {446, 300}, {0, 0}};
  EXPECT_EQ(form->scrollView()->contentSize(), extent[column()]);
  if (GetParam().pad) return;

  // On the phone: pulled up as far as it goes, the content moves by the extent's overhang only.
  window->addSubview(form);
  os::ui::Driver::layout();
  os::ui::ScrollView* scroll = form->scrollView();
  os::ui::Driver::dragScrollView(scroll, os::ui::Point{0, -300});
  // The drag goes further than the content allows, so the offset is read only after the release
  // and a second for settling back.
  os::ui::Driver::releaseScrollView(scroll);
  os::ui::Driver::advance(1);
  // In landscape 300 - 230 = 70 points lie outside the view.
  const double overhang = column() == 1 ? 70 : 0;
  EXPECT_EQ(scroll->contentOffset().y, overhang);
  // The button is then whole in the scroll view's visible part, 20 points above its bottom in
  // landscape.
  const Rect visible = scroll->bounds();
  // A scroll view's bounds move with its offset, so both rectangles are in the content's
  // coordinates. In landscape the visible part runs from 70 to 300 and the button from 230 to 280,
  // which leaves the 20 points.
  const Rect button = form->submitButton()->frame();
  EXPECT_GE(button.minY(), visible.minY());
  EXPECT_LE(button.maxY(), visible.maxY());
  if (column() == 1) {
    EXPECT_EQ(visible.maxY() - button.maxY(), 20);
  }
  form->removeFromSuperview();
}

TEST_P(FormLayout, TheNewPasswordForm) {
  Ref<KYResetPasswordView> form = KYResetPasswordView::kyResetPasswordView();
  EXPECT_EQ(dynamic_cast<KYResetPasswordViewIpad*>(form.get()) != nullptr, GetParam().pad);
  // Each field is 20 points narrower than its area: 280 gives 260, 426 gives 406 and 612 gives
  // 592. The two rows of 50 make up the area's height of 100.
  check({{"view", [&] { return form->frame(); }, {sized(300, 446), sized(446, 300), sized(650, 550)}},
         {"field area", [&] { return form->textFieldArea()->frame(); },
          {Rect(10, 70, 280, 100), Rect(10, 70, 426, 100), Rect(20, 70, 612, 100)}},
         {"new password", [&] { return form->passwordTextField()->frame(); },
          {Rect(10, 5, 260, 40), Rect(10, 5, 406, 40), Rect(10, 5, 592, 40)}},
         {"again", [&] { return form->confirmPasswordTextField()->frame(); },
          {Rect(10, 55, 260, 40), Rect(10, 55, 406, 40), Rect(10, 55, 592, 40)}},
         {"确定", [&] { return form->submitButton()->frame(); },
          {Rect(82.5, 180, 135, 50), Rect(155.5, 180, 135, 50), Rect(189, 207, 272, 50)}},
         topBar(form.get())});
}

// A row added to the device table runs through all the forms, so column() must already have the
// right frames for it.
INSTANTIATE_TEST_SUITE_P(Devices, FormLayout, ::testing::ValuesIn(screentest::kDeviceRows), screentest::rowName);

// Not parameterised, because the orientation changes in the middle of the test and not from one
// row to the next.
class FormTurn : public screentest::ScreenTest {};

TEST_F(FormTurn, APhonePageLaysItsFormOutAgainWhenTheOrientationChanges) {
  Ref<KYRegisterViewController> page = os::make<KYRegisterViewController>("13900139000");
  Ref<KYSDKRootViewController> container = showContainer(page);
  KYRegisterView* form = page->registerView();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->frame(), Rect(0, 0, 300, 446));
  // The new orientation is set before the page is told of the change, since the form is laid out
  // for the orientation in force at that moment.
  os::ui::Application::shared().setStatusBarOrientation(3);
  page->deviceOrientationDidChange();
  EXPECT_EQ(form->frame(), Rect(0, 0, 446, 300));
  // The form's inner views have to follow, not just its own frame: 446 less 10 on each side for
  // the area and again for the field gives 406.
  EXPECT_EQ(form->nickTextField()->frame(), Rect(10, 5, 406, 40));
  EXPECT_EQ(form->topBar()->frame(), Rect(0, 0, 446, 56));
  EXPECT_EQ(form->scrollView()->contentSize(), (os::ui::Size{446, 300}));
  os::ui::Application::shared().setStatusBarOrientation(1);
  page->deviceOrientationDidChange();
  // Landscape puts this button at 155.5, so finding it at 10 shows that turning back restores the
  // portrait layout.
  EXPECT_EQ(form->submitButton()->frame(), Rect(10, 230, 135, 50));
}

}  // namespace
