#pragma once
// The forum login of one opening of the user centre. Logging into the forum is a synchronous
// request that may wait the transport's whole time-out, and a forum that takes the connection and
// never answers would cost that wait again at every caller of the opening: the tab switch, the
// first forum load, a pull-down, the session renewals after an account change. While an opening
// lives, an attempt that leaves no forum session (no Cookie) is not made again: the later callers
// get its answer. An attempt that brings a Cookie ends that, so a renewal after the account has
// changed logs in anew. Outside an opening every call logs in. Any thread.
#include <functional>

#include "os/foundation/Registration.h"

class KYForumLoginAttempt {
 public:
  KYForumLoginAttempt() = delete;

  // Starts an opening, which lasts while the handle lives (a newer opening takes its place).
  [[nodiscard]] static os::Registration beginOpening();

  // Logs into the forum (KYCookieStore::requestForCookie), `beforeWait` first, unless an earlier
  // attempt of the opening left no Cookie: then that attempt's answer, without a request. NO
  // only for a refused platform token.
  static bool requestForCookie(const std::function<void()>& beforeWait = nullptr);
};
