/*
 * Prepares a request on the calling thread and routes its reply back to the owner. The closure
 * given to KYForumLoadOnWorker carries the request's number and the session number read at the
 * start, and both reach endLoding through the replying fields.
 */
#include "REZuzIravurev/Forum/KYBBSRequestBase.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"

std::uint64_t KYBBSRequestBase::startRequest(const os::Dictionary* dictionary, bool cookieAtStart,
                                             const std::optional<std::string>& cookie) {
  const std::uint64_t number = ++lastRequest_;
  const std::uint64_t session = KYCookieStore::sharedCookieStore().sessionNumber();
  dictionaryLoadingInfo_ = dictionary ? dictionary->copy() : os::Dictionary::make();
  // The same dictionary, not a second copy: what resetLoaingInfo adds also shows in
  // dictionaryLoadingInfo().
  os::Ref<os::Dictionary> params = dictionaryLoadingInfo_;
  // Asked to use a cookie it was not given, the request will not be sent, so its fields stay
  // uncompleted.
  if (!cookieAtStart || cookie) resetLoaingInfo(*params);
  std::function<std::optional<std::string>()> cookieOnWorker;
  if (cookieAtStart)
    cookieOnWorker = [cookie] { return cookie; };
  else
    cookieOnWorker = [] { return KYCookieStore::sharedCookieStore().getCookie(); };
  os::Ref<KYBBSRequestBase> self(this);
  KYForumLoadOnWorker(stringLoadingURL_, params, std::move(cookieOnWorker),
                      [self, number, session](const os::Ref<os::Object>& reply) {
                        if (!KYCookieStore::sharedCookieStore().holdsSession(session)) return;
                        // Set just before endLoding, since requests may overlap: if 2 answers
                        // before 1, the owner sees 2, then 1.
                        self->replyingTo_ = number;
                        self->replyingSession_ = session;
                        self->endLoding(reply);
                      });
  return number;
}

void KYBBSRequestBase::resetLoaingInfo(os::Dictionary& info) { KYForumAddCommonParameters(info); }
