/*
 * Declares the settings table, its cells, the avatar picker and the controller that ties them
 * together. The view is its own data source and supplies the rows, while one delegate object, the
 * controller, answers row heights, row taps and the top bar. For a new avatar the controller makes
 * a picker around a manager; the manager's reply goes to the picker's loadingSuccess, and the
 * picker tells the controller through uploadSuccess or uploadFailue. Ownership runs downwards: the
 * controller holds the view by counted reference, and the view and the picker point back at their
 * delegates weakly, so no cycle keeps a closed page alive.
 */
#pragma once
// The account-settings page: the avatar, nick name, bound e-mail address and phone number, the
// password change and the outside-account bindings, one row each, and the door to every editing
// page. It works on the account dictionary it was opened with (the opener's own object), so a
// change written there is seen by the opener. The avatar picker takes or chooses a picture, cut
// to a square by the player, shrinks it to 60 x 60 and uploads it through the page's manager.
// Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "REZuzIravurev/UserCenter/KYMYSettingDataManager.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/AlertView.h"
#include "os/ui/ImagePickerController.h"
#include "os/ui/PopoverController.h"
#include "os/ui/TableView.h"

// Used here as a bare pointer and a counted reference alone, so the forward declaration is enough;
// the picker's destructor is defined out of line, where the full type can be known.
class KYMessageView;

// The common row cell. The separator can be reached from outside through its accessor, whereas the
// selection inset stays private to the cell.
class KYMyAccountSettingCell : public os::ui::TableViewCell {
 public:
  KYMyAccountSettingCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier);
  // The default for `animated` follows the static type of the pointer: a call through a
  // TableViewCell pointer takes the base's default, not this one.
  void setSelected(bool selected, bool animated = false) override;
  void layoutSubviews() override;
  os::ui::ImageView* separator() const { return separator_.get(); }

 private:
  os::Ref<os::ui::ImageView> separator_;
  os::Ref<os::ui::View> selectedInset_;
};

// Row 0's cell: a 34 x 34 picture with rounded corners near the right edge.
class KYMyAccountSettingHeadImgCell : public KYMyAccountSettingCell {
 public:
  // Takes no style, unlike the base cell, so the choice of style lies inside this class.
  explicit KYMyAccountSettingHeadImgCell(std::string reuseIdentifier);
  void layoutSubviews() override;
  os::ui::ImageView* headImageView() const { return headImageView_.get(); }

 private:
  os::Ref<os::ui::ImageView> headImageView_;
};

// Adds nothing of its own; it joins the two roles so that setDelegate can take one object for both
// the top bar and the table.
class KYMyAccountSettingViewDelegate : public KYProTopBarDelegate, public os::ui::TableViewDelegate {};

class KYMyAccountSettingView : public KYBaseView, public os::ui::TableViewDataSource {
 public:
  // numberOfRows returns this whatever the section, so the valid rows are 0 to 5. A further row
  // needs the count raised here and its index handled in both cellForRow and the controller's
  // didSelectRow.
  static constexpr int kRows = 6;
  // Also returned by the controller's heightForRow for each row, so the six rows take 6 x 50 = 300
  // points.
  static constexpr double kRowHeight = 50;

  static os::Ref<KYMyAccountSettingView> kyMyAccountSettingView();
  KYMyAccountSettingView();

  void setDelegate(KYMyAccountSettingViewDelegate* delegate);
  void setAccountInfo(const os::Ref<os::Dictionary>& info);
  // Gives out the counted reference itself, not a copy: a value changed through it changes the
  // dictionary this view reads.
  const os::Ref<os::Dictionary>& accountInfo() const { return accountInfo_; }
  os::ui::ImageView* headImageView() const { return headImageView_; }
  os::ui::TableView* tableView() const { return tableView_.get(); }
  KYProTopBar* topBar() const { return topBar_.get(); }

  int numberOfRows(os::ui::TableView*, int) override { return kRows; }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;

 protected:
  // Weak because the controller that acts as delegate owns this view; a counted reference would
  // hold both for ever.
  os::ui::WeakPointer<KYMyAccountSettingViewDelegate> delegate_;
  os::Ref<KYProTopBar> topBar_;
  os::Ref<os::ui::TableView> tableView_;
  // Null at first, and not an owning pointer: it is good only while that cell exists, so test it
  // before use and don't keep it elsewhere.
  os::ui::ImageView* headImageView_ = nullptr;  // row 0's, held by its cell
  os::Ref<os::Dictionary> accountInfo_;
};

