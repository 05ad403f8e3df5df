/*
 * Carries a forum request from a detached thread back to the main thread, and takes apart the
 * envelope that comes back. The cookie function runs on the worker, and its result decides whether
 * anything is loaded; onMain is called either way. The envelope helpers work on the reply once it
 * has arrived.
 */
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/dispatch/DetachedThread.h"
#include "os/dispatch/MainThread.h"
#include "os/foundation/NotificationCenter.h"

void KYForumLoadOnWorker(std::string url, os::Ref<os::Dictionary> params,
                         std::function<std::optional<std::string>()> cookie,
                         std::function<void(const os::Ref<os::Object>&)> onMain) {
  // The lambda is mutable so that onMain can be moved out of it below; in a const lambda the move
  // would copy, and the worker would keep a reference.
  os::detachThread([url = std::move(url), params = std::move(params), cookie = std::move(cookie),
                    onMain = std::move(onMain)]() mutable {
    os::Ref<os::Object> reply;
    if (std::optional<std::string> text = cookie()) reply = KYUtil::loadDataFromUrl(url, "POST", params.get(), text);
    // Nothing of the manager stays on this thread: its last reference goes on the main thread.
    os::performOnMain([onMain = std::move(onMain), reply = std::move(reply)] { onMain(reply); }, false);
  });
}

// The result is a plain pointer that holds no reference, so use it while the reply is alive.
os::Dictionary* KYForumMessageOf(const os::Dictionary& reply) { return os::as<os::Dictionary>(reply.object("Message")); }

os::Dictionary* KYForumVariablesOf(const os::Dictionary& reply) {
  return os::as<os::Dictionary>(reply.object("Variables"));
}

void KYForumCloseAndLogin() {
  os::NotificationCenter::defaultCenter().post(KYCloseSettingViewNotice);
  ReZuzIravurev::defaultPlatform().KyLoginEx(0);
}

void KYForumTakeSessionItems(const os::Dictionary& reply, std::uint64_t session) {
  os::Dictionary* variables = KYForumVariablesOf(reply);
  if (!variables) return;
  KYCookieStore::ReplyItems items;
  if (os::Ref<os::Object> formHash = variables->object("formhash")) {
    items.setsFormHash = true;
    items.formHash = os::textOf(formHash);
  }
  os::Ref<os::Object> appFid = variables->object("appfid");
  // A JSON null arrives as an os::Null object, not as a null reference, hence the second test.
  if (appFid && !os::as<os::Null>(appFid)) items.fid = appFid;
  items.cookie = variables->object("cookie");
  KYCookieStore::sharedCookieStore().takeReplyItems(session, items);
}
