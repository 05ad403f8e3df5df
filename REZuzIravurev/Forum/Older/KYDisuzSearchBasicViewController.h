#pragma once
// The older forum's thread search ("搜索帖子"): a search field under the top bar and the paged
// hits below it, with the load-more footer only. Nothing is asked for until the user searches;
// every new search starts again at page 1. A tap anywhere on the page while the field is edited
// ends the editing. Main thread only.
#include "REZuzIravurev/Forum/Older/KYDiscuzListViewController.h"
#include "os/ui/ImageView.h"
#include "os/ui/TextField.h"

class KYDisuzSearchBasicViewController : public KYDiscuzListViewController {
 public:
  static constexpr const char kEmptySearchText[] = "搜索字段不能为空";

  static os::Ref<KYDisuzSearchBasicViewController> init() { return os::make<KYDisuzSearchBasicViewController>(); }
  ~KYDisuzSearchBasicViewController() override;

  void viewDidLoad() override;
  void addTableView();
  void addtextField();
  void buttonForKeyboard(os::ui::Button* button) override;
  void viewWillDisappear(bool animated) override;

  bool textFieldShouldBeginEditing(os::ui::TextField*) override;
  // Searches for the field's text; text of only white space is refused with a reminder.
  bool textFieldShouldReturn(os::ui::TextField* field) override;
  bool textFieldShouldEndEditing(os::ui::TextField*) override;

  os::ui::TextField* textFieldMain() const { return textFieldMain_.get(); }
  KYDiscuzSearchPlusDataManager* dataManagerMain() const { return dataManagerMain_.get(); }

 protected:
  void startListRequest() override { dataManagerMain_->startLoadWithDictionary(nullptr); }

 private:
  void endEditing();

  os::Ref<os::ui::TextField> textFieldMain_;
  os::Ref<KYDiscuzSearchPlusDataManager> dataManagerMain_;
};
