#pragma once
// The older window's new-thread page of one board: a subject, a thread type chosen in the
// window's type sheet (the board's types are asked for at once), a content text and pictures in
// the image strip, published with module "newthread" from the top bar's publish button or the
// window's dark toolbar. On success it posts KYSendNewPostSuccessNotice and closes. Main thread
// only.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSDelegates.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"
#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzImagePicking.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzNewPostDataManager.h"
#include "REZuzIravurev/Forum/Older/KYReplyView.h"
#include "REZuzIravurev/Forum/Older/KYSelectView.h"
#include "os/ui/Label.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/TableView.h"
#include "os/ui/TextView.h"

class KYDiscuzNewPostViewController : public KYDiscuzBasicViewController,
                                      public KYDiscuzBasicDataManagerDelegate,
                                      public KYReplyViewDelegate,
                                      public KYDiscuzNewPostImageShowDelegate,
                                      public KYSelectViewDelegate,
                                      public os::ui::TableViewDataSource,
                                      public os::ui::TableViewDelegate,
                                      public os::ui::TextViewDelegate {
 public:
  static constexpr const char* kSendNewPostSuccessNotice = KYSendNewPostSuccessNotice;
  static constexpr const char kCellIdentifier[] = "KYDisuzTheadCell";
  static constexpr const char kNoTypes[] = "当前版块无分类";
  static constexpr int kToastSeconds = 3;
  static constexpr double kToolbarHeight = 44;
  static constexpr double kContentLift = 200;

  static os::Ref<KYDiscuzNewPostViewController> initWithFid(const std::string& fid) {
    return os::make<KYDiscuzNewPostViewController>(fid);
  }
  // Asks for the board's thread types at once.
  explicit KYDiscuzNewPostViewController(const std::string& fid);
  ~KYDiscuzNewPostViewController() override;
  // Fills the older lists' new-post slot with this page (for the list's board, or the session's
  // board when the list names none).
  static void install();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Publishing (the top bar's publish button; the toolbar's send item with none).
  bool answersRightTouchDown() const override { return true; }
  void rightTouchDown(os::ui::Button* button) override;
  void loadingSuccess(KYDiscuzBasicDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override;
  // The sheet's "完成".
  void selectAtIndex(int row) override;
  // The bar's items and the strip's add button.
  void keyboardDown() override;
  void sendPost() override { rightTouchDown(nullptr); }
  void addNewImage() override;
  // The content row's button: shows or hides the strip above the content.
  void postImageShow();

  // ---- the form ----
  int numberOfRows(os::ui::TableView*, int) override { return 3; }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  double heightForRow(os::ui::TableView*, os::ui::IndexPath path) override;
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  bool textFieldShouldBeginEditing(os::ui::TextField* field) override;
  bool textFieldShouldReturn(os::ui::TextField*) override { return true; }
  void textViewDidBeginEditing(os::ui::TextView* view) override;
  void textViewDidEndEditing(os::ui::TextView* view) override;

  KYDiscuzNewPostDataManager* dataManagerMain() const { return dataManagerMain_.get(); }
  KYDiscuzNewPostImageShow* discuzNewPostImageShowMain() const { return discuzNewPostImageShowMain_.get(); }
  KYReplyView* replyViewMain() const { return replyViewMain_.get(); }
  KYSelectView* selectViewMain() const { return selectViewMain_.get(); }
  os::ui::TextField* textFieldTheme() const { return textFieldTheme_.get(); }
  os::ui::TextView* textFieldContext() const { return textFieldContext_.get(); }
  os::ui::TableView* tableViewMain() const { return tableViewMain_.get(); }
  os::ui::Label* labelSortContent() const { return labelSortContent_.get(); }
  os::ui::TableViewCell* cellType() const { return cellType_.get(); }
  os::ui::ProgressOverlay* messageTipView() const { return messageTipView_.get(); }
  KYDiscuzImagePicking* picking() const { return picking_.get(); }

 private:
  static os::Ref<os::ui::Label> formLabel(const os::ui::Rect& frame, const std::string& text);
  void addreplyView();
  // The types' answer: the sheet's list and the type row's look.
  void showTypes(bool success);
  // The publishing overlay on the first window.
  void showPublishing();
  void hidePublishing();
  // Ends the editing of both fields, posting the keyboard-hide notice.
  void endEditing();
  // The strip hidden, the content back under the labels, the sheet away.
  void leaveStrip();
  void toast(const std::string& text, int type);

  os::Ref<KYSelectView> selectViewMain_;
  os::Ref<KYDiscuzNewPostDataManager> dataManagerMain_;
  os::Ref<os::ui::TextField> textFieldTheme_;
  os::Ref<os::ui::TextView> textFieldContext_;
  os::Ref<os::ui::TableView> tableViewMain_;
  os::Ref<os::ui::Label> labelSort_, labelSortContent_, labelTheme_, labelContent_;
  os::Ref<KYDiscuzNewPostImageShow> discuzNewPostImageShowMain_;
  os::Ref<KYReplyView> replyViewMain_;
  os::Ref<os::ui::TableViewCell> cellType_;
  os::Ref<os::ui::TableViewCell> cells_[3];
  os::Ref<os::ui::ProgressOverlay> messageTipView_;
  os::Ref<KYDiscuzImagePicking> picking_;
  // The types' answer came before the page's view: shown once it is made.
  std::optional<bool> typesAnswer_;
  // The board's types are still asked for: a publish tapped meanwhile waits for them, so the
  // types' answer is never read as the publish's and a board with types never posts without one.
  bool typesPending_ = false;
  bool publishWaiting_ = false;
  bool publishing_ = false;  // "newthread" under way: a second tap posts nothing
};
