/*
 * Remembers, for the living opening, whether a login attempt ended without a Cookie and what it
 * answered. One mutex guards that record, and a growing id ties each result and each ending handle
 * to its own opening.
 */
#include "REZuzIravurev/Forum/KYForumLoginAttempt.h"

#include <mutex>

#include "REZuzIravurev/Core/KYCookieStore.h"

namespace {

struct ForumOpening {
  std::mutex mutex;
  unsigned long id = 0;    // the opening that lives now; 0 when none does
  unsigned long next = 0;
  bool settled = false;    // an attempt of the opening left no Cookie
  bool answer = true;      // and this was its answer
};

ForumOpening& forumOpening() {
  // Never deleted, so a request thread still running at exit finds the mutex intact.
  static ForumOpening* opening = new ForumOpening();  // used from request threads until exit
  return *opening;
}

}  // namespace

os::Registration KYForumLoginAttempt::beginOpening() {
  ForumOpening& opening = forumOpening();
  std::lock_guard<std::mutex> lock(opening.mutex);
  const unsigned long id = ++opening.next;
  opening.id = id;
  opening.settled = false;
  opening.answer = true;
  return os::Registration([id] {
    ForumOpening& ending = forumOpening();
    std::lock_guard<std::mutex> guard(ending.mutex);
    // An older handle may go after a newer opening began: handle 1 finds id 2 and leaves it alone.
    if (ending.id == id) ending.id = 0;
  });
}

bool KYForumLoginAttempt::requestForCookie(const std::function<void()>& beforeWait) {
  ForumOpening& opening = forumOpening();
  unsigned long id = 0;
  {
    std::lock_guard<std::mutex> lock(opening.mutex);
    if (opening.id && opening.settled) return opening.answer;
    id = opening.id;
  }
  // The lock is not held from here through the request, so other threads need not wait for the
  // network to begin or end an opening.
  if (beforeWait) beforeWait();
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  const bool answer = store.requestForCookie();
  const bool session = store.getCookie().has_value();
  std::lock_guard<std::mutex> lock(opening.mutex);
  // A result that arrives after its opening ended or was replaced is returned but not recorded.
  if (id && opening.id == id) {
    opening.settled = !session;
    opening.answer = answer;
  }
  return answer;
}
