#pragma once
// What the forum's three request bases share: sending a request on a detached thread with the
// reply handed back to the main thread, the texts of the failures, and the reply envelope's
// session items and closing messages.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "os/values/Value.h"

inline constexpr const char kKYForumNetworkError[] = "网络连接错误";
inline constexpr const char kKYForumBusy[] = "社区繁忙, 请稍后再试";

// Sends `params` (POST) to `url` on a new detached thread with the cookie `cookie` gives there
// (nothing is sent without one: the reply is then none) and hands the reply to `onMain` on the
// main thread without waiting. What `onMain` holds is released on the main thread.
void KYForumLoadOnWorker(std::string url, os::Ref<os::Dictionary> params,
                         std::function<std::optional<std::string>()> cookie,
                         std::function<void(const os::Ref<os::Object>&)> onMain);

// The Message object of a reply, when it is one.
os::Dictionary* KYForumMessageOf(const os::Dictionary& reply);
// The Variables object of a reply, when it is one.
os::Dictionary* KYForumVariablesOf(const os::Dictionary& reply);

// Closes the user-centre page and starts a new platform login.
void KYForumCloseAndLogin();

// The session items of a manager's reply: a present formhash, an appfid that is present and not
// null, and the cookie object merged into the session store, all while the forum session
// `session` the request was sent under holds (nothing once it has ended).
void KYForumTakeSessionItems(const os::Dictionary& reply, std::uint64_t session);
