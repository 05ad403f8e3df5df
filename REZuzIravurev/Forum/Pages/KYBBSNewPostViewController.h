#pragma once
// The new-thread page of one board: its thread types (asked for at once), a title, a body and up
// to seven images, published with the module "newthread". Main thread only.
#include <string>

#include "REZuzIravurev/Forum/KYBBSDelegates.h"
#include "REZuzIravurev/Forum/KYBBSListDataManagers.h"
#include "REZuzIravurev/Forum/Pages/KYBBSImagePicking.h"
#include "REZuzIravurev/Forum/Pages/KYBBSNewPostView.h"
#include "REZuzIravurev/Screens/KYBaseViewController.h"

class KYBBSNewPostViewController : public KYBaseViewController,
                                   public KYBBSNewPostViewDelegate,
                                   public KYBBSBaseDataManagerDelegate {
 public:
  static constexpr int kMaxTitle = 100;
  static constexpr int kMaxContent = 100000;
  static constexpr double kLeaveSeconds = 2.0;

  static os::Ref<KYBBSNewPostViewController> initWithFid(const std::string& fid) {
    return os::make<KYBBSNewPostViewController>(fid);
  }
  explicit KYBBSNewPostViewController(std::string fid);
  ~KYBBSNewPostViewController() override;

  void viewDidLoad() override;
  void deviceOrientationDidChange() override;

  // The form's rules, each a toast; whether it passed.
  bool checkForm();
  // Publishes the form; while the board's types are still asked for, it waits for them and then
  // goes through the form's rules again (a board with types wants one chosen).
  void sendNewPost();

  const std::string& fid() const { return fid_; }
  int uploadImageCount() const { return uploadImageCount_; }
  const os::Ref<os::Array>& categoryInfo() const { return categoryInfo_; }
  KYBBSNewPostView* bbsNewPostView() const { return bbsNewPostView_.get(); }
  KYBBSNewPostDataManager* dataManager() const { return dataManager_.get(); }

  void bbsNewPostChangeCategory(int index) override;
  void bbsNewPostButtonDidTapped(int code) override;
  void kyTopBarButtonDidTapped(int index) override;
  void addNewImage() override;
  void deleteImage(int) override;
  void uploadImageFailed(const std::string& text) override;
  void loadingSuccess(KYBBSBaseDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override;

 private:
  // The answer of the types' request on the type button.
  void showTypes(bool success);
  // Ends the editing of the title or else the body, with the keyboard-hide notice.
  void resignEditing();

  std::string fid_;
  int uploadImageCount_ = 0;
  os::Ref<os::Array> categoryInfo_ = os::Array::make();
  os::Ref<KYBBSNewPostView> bbsNewPostView_;
  os::Ref<KYBBSNewPostDataManager> dataManager_;
  os::Ref<KYBBSImagePicking> picking_;
  // The board's types are still asked for: a publish tapped meanwhile waits for them under the
  // progress overlay, so the types' answer is never read as the publish's and a board with types
  // never posts without one.
  bool typesPending_ = false;
  bool publishWaiting_ = false;
};
