#pragma once
// What the two entry views of the login page share: the row of other accounts under its caption
// between two dashed lines, the close button in the top-right corner that also takes taps in the
// 50 x 50 square around its centre, and the device layout of the two views (phone or tablet).
#include <string>
#include <vector>

#include "REZuzIravurev/UI/KYButton.h"
#include "REZuzIravurev/UI/KYLabel.h"
#include "REZuzIravurev/UI/KYPlainSegmentedView.h"
#include "os/ui/ImageView.h"

class KYLoginEntryParts {
 public:
  // One outside-account button: title, image, size and what it does.
  struct RowButton {
    const char* title;
    const char* image;
    double width, height;
    std::function<void()> action;
  };

  // Adds the dashed lines, the caption and the row of `buttons` to `view`, then the close button
  // that runs `dismiss`.
  void build(os::ui::View* view, const std::vector<RowButton>& buttons, bool clearCaption, std::function<void()> dismiss);

  // The frames of the device layout; `top` and `second` are the two wide buttons (or the
  // drop-down and the login button), `logo` the logo, which gets `logoImage` when not empty.
  static void layout(os::ui::View* view, bool pad, os::ui::View* logo, const std::string& logoImage, os::ui::View* top,
                     os::ui::View* second, const KYLoginEntryParts& parts);

  // The view's hit test after the base's answer: taps near a shown close button reach it, other
  // taps on the bare background pass through (or stop here while the button is hidden).
  os::ui::View* hitTest(os::ui::View* view, os::ui::View* baseHit, os::ui::Point point) const;

  os::Ref<os::ui::ImageView> leftDash, rightDash;
  os::Ref<KYLabel> caption;
  os::Ref<KYPlainSegmentedView> row;
  os::Ref<KYButton> dismissButton;
};
