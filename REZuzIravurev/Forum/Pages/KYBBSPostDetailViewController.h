#pragma once
// The post page: one thread as a page of posts that grows page by page, reloaded, in either
// order, added to the favourites, with its posters' profiles, its images full screen, and replies
// to the thread or a floor with up to seven images. Opened with the thread's list entry (its
// "tid", or a favourite's "id") and the title. Main thread only.
//
// Requests of the page keep apart: a flag is set while one runs; a floor's quote is fetched on a
// request of its own, and a send, reload or favourite started while it runs drops its answer, as
// does another floor tapped before it came (that floor's quote is fetched instead). A page rebuilt
// from its first page lets a held quote go. Picture links carry their address without the scheme,
// which is the forum root's (http or https).
#include <optional>
#include <string>
#include <vector>

#include "REZuzIravurev/Forum/KYBBSDelegates.h"
#include "REZuzIravurev/Forum/KYBBSNewPostImage.h"
#include "REZuzIravurev/Forum/KYBBSPostDetailManager.h"
#include "REZuzIravurev/Forum/Pages/KYAttatchImageShowView.h"
#include "REZuzIravurev/Forum/Pages/KYBBSImagePicking.h"
#include "REZuzIravurev/Forum/Pages/KYBBSPostDetailView.h"
#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "os/ui/AlertView.h"

class KYBBSPostDetailViewController : public KYBaseViewController,
                                      public KYBBSPostDetailViewDelegate,
                                      public KYBBSBaseDataManagerDelegate,
                                      public KYBBSNewPostImageDelegate,
                                      public os::ui::AlertViewDelegate {
 public:
  static constexpr int kLeaveAlertTag = 202000;
  static constexpr double kEmptyThreadSeconds = 2.0;

  static os::Ref<KYBBSPostDetailViewController> initWithDictionary(const os::Ref<os::Dictionary>& thread,
                                                                   const std::optional<std::string>& title) {
    return os::make<KYBBSPostDetailViewController>(thread, title);
  }
  KYBBSPostDetailViewController(const os::Ref<os::Dictionary>& thread, const std::optional<std::string>& title);
  ~KYBBSPostDetailViewController() override;

  void viewDidLoad() override;
  void deviceOrientationDidChange() override;

  void sendPostDetailRequest();
  void sendRefreshData(bool order);
  void sendFavorRequest();
  void sendReplyContent();
  void sendReplyRequest();
  void replyLandlord();
  void setupWebNextPageButton();
  void triggerPopoverOrderTitle();
  // Whether the address names a picture (".jpg", ".png", ".jpeg", ".gif", case as written).
  static bool judgeImageUrl(const std::string& url);

  bool isOrderDesc() const { return isOrderDesc_; }
  bool requestLock() const { return requestLock_; }
  bool isLoadAllData() const { return isLoadAllData_; }
  bool isWebNextButtonSetted() const { return isWebNextButtonSetted_; }
  int uploadImageCount() const { return uploadImageCount_; }
  const std::vector<std::string>& morePopoverArray() const { return morePopoverArray_; }
  KYBBSPostDetailView* postDetailView() const { return postDetailView_.get(); }
  KYAttatchImageShowView* attatchImageView() const { return attatchImageView_.get(); }
  KYBBSPostDetailManager* dataManager() const { return dataManager_.get(); }
  KYBBSImagePicking* imagePicking() const { return picking_.get(); }

  // ---- the view ----
  void kyMorePopoverViewDidTapped(int index) override;
  void kyPostDetailButtonDidTapped(int code) override;
  void kyWebViewControlDidTapped(int kind, const std::string& param) override;
  void kyWebFinishLoad(os::ui::WebView*) override;
  void kyWebFailLoad(os::ui::WebView*, const os::Ref<os::Error>&) override;
  // ---- the requests ----
  void loadingSuccess(KYBBSBaseDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override;
  // ---- the image strip ----
  void addNewImage() override;
  void deleteImage(int) override;
  void uploadImageFailed(const std::string& text) override;
  // ---- the reply field and the leaving alert ----
  bool textFieldShouldReturn(os::ui::TextField*) override;
  void alertViewDidDismissWithButtonIndex(os::ui::AlertView* alert, int) override;

 private:
  bool online() const;
  void startPage(int type, const os::Dictionary* params);
  void showOverlay();
  void endReplyEditing();
  void replied(const os::Dictionary& reply);

  bool isOrderDesc_ = true;
  bool requestLock_ = false;
  bool isLoadAllData_ = false;
  bool isWebNextButtonSetted_ = false;
  std::optional<std::string> topBarTitle_;
  os::Ref<os::Dictionary> dictionaryNowThreadInfo_;
  os::Ref<KYBBSPostDetailView> postDetailView_;
  os::Ref<KYAttatchImageShowView> attatchImageView_;
  os::Ref<KYBBSPostDetailManager> dataManager_;
  // The running quote fetch's request, dropped when another request starts.
  os::Ref<KYBBSPostDetailManager> quoteManager_;
  os::Ref<KYBBSImagePicking> picking_;
  std::vector<std::string> morePopoverArray_;
  int uploadImageCount_ = 0;
};
