/*
 * Separates the choice of control classes from the pages that use them. KYUIGenerator is the
 * interface pages call, with null answers as its defaults, and DefaultUIGenerator overrides those
 * methods with real controls. A page fetches the shared instance through the static accessor,
 * calls a method with a frame, and owns the returned reference. A new kind of control needs a
 * virtual method in the base and an override in the default generator, otherwise callers receive
 * null.
 */
#pragma once
// The one factory of the kit's styled controls: every page asks it for its labels, buttons,
// fields, segmented rows and image views by frame, so one object decides the look of every page.
// The base answers nothing; the shared generator is a DefaultUIGenerator made on first use and
// kept for the process. The generator keeps no reference to what it makes.
#include <optional>
#include <string>
#include <vector>

#include "REZuzIravurev/UI/KYBBSControls.h"
#include "REZuzIravurev/UI/KYButton.h"
#include "REZuzIravurev/UI/KYCNVLabel.h"
#include "REZuzIravurev/UI/KYCountDownButton.h"
#include "REZuzIravurev/UI/KYDropdownButton.h"
#include "REZuzIravurev/UI/KYLabel.h"
#include "REZuzIravurev/UI/KYPlainSegmentedView.h"
#include "REZuzIravurev/UI/KYShadowButton.h"
#include "REZuzIravurev/UI/KYTextField.h"
#include "REZuzIravurev/UI/KYTypeButton.h"
#include "os/ui/ImageView.h"

// The defaults return null rather than being pure virtual, so a generator may override just the
// controls it supplies and still be instantiated. The price is that a forgotten override compiles
// and shows up only as a null result at run time.
class KYUIGenerator {
 public:
  // Lets a derived generator be destroyed correctly through a base pointer; the shared one is
  // never destroyed.
  virtual ~KYUIGenerator() = default;
  // The shared generator: the same object on every call, made once even under concurrent calls.
  static KYUIGenerator* kyUIGenerator();

  // The result is a counted reference. The generator holds none, so the caller must store the
  // control or add it to a view for it to live on.
  virtual os::Ref<KYLabel> kyLabelWithFrame(const os::ui::Rect&) { return nullptr; }
  virtual os::Ref<KYShadowLabel> kyShadowLabelWithFrame(const os::ui::Rect&) { return nullptr; }
  virtual os::Ref<KYLabel> kyTopBarLabelWithFrame(const os::ui::Rect&) { return nullptr; }
  virtual os::Ref<KYBBSTitleLabel> kyBBSTitleLabelWithFrame(const os::ui::Rect&) { return nullptr; }
  virtual os::Ref<KYBBSGeneralLabel> kyBBSGeneralLabelWithFrame(const os::ui::Rect&) { return nullptr; }
  virtual os::Ref<KYButton> kyButtonWithFrame(const os::ui::Rect&) { return nullptr; }
  // Three overloads share this name and differ by argument count: one for the frame alone, three
  // with two images, four with a title before the images. A subclass that overrides just one of
  // them hides the others for calls made through its own type.
  virtual os::Ref<KYCustomButton> kyCustomButtonWithFrame(const os::ui::Rect&) { return nullptr; }
  virtual os::Ref<KYCustomButton> kyCustomButtonWithFrame(const os::ui::Rect&, const os::Ref<os::ui::Image>&, const os::Ref<os::ui::Image>&) {
    return nullptr;
  }
  // The title comes second, ahead of the images, and std::nullopt stands for no title.
  virtual os::Ref<KYCustomButton> kyCustomButtonWithFrame(const os::ui::Rect&, const std::optional<std::string>&,
                                                      const os::Ref<os::ui::Image>&, const os::Ref<os::ui::Image>&) {
    return nullptr;
  }
  // KYBBSSideBar::addButton calls methods on the result straight away, so the generator in use has
  // to return a real button here. The side bar passes an empty frame on the phone and sets the
  // real one during layout.
  virtual os::Ref<KYBBSSideBarButtonIPad> kyBBSSideBarButtonWithFrame(const os::ui::Rect&, const std::optional<std::string>&,
                                                                  const os::Ref<os::ui::Image>&, const os::Ref<os::ui::Image>&) {
    return nullptr;
  }
  virtual os::Ref<KYDropdownButton> kyDropdownButtonWithFrame(const os::ui::Rect&) { return nullptr; }
  virtual os::Ref<KYShadowButton> kyShadowButtonWithFrame(const os::ui::Rect&) { return nullptr; }
  virtual os::Ref<KYImgShadowButton> kyImgShadowButtonWithFrame(const os::ui::Rect&, const os::Ref<os::ui::Image>&) { return nullptr; }
  virtual os::Ref<KYTopBarTitleButton> kyTopBarTitleButtonWithFrame(const os::ui::Rect&) { return nullptr; }
  virtual os::Ref<KYTextField> kyTextFieldWithFrame(const os::ui::Rect&) { return nullptr; }
  // The title is a plain string, so unlike the custom button's it cannot be absent, only empty.
  virtual os::Ref<KYBGTextField> kyBGTextFieldWithFrame(const os::ui::Rect&, const std::string&) { return nullptr; }
  virtual os::Ref<KYCNVLabel> kyCNVLabelWithFrame(const os::ui::Rect&) { return nullptr; }
  // The style is a bare int that DefaultUIGenerator hands to the label's constructor without
  // checking it.
  virtual os::Ref<KYCNVLabel> kyCNVLabelWithFrame(const os::ui::Rect&, int /*style*/) { return nullptr; }
  virtual os::Ref<KYTopBarButton> topBarButtonWithFrame(const os::ui::Rect&, const os::Ref<os::ui::Image>&, const os::Ref<os::ui::Image>&) {
    return nullptr;
  }
  // The type selects the background by KYTypeButton's numbering; the title is set for the normal
  // state.
  virtual os::Ref<KYTypeButton> kyTypeButtonWithFrame(const os::ui::Rect&, int /*type*/, const std::string&) { return nullptr; }
  virtual os::Ref<KYBorderedTextField> kyBorderedTextFieldWithFrame(const os::ui::Rect&) { return nullptr; }
  // The views are passed by const reference, so the caller's own vector is left unchanged by the
  // call.
  virtual os::Ref<KYPlainSegmentedView> kyPlainSegmentedViewWithFrame(const os::ui::Rect&,
                                                                  const std::vector<os::Ref<os::ui::View>>&) {
    return nullptr;
  }
  virtual os::Ref<KYCountDownButton> kyCountDownButtonWithFrame(const os::ui::Rect&) { return nullptr; }
  virtual os::Ref<KYBlackTitlePlainButton> kyBlackTextPlanButtonWithFrame(const os::ui::Rect&, const std::string&) {
    return nullptr;
  }
  // Differs from kyCNVLabelWithFrame in that the label comes back with the kit's two default text
  // colours already set.
  virtual os::Ref<KYCNVLabel> kyCNVLabelWithDefaultTextColorAndFrame(const os::ui::Rect&) { return nullptr; }
  // The image first, then the frame.
  virtual os::Ref<os::ui::ImageView> kyImageViewWithImage(const os::Ref<os::ui::Image>&, const os::ui::Rect&) { return nullptr; }
};

