/*
 * Sends a forum request with the current session cookie and sorts the reply for the delegate.
 * startLoadWithDictionary starts the exchange; endLoding reports a missing answer, an error or a
 * checked answer, then acts on the message inside it and takes its session items. The refresh flag
 * is one for the whole process, shared by the managers.
 */
#include "REZuzIravurev/Forum/KYBBSBaseDataManager.h"

#include <atomic>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/KYScreens.h"

namespace {

std::atomic<bool> postedSomething{false};

const char* const kClosingMessageValues[] = {"replyperm_login_nopermission//1", "forum_nonexistence"};

}  // namespace

bool KYBBSBaseDataManager::needRefresh() { return postedSomething.load(); }
void KYBBSBaseDataManager::setNeedRefresh(bool refresh) { postedSomething.store(refresh); }

void KYBBSBaseDataManager::startLoadWithDictionary(const os::Dictionary* dictionary) {
  currentCookie_ = KYCookieStore::sharedCookieStore().getCookie();
  // currentCookie_ is kept even when canSend() says no; the request then goes without a cookie.
  startRequest(dictionary, true, canSend() ? currentCookie_ : std::nullopt);
}

void KYBBSBaseDataManager::endLoding(const os::Ref<os::Object>& reply) {
  auto* delegate = dynamic_cast<KYBBSBaseDataManagerDelegate*>(this->delegate());
  if (!delegate) return;
  os::Ref<os::Dictionary> answer = os::cast<os::Dictionary>(reply);
  if (!answer) {
    if (!dropsFailedReply()) delegate->loadingSuccess(*this, false, nullptr, std::string(kKYForumNetworkError));
    return;
  }
  try {
    if (os::Ref<os::Object> error = answer->object("error"))
      delegate->loadingSuccess(*this, false, nullptr, os::textOf(error));
    else
      delegate->loadingSuccess(*this, check(*answer), answer, std::nullopt);
  } catch (...) {
    // Reached when check or the delegate throws; the message steps below still run afterwards.
    KYForumCloseAndLogin();
  }
  if (os::Dictionary* message = KYForumMessageOf(*answer)) {
    std::string value = os::stringOf(message->object("messageval"));
    for (const char* closing : kClosingMessageValues) {
      if (value == closing) {
        KYForumCloseAndLogin();
        // A closing message ends here, so the reply's session items are not taken.
        return;
      }
    }
    std::string text = os::stringOf(message->object("messagestr"));
    if (!text.empty()) KYScreens::current().toast(text);
  }
  KYForumTakeSessionItems(*answer, replyingSession());
}
