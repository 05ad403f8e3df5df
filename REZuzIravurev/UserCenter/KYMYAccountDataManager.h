#pragma once
// The user centre's account-information loader: one signed request "m/api/getUserInfo" to the
// account server, whose "get_info" becomes the account dictionary the settings pages share, and
// the download of the game icons it names (on the global queue, through the kit's image cache).
// Its delegate is held weakly and hears only the callbacks it implements. A request that ends
// without any answer (no network, HTTP 404, a reply that is no object) counts as a failure
// "网络连接错误", so the page's loading state always ends. Main thread, except the icon downloads.
#include <optional>
#include <string>
#include <vector>

#include "REZuzIravurev/Core/KYRequest.h"
#include "os/ui/Image.h"
#include "os/ui/WeakPointer.h"

class KYMYAccountDataManagerDelegate {
 public:
  virtual ~KYMYAccountDataManagerDelegate() = default;
  virtual void loadingEndSuccess(bool /*success*/) {}
  virtual void loadingEndGameImages(const std::vector<os::Ref<os::ui::Image>>& /*images*/) {}
};

class KYMYAccountDataManager : public os::Object, public KYRequestDelegate {
 public:
  static os::Ref<KYMYAccountDataManager> make() { return os::make<KYMYAccountDataManager>(); }
  KYMYAccountDataManager() = default;
  ~KYMYAccountDataManager() override;

  KYMYAccountDataManagerDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYMYAccountDataManagerDelegate* delegate) { delegate_ = delegate; }

  // Sends the signed request (nothing goes out without a network).
  void startLoading();
  // Downloads the icons of "user_games" that are not cached; nothing without an account, and a
  // second call while one runs is skipped. The icons join imageArray on the main thread.
  void fetchGameImages();
  bool isFetchingGameImages() const { return fetching_; }

  // The account as the server sent it (shared with the settings pages, which write into it).
  const os::Ref<os::Dictionary>& theMainDictionary() const { return theMainDictionary_; }
  const std::optional<std::string>& errorInfo() const { return errorInfo_; }
  const std::vector<os::Ref<os::ui::Image>>& imageArray() const { return imageArray_; }
  KYRequest* pwrequest() const { return pwrequest_.get(); }

  void requestDidFinishLoadingWithResult(KYRequest& request, const os::Ref<os::Dictionary>& result) override;
  void requestDidFailWithError(KYRequest& request, const os::Ref<os::Error>& error) override;
  void requestDidEnd(KYRequest& request) override;

 private:
  void finish(bool success);

  os::Ref<os::Dictionary> theMainDictionary_;
  std::optional<std::string> errorInfo_;
  os::Ref<KYRequest> pwrequest_;
  os::ui::WeakPointer<KYMYAccountDataManagerDelegate> delegate_;
  std::vector<os::Ref<os::ui::Image>> imageArray_;
  bool answered_ = false;
  bool fetching_ = false;
};
