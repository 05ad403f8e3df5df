/*
 * Turns a reply into one loadingSuccess call: a network error when it is no dictionary, otherwise
 * the verdict of check.
 */
#include "REZuzIravurev/Forum/KYDiscuzBasicDataManager.h"

#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"

void KYDiscuzBasicDataManager::endLoding(const os::Ref<os::Object>& reply) {
  auto* delegate = dynamic_cast<KYDiscuzBasicDataManagerDelegate*>(this->delegate());
  // Without a delegate of this type the session items are not taken either.
  if (!delegate) return;
  os::Ref<os::Dictionary> answer = os::cast<os::Dictionary>(reply);
  if (!answer) {
    delegate->loadingSuccess(*this, false, nullptr, std::string(kKYForumNetworkError));
    return;
  }
  delegate->loadingSuccess(*this, check(*answer), answer, std::nullopt);
  KYForumTakeSessionItems(*answer, replyingSession());
}