// Overrides the layout alone; the rows, the delegate and the account data stay with the base
// class, as they do in the next class.
class KYMyAccountSettingViewIphone : public KYMyAccountSettingView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYMyAccountSettingViewIpad : public KYMyAccountSettingView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYPickerViewControllerDelegate {
 public:
  virtual ~KYPickerViewControllerDelegate() = default;
  virtual void uploadSuccess(const std::string& address) = 0;
  // The text may be absent, so an implementer has to cope with nullopt as well as with a message.
  virtual void uploadFailue(const std::optional<std::string>& text) = 0;
};

// The avatar picker: its own picker delegate and, while shown, the delegate of the settings
// page's manager. It uploads at most once.
class KYPickerViewController : public os::ui::ImagePickerController,
                               public os::ui::ImagePickerControllerDelegate,
                               public KYMYSettingDataManagerDelegate {
 public:
  KYPickerViewController(int usingType, KYMYSettingDataManager* manager);

  void viewDidLoad() override;
  void imagePickerControllerDidFinishPickingMedia(os::ui::ImagePickerController*, const os::ui::ImagePickerInfo& info) override;
  void imagePickerControllerDidCancel(os::ui::ImagePickerController*) override;
  // The settings page is no manager delegate itself, so the outcome of an upload reaches it by way
  // of this method and the picker's own delegate.
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;
  void close(const std::optional<std::string>& text);

  bool lock() const { return lock_; }
  int usingType() const { return usingType_; }
  KYMessageView* messageMain() const { return messageMain_.get(); }
  // A second delegate beside the image picker's own, which is the picker itself. It is held
  // weakly, so the settings page may go away before the picker does.
  void setKYdelegate(KYPickerViewControllerDelegate* delegate) { delegate_ = delegate; }

 protected:
  // Protected, so outside code can neither delete a picker nor put one on the stack; it ends with
  // its last counted reference.
  ~KYPickerViewController() override;

 private:
  bool lock_ = false;
  int usingType_;
  os::Ref<KYMessageView> messageMain_;
  os::ui::WeakPointer<KYPickerViewControllerDelegate> delegate_;
  // Counted, so the manager outlasts a request begun here even when the settings page has already
  // dropped its own reference.
  os::Ref<KYMYSettingDataManager> dataManagerMain_;
};

// One object answers the view, the sheets, the alerts, the popover and the picker.
class KYMySettingViewController : public KYBaseViewController,
                                  public KYMyAccountSettingViewDelegate,
                                  public os::ui::ActionSheetDelegate,
                                  public os::ui::AlertViewDelegate,
                                  public os::ui::PopoverControllerDelegate,
                                  public KYPickerViewControllerDelegate {
 public:
  explicit KYMySettingViewController(const os::Ref<os::Dictionary>& accountInfo);

  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override;
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  double heightForRow(os::ui::TableView*, os::ui::IndexPath) override { return KYMyAccountSettingView::kRowHeight; }
  void alertViewClickedButtonAtIndex(os::ui::AlertView* alert, int index) override;
  void actionSheetClickedButtonAtIndex(os::ui::ActionSheet* sheet, int index) override;
  void popoverControllerDidDismissPopover(os::ui::PopoverController* popover) override;

  void jumppicker(int source);
  void ipadImgpicker(int source);
  void hideImagePicker();
  void uploadSuccess(const std::string& address) override;
  void uploadFailue(const std::optional<std::string>& text) override;
  void userNicknameChanged();

  KYMYSettingDataManager* dataManagerMain() const { return dataManagerMain_.get(); }
  KYMyAccountSettingView* myAccountSettingView() const { return myAccountSettingView_.get(); }
  // The reference made by lock() ends with this call, so the bare pointer keeps nothing alive; it
  // is null once the picker has gone. Code that needs the picker for longer must take a reference
  // of its own.
  KYPickerViewController* pickerViewController() const { return pickerViewController_.lock().get(); }
  os::ui::PopoverController* popoverController() const { return popoverController_.get(); }
  int unbindingType() const { return unbindingType_; }

 protected:
  ~KYMySettingViewController() override;

 private:
  std::string accountText(const char* key) const;
  // The page remembers a picker weakly, so the caller must pass the returned reference to
  // something that keeps it, such as a presentation or a popover; otherwise the picker is
  // destroyed at once.
  os::Ref<KYPickerViewController> makePicker(int source);

  os::Ref<KYMYSettingDataManager> dataManagerMain_;
  os::Ref<os::ui::PopoverController> popoverController_;
  int unbindingType_ = 0;
  os::Ref<KYMyAccountSettingView> myAccountSettingView_;
  // Weak, so the page doesn't prolong a dismissed picker and the accessor turns null without being
  // reset.
  os::Weak<KYPickerViewController> pickerViewController_;
  os::Subscription nicknameChanged_;
};
