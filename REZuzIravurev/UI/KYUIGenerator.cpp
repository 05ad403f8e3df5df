/*
 * Implements the shared generator and the concrete factory methods behind it. Callers reach them
 * through the KYUIGenerator pointer that kyUIGenerator returns, and virtual dispatch lands in
 * DefaultUIGenerator. Nearly all of them only forward the frame and extras to the control's
 * constructor, so the look itself lives in the control classes. Two do more: one colours a label
 * after making it, and one sets an image view's frame after its image.
 */
#include "REZuzIravurev/UI/KYUIGenerator.h"

#include "REZuzIravurev/UI/Hex.h"

using os::Ref;
using os::ui::Image;
using os::ui::Rect;

// Callers get a plain pointer to an object they share and do not own, so they may keep it for the
// life of the process but must not delete it. KYBBSSideBar and KYWhiteBackgroundView store it in
// their constructors.
KYUIGenerator* KYUIGenerator::kyUIGenerator() {
  // Made once (a thread-safe local) and never released.
  static KYUIGenerator* shared = new DefaultUIGenerator();
  return shared;
}

Ref<KYLabel> DefaultUIGenerator::kyLabelWithFrame(const Rect& f) { return os::make<KYLabel>(f); }
// The shadow label's constructor takes a second argument that the factory method does not expose;
// pages going through the generator get 0.
Ref<KYShadowLabel> DefaultUIGenerator::kyShadowLabelWithFrame(const Rect& f) { return os::make<KYShadowLabel>(f, 0); }
Ref<KYBBSTitleLabel> DefaultUIGenerator::kyBBSTitleLabelWithFrame(const Rect& f) {
  return os::make<KYBBSTitleLabel>(f);
}
Ref<KYBBSGeneralLabel> DefaultUIGenerator::kyBBSGeneralLabelWithFrame(const Rect& f) {
  return os::make<KYBBSGeneralLabel>(f);
}
Ref<KYButton> DefaultUIGenerator::kyButtonWithFrame(const Rect& f) { return os::make<KYButton>(f); }
Ref<KYCustomButton> DefaultUIGenerator::kyCustomButtonWithFrame(const Rect& f) { return os::make<KYCustomButton>(f); }
Ref<KYCustomButton> DefaultUIGenerator::kyCustomButtonWithFrame(const Rect& f, const Ref<Image>& normal,
                                                                const Ref<Image>& highlighted) {
  return os::make<KYCustomButton>(f, normal, highlighted);
}
// The title is optional, so a caller can pass no title and still use this four-argument form; the
// value goes to the button's constructor as it is.
Ref<KYCustomButton> DefaultUIGenerator::kyCustomButtonWithFrame(const Rect& f, const std::optional<std::string>& title,
                                                                const Ref<Image>& normal,
                                                                const Ref<Image>& highlighted) {
  return os::make<KYCustomButton>(f, title, normal, highlighted);
}
Ref<KYBBSSideBarButtonIPad> DefaultUIGenerator::kyBBSSideBarButtonWithFrame(const Rect& f,
                                                                            const std::optional<std::string>& title,
                                                                            const Ref<Image>& normal,
                                                                            const Ref<Image>& highlighted) {
  return os::make<KYBBSSideBarButtonIPad>(f, title, normal, highlighted);
}
Ref<KYDropdownButton> DefaultUIGenerator::kyDropdownButtonWithFrame(const Rect& f) {
  return os::make<KYDropdownButton>(f);
}
Ref<KYShadowButton> DefaultUIGenerator::kyShadowButtonWithFrame(const Rect& f) { return os::make<KYShadowButton>(f); }
Ref<KYImgShadowButton> DefaultUIGenerator::kyImgShadowButtonWithFrame(const Rect& f, const Ref<Image>& image) {
  return os::make<KYImgShadowButton>(f, image);
}
Ref<KYTopBarTitleButton> DefaultUIGenerator::kyTopBarTitleButtonWithFrame(const Rect& f) {
  return os::make<KYTopBarTitleButton>(f);
}
Ref<KYTextField> DefaultUIGenerator::kyTextFieldWithFrame(const Rect& f) { return os::make<KYTextField>(f); }
Ref<KYBGTextField> DefaultUIGenerator::kyBGTextFieldWithFrame(const Rect& f, const std::string& title) {
  return os::make<KYBGTextField>(f, title);
}
Ref<KYCNVLabel> DefaultUIGenerator::kyCNVLabelWithFrame(const Rect& f) { return os::make<KYCNVLabel>(f); }
// Picks the two-argument constructor; the overload above leaves the style to the label's own
// one-argument constructor.
Ref<KYCNVLabel> DefaultUIGenerator::kyCNVLabelWithFrame(const Rect& f, int style) {
  return os::make<KYCNVLabel>(f, style);
}
Ref<KYTopBarButton> DefaultUIGenerator::topBarButtonWithFrame(const Rect& f, const Ref<Image>& image,
                                                              const Ref<Image>& highlighted) {
  return os::make<KYTopBarButton>(f, image, highlighted);
}
// The type is the button style of KYTypeButton: 0, 1 or 2 choose a background, and another value
// leaves the button without one.
Ref<KYTypeButton> DefaultUIGenerator::kyTypeButtonWithFrame(const Rect& f, int type, const std::string& title) {
  return os::make<KYTypeButton>(f, type, title);
}
Ref<KYBorderedTextField> DefaultUIGenerator::kyBorderedTextFieldWithFrame(const Rect& f) {
  return os::make<KYBorderedTextField>(f);
}
Ref<KYPlainSegmentedView> DefaultUIGenerator::kyPlainSegmentedViewWithFrame(const Rect& f,
                                                                            const std::vector<Ref<os::ui::View>>& views) {
  return os::make<KYPlainSegmentedView>(f, views);
}
Ref<KYCountDownButton> DefaultUIGenerator::kyCountDownButtonWithFrame(const Rect& f) {
  return os::make<KYCountDownButton>(f);
}
Ref<KYBlackTitlePlainButton> DefaultUIGenerator::kyBlackTextPlanButtonWithFrame(const Rect& f, const std::string& title) {
  return os::make<KYBlackTitlePlainButton>(f, title);
}
// Made directly with the plain constructor rather than through kyCNVLabelWithFrame, so overriding
// that method in a subclass does not change this one.
Ref<KYCNVLabel> DefaultUIGenerator::kyCNVLabelWithDefaultTextColorAndFrame(const Rect& f) {
  Ref<KYCNVLabel> label = os::make<KYCNVLabel>(f);
  // Two fixed colours, a near-black (36 in each channel) and a muted red (212, 92, 81), are set
  // before the label is handed out, so the caller receives it already coloured.
  label->cnvSetUIlabelTextColor(Hex::colorWithRGBHex(0x242424), Hex::colorWithRGBHex(0xD45C51));
  return label;
}
Ref<os::ui::ImageView> DefaultUIGenerator::kyImageViewWithImage(const Ref<Image>& image, const Rect& f) {
  // Sized to the image first, then given the frame.
  Ref<os::ui::ImageView> view = os::ui::ImageView::make(image);
  // The given frame decides the final size whatever the image measures: a 20 x 20 image with a 40
  // x 40 frame ends as a 40 x 40 view.
  view->setFrame(f);
  return view;
}
