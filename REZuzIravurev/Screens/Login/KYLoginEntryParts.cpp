/*
 * Builds, places and hit-tests the views that two entry screens have in common. build must run
 * before layout, which uses the created parts without checking them, while hitTest copes with a
 * missing close button. Most views start with an empty frame and get their real one from layout.
 * The close button gets its size in build, and layout relies on it.
 */
#include "REZuzIravurev/Screens/Login/KYLoginEntryParts.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"

using os::Ref;
using os::ui::Rect;

void KYLoginEntryParts::build(os::ui::View* view, const std::vector<RowButton>& buttons, bool clearCaption,
                              std::function<void()> dismiss) {
  KYUIGenerator* generator = KYUIGenerator::kyUIGenerator();
  leftDash = os::ui::ImageView::make(KYResourceBundle::image("login_other_account_login_seperator.png"));
  rightDash = os::ui::ImageView::make(KYResourceBundle::image("login_other_account_login_seperator.png"));
  caption = generator->kyLabelWithFrame(Rect());
  caption->setText("登录其他账号");
  caption->setTextAlignment(os::ui::TextAlignment::Center);
  caption->setTextColor(os::ui::Color::rgba(128 / 255.0, 128 / 255.0, 128 / 255.0));
  caption->setFont(os::ui::Font::system(12));
  if (clearCaption) caption->setBackgroundColor(os::ui::Color::clear());
  view->addSubview(leftDash);
  view->addSubview(caption);
  view->addSubview(rightDash);

  std::vector<Ref<os::ui::View>> views;
  for (const RowButton& b : buttons) {
    Ref<KYVerticalAlignmentButton> button = os::make<KYVerticalAlignmentButton>(Rect(0, 0, b.width, b.height));
    button->setImage(KYResourceBundle::image(b.image), os::ui::kControlStateNormal);
    button->setTitle(std::string(b.title), os::ui::kControlStateNormal);
    // A copy of the action, because the button list is only borrowed for this call while the
    // handler runs at a later tap.
    auto action = b.action;
    button->addTarget(view, [action](os::ui::Control*, unsigned) { action(); }, os::ui::kControlEventTouchUpInside);
    views.push_back(button);
  }
  row = generator->kyPlainSegmentedViewWithFrame(Rect(), views);
  view->addSubview(row);

  dismissButton = generator->kyButtonWithFrame(Rect());
  dismissButton->setImage(KYResourceBundle::image("login_close_button.png"), os::ui::kControlStateNormal);
  dismissButton->setImage(KYResourceBundle::image("login_close_button_highlighted.png"),
                          os::ui::kControlStateHighlighted);
  // Takes the size from the picture; layout reads it to find the button's centre.
  dismissButton->sizeToFit();
  dismissButton->addTarget(view, [dismiss](os::ui::Control*, unsigned) { dismiss(); },
                           os::ui::kControlEventTouchUpInside);
  // Added last, so it lies above the other parts.
  view->addSubview(dismissButton);
}

void KYLoginEntryParts::layout(os::ui::View* view, bool pad, os::ui::View* logo, const std::string& logoImage,
                               os::ui::View* top, os::ui::View* second, const KYLoginEntryParts& parts) {
  Rect own = view->frame();
  // Only the size is replaced; the origin stays where the owner put it.
  own.size = pad ? os::ui::Size{376, 340} : os::ui::Size{300, 273};
  view->setFrame(own);
  // Both logos are centred: 158 + 30 is half of 376, and 129.5 + 20.5 is half of 300.
  logo->setFrame(pad ? Rect(158, 25, 60, 60) : Rect(129.5, 15, 41, 41));
  if (!logoImage.empty())
    if (auto* image = dynamic_cast<os::ui::ImageView*>(logo)) image->setImage(KYResourceBundle::image(logoImage));
  top->setFrame(pad ? Rect(22, 108, 332, 49) : Rect(10, 70, 280, 42));
  second->setFrame(pad ? Rect(22, 173, 332, 49) : Rect(10, 125, 280, 42));
  parts.leftDash->setFrame(pad ? Rect(23, 248, 120, 1) : Rect(10, 190, 90, 1));
  // The caption fills the gap between the lines and shares their middle. On the phone the left
  // line ends at 100, the caption runs to 200 and the right line starts there.
  parts.caption->setFrame(pad ? Rect(150, 240, 76, 17) : Rect(100, 184, 100, 13));
  parts.rightDash->setFrame(pad ? Rect(232, 248, 120, 1) : Rect(200, 190, 90, 1));
  parts.row->setFrame(pad ? Rect(23, 260, 330, 70) : Rect(10, 207, 280, 54));
  const os::ui::Size b = parts.dismissButton->bounds().size;
  // Puts the button flush into the corner: one of 30 x 30 in a 376 wide view gets its centre at
  // (361, 15).
  parts.dismissButton->setCenter(os::ui::Point{own.size.width - b.width / 2, b.height / 2});
}

os::ui::View* KYLoginEntryParts::hitTest(os::ui::View* view, os::ui::View* baseHit, os::ui::Point point) const {
  // A subview that was hit keeps the tap, and a null answer stays null. Only a hit on the bare
  // background goes on.
  if (baseHit != view) return baseHit;
  if (!dismissButton) return nullptr;
  if (dismissButton->isHidden()) return view;
  const Rect f = dismissButton->frame();
  // Grows the frame evenly to 50 x 50: a 30 wide button at x 346 gets 10 more on either side, from
  // 336 to 386. A button above 50 makes the margin negative, but taps on it were answered above.
  const Rect area(f.origin.x - (50 - f.size.width) / 2, f.origin.y - (50 - f.size.height) / 2, 50, 50);
  return area.contains(point) ? dismissButton.get() : nullptr;
}