// Stateless: it adds no fields, and its methods build a fresh control on each call, so one
// instance can serve all pages. Marking the methods override makes the compiler reject a signature
// that drifts from the base, which would otherwise leave the null default in place.
class DefaultUIGenerator : public KYUIGenerator {
 public:
  os::Ref<KYLabel> kyLabelWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYShadowLabel> kyShadowLabelWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYBBSTitleLabel> kyBBSTitleLabelWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYBBSGeneralLabel> kyBBSGeneralLabelWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYButton> kyButtonWithFrame(const os::ui::Rect& frame) override;
  // All three overloads are redeclared together, so none is hidden when a call goes through
  // DefaultUIGenerator itself.
  os::Ref<KYCustomButton> kyCustomButtonWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYCustomButton> kyCustomButtonWithFrame(const os::ui::Rect& frame, const os::Ref<os::ui::Image>& normal,
                                              const os::Ref<os::ui::Image>& highlighted) override;
  os::Ref<KYCustomButton> kyCustomButtonWithFrame(const os::ui::Rect& frame, const std::optional<std::string>& title,
                                              const os::Ref<os::ui::Image>& normal, const os::Ref<os::ui::Image>& highlighted) override;
  os::Ref<KYBBSSideBarButtonIPad> kyBBSSideBarButtonWithFrame(const os::ui::Rect& frame, const std::optional<std::string>& title,
                                                          const os::Ref<os::ui::Image>& normal,
                                                          const os::Ref<os::ui::Image>& highlighted) override;
  os::Ref<KYDropdownButton> kyDropdownButtonWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYShadowButton> kyShadowButtonWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYImgShadowButton> kyImgShadowButtonWithFrame(const os::ui::Rect& frame, const os::Ref<os::ui::Image>& image) override;
  os::Ref<KYTopBarTitleButton> kyTopBarTitleButtonWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYTextField> kyTextFieldWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYBGTextField> kyBGTextFieldWithFrame(const os::ui::Rect& frame, const std::string& title) override;
  os::Ref<KYCNVLabel> kyCNVLabelWithFrame(const os::ui::Rect& frame) override;
  // Redeclared beside the one-argument form for the same reason as the custom button's overloads.
  os::Ref<KYCNVLabel> kyCNVLabelWithFrame(const os::ui::Rect& frame, int style) override;
  os::Ref<KYTopBarButton> topBarButtonWithFrame(const os::ui::Rect& frame, const os::Ref<os::ui::Image>& image,
                                            const os::Ref<os::ui::Image>& highlighted) override;
  os::Ref<KYTypeButton> kyTypeButtonWithFrame(const os::ui::Rect& frame, int type, const std::string& title) override;
  os::Ref<KYBorderedTextField> kyBorderedTextFieldWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYPlainSegmentedView> kyPlainSegmentedViewWithFrame(const os::ui::Rect& frame,
                                                          const std::vector<os::Ref<os::ui::View>>& views) override;
  os::Ref<KYCountDownButton> kyCountDownButtonWithFrame(const os::ui::Rect& frame) override;
  os::Ref<KYBlackTitlePlainButton> kyBlackTextPlanButtonWithFrame(const os::ui::Rect& frame, const std::string& title) override;
  os::Ref<KYCNVLabel> kyCNVLabelWithDefaultTextColorAndFrame(const os::ui::Rect& frame) override;
  // The frame, not the image's size, decides how large the returned view is.
  os::Ref<os::ui::ImageView> kyImageViewWithImage(const os::Ref<os::ui::Image>& image, const os::ui::Rect& frame) override;
};
