#pragma once
// What the kit's one-page forms (send a code, enter a code, register, reset a password) share: the
// shared UI factory, a top bar with a back button whose taps go to the form's delegate, closing
// the keyboard of the first field that is editing, and the layout pass of the device variants.
// A phone variant lays itself out per orientation (landscape for 3 and 4) and then stretches the
// top bar over its width, 56 high; a tablet variant has one layout and keeps the bar as it was
// made. Forms are made through create(), which lays them out for the status bar's orientation.
// Main thread only.
#include <functional>
#include <initializer_list>
#include <string>

#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "REZuzIravurev/UI/KYTextField.h"
#include "os/ui/ImageView.h"
#include "os/ui/TextField.h"

class KYUIGenerator;

class KYFormView : public KYBaseView {
 public:
  // The keyboard and return-key types the forms' fields ask for.
  static constexpr int kKeyboardNumbersAndPunctuation = 2;
  static constexpr int kKeyboardEmailAddress = 7;
  static constexpr int kReturnKeyNext = 4;
  static constexpr int kReturnKeyDone = 9;
  static constexpr double kTopBarHeight = 56;

  template <class Variant>
  static os::Ref<Variant> create() {
    os::Ref<Variant> form = os::make<Variant>();
    form->layoutForStatusBar();
    return form;
  }

  KYFormView();

  KYProTopBar* topBar() const { return topBar_.get(); }
  void layoutForStatusBar();
  // Resigns the first of the form's fields that is editing and tells the facade's keyboard
  // listeners; nothing when none is editing.
  virtual void dismissKeyboard() = 0;

  // The text as a form hands it on: without leading and trailing white space and line breaks.
  static std::string stripped(const std::string& text);

 protected:
  // The phone's pass: the orientation's frames, then the top bar over the form's width.
  void layoutPhone(int orientation);
  virtual void layoutPortrait() {}
  virtual void layoutLandscape() {}
  // The first editing field of `fields` resigned and announced.
  static void resignFirst(std::initializer_list<os::ui::TextField*> fields);
  // `action` on each tap of `control`, while the form lives.
  void onTap(os::ui::Control& control, std::function<void()> action);
  // The input frame image of that name stretched sideways (6-point caps), taking touches for the
  // fields it holds.
  static os::Ref<os::ui::ImageView> fieldArea(const std::string& imageName);
  // A plain field of the factory for a field area.
  os::Ref<KYTextField> areaField(const std::string& placeholder, bool secure, int returnKey);
  // Makes `delegate` the top bar's too.
  void setTopBarDelegate(KYProTopBarDelegate* delegate) { topBar_->setDelegate(delegate); }

  KYUIGenerator* uiGenerator_;
  os::Ref<KYProTopBar> topBar_;
};
