/*
 * Loads the signed-in account's information and, on request, the icons of its games. startLoading
 * clears answered_, the two answer callbacks set it, and requestDidEnd uses it to report a failure
 * only for a request that got no answer. The outcome reaches the delegate through finish.
 * fetchGameImages depends on the dictionary kept by an earlier successful reply: it lists the
 * addresses first, loads the images on the global queue and hands them over in a completion block.
 */
#include "REZuzIravurev/UserCenter/KYMYAccountDataManager.h"

#include "REZuzIravurev/Core/KYReplyVerdict.h"
#include "REZuzIravurev/UserCenter/KYUserCenterSetting.h"
#include "REZuzIravurev/Utility/KYTarVoImageCache.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/dispatch/GlobalQueue.h"

namespace {

constexpr const char kAccountNetworkError[] = "网络连接错误";

// The icon addresses of the account's games, in order, without the missing and empty ones.
std::vector<std::string> accountIconUrls(const os::Dictionary& account) {
  std::vector<std::string> urls;
  auto* games = os::as<os::Array>(account.object("user_games"));
  if (!games) return urls;
  for (const os::Ref<os::Object>& entry : *games) {
    auto* game = os::as<os::Dictionary>(entry);
    // An entry that is no dictionary, or has no icon, is dropped without a gap: three games of
    // which the second has no icon give two addresses, so a position here is not a position in
    // "user_games".
    std::string icon = game ? os::stringOf(game->object("icon")) : std::string();
    if (!icon.empty()) urls.push_back(std::move(icon));
  }
  return urls;
}

// Worker: the cached icon, else the downloaded one (then cached); none when neither works.
os::Ref<os::ui::Image> accountIconAt(const std::string& url) {
  KYTarVoImageCache& cache = KYTarVoImageCache::sharedInstance();
  if (os::Ref<os::ui::Image> cached = cache.fetchImageWithString(url)) return cached;
  os::Ref<os::Data> bytes = os::cast<os::Data>(KYRequest::syncRequestWithURL(url, "GET", nullptr, KYImageViewWebCache::kMaxImageBytes));
  if (!bytes) return nullptr;
  os::Ref<os::ui::Image> image = os::ui::Image::fromData(bytes->bytes());
  // Only bytes that decode to an image are cached, so a broken download is tried again on the next
  // fetch.
  if (image) cache.imageCacheSaveToFile(url, *image);
  return image;
}

}  // namespace

KYMYAccountDataManager::~KYMYAccountDataManager() {
  // Another holder may keep the request alive, and its callbacks must not reach a destroyed
  // manager.
  if (pwrequest_) pwrequest_->setDelegate(nullptr);
}

void KYMYAccountDataManager::startLoading() {
  answered_ = false;
  pwrequest_ = KYUserCenterPost("m/api/getUserInfo", this, pwrequest_);
}

void KYMYAccountDataManager::requestDidFinishLoadingWithResult(KYRequest&, const os::Ref<os::Dictionary>& result) {
  answered_ = true;
  os::Ref<os::Object> code = result ? result->object("code") : nullptr;
  auto* info = result ? os::as<os::Dictionary>(result->object("get_info")) : nullptr;
  // A reply without a verdict is read as the transport routes it: as a result, like a code of 0.
  const KYReplyVerdict::Verdict verdict = KYReplyVerdict::ofCode(code.get());
  // Both conditions are needed: a success code without a "get_info" dictionary still goes down the
  // failure path below.
  if ((!verdict || KYReplyVerdict::isSuccess(verdict)) && info) {
    theMainDictionary_ = info->copy();
    finish(true);
    return;
  }
  os::Ref<os::Object> message = result ? result->object("msg") : nullptr;
  // The text is stored before finish, so the delegate can read errorInfo() inside its callback; a
  // failure without "msg" clears the text of an earlier one.
  errorInfo_ = message ? std::optional<std::string>(os::textOf(message)) : std::nullopt;
  finish(false);
  KYUtil::checkErrorCode(code.get());
}

void KYMYAccountDataManager::requestDidFailWithError(KYRequest&, const os::Ref<os::Error>&) {
  answered_ = true;
  errorInfo_ = kAccountNetworkError;
  finish(false);
}

void KYMYAccountDataManager::requestDidEnd(KYRequest& request) {
  // The end of a request that startLoading has since replaced says nothing about the current one.
  if (&request != pwrequest_.get() || answered_) return;
  answered_ = true;
  errorInfo_ = kAccountNetworkError;
  finish(false);
}

void KYMYAccountDataManager::finish(bool success) {
  if (KYMYAccountDataManagerDelegate* d = delegate_.get()) d->loadingEndSuccess(success);
}

void KYMYAccountDataManager::fetchGameImages() {
  if (!theMainDictionary_ || fetching_) return;
  fetching_ = true;
  // The addresses are gathered before the work is queued, so the worker does not read a dictionary
  // that the pages may be writing into.
  std::vector<std::string> urls = accountIconUrls(*theMainDictionary_);
  // This reference keeps the manager alive until the completion block has run.
  os::Ref<KYMYAccountDataManager> self(this);
  auto images = std::make_shared<std::vector<os::Ref<os::ui::Image>>>();
  os::GlobalQueue::shared().async(
      [urls, images] {
        for (const std::string& url : urls)
          if (os::Ref<os::ui::Image> image = accountIconAt(url)) images->push_back(image);
      },
      [self, images] {
        self->fetching_ = false;
        for (const os::Ref<os::ui::Image>& image : *images) self->imageArray_.push_back(image);
        if (KYMYAccountDataManagerDelegate* d = self->delegate_.get()) d->loadingEndGameImages(self->imageArray_);
      });
}
