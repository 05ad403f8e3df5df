/*
 * Matches posted notifications to observers and runs their handlers on the posting thread. Each
 * observer is a block owned by its Subscription; the center keeps weak pointers, so dropping the
 * Subscription ends the observation. A post collects matches under the center's mutex, then runs
 * each handler under that block's own mutex, which reset also takes.
 */
#include "os/foundation/NotificationCenter.h"

#include <algorithm>

#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"

namespace os {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    reset();
    block_ = std::move(other.block_);
  }
  return *this;
}

Subscription::~Subscription() { reset(); }

void Subscription::reset() {
  if (!block_) return;
  {
    // Another thread waits here until a running handler returns, so holding a lock that the
    // handler needs would deadlock. The mutex is recursive, so a handler can reset its own
    // subscription.
    std::lock_guard<std::recursive_mutex> lock(block_->callMutex);
    block_->alive = false;
    block_->handler = nullptr;
  }
  block_.reset();
}

bool Subscription::active() const { return block_ && block_->alive; }

NotificationCenter& NotificationCenter::defaultCenter() {
  // Never deleted, so it stays usable during static destruction.
  static NotificationCenter* center = new NotificationCenter();
  return *center;
}

Subscription NotificationCenter::observe(std::string name, const void* sender, NotificationHandler handler) {
  auto block = std::make_shared<Subscription::Block>();
  block->name = std::move(name);
  block->sender = sender;
  block->handler = std::move(handler);
  std::lock_guard<std::mutex> lock(mutex_);
  // Blocks whose Subscription is gone are swept out only here; other walks skip them.
  blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(), [](auto& w) { return w.expired(); }),
                blocks_.end());
  blocks_.push_back(block);
  return Subscription(block);
}

void NotificationCenter::post(const Notification& n) {
  // Strong pointers keep each block and its mutex alive through the call. With mutex_ released by
  // then, a handler may observe or post.
  std::vector<std::shared_ptr<Subscription::Block>> matching;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& w : blocks_) {
      auto b = w.lock();
      if (!b) continue;
      if (!b->name.empty() && b->name != n.name) continue;
      if (b->sender && b->sender != n.sender) continue;
      matching.push_back(std::move(b));
    }
  }
  for (auto& b : matching) {
    std::lock_guard<std::recursive_mutex> lock(b->callMutex);
    // A handler run earlier in this post may have reset this one.
    if (!b->alive || !b->handler) continue;
    // Copy: the handler may reset its own subscription while running.
    NotificationHandler h = b->handler;
    h(n);
  }
}

void NotificationCenter::post(std::string name, const void* sender) {
  post(std::move(name), sender, nlohmann::ordered_json());
}

void NotificationCenter::post(std::string name, const void* sender, nlohmann::ordered_json userInfo) {
  Notification n;
  n.name = std::move(name);
  n.sender = sender;
  n.userInfo = std::move(userInfo);
  post(n);
}

void NotificationCenter::postOnMain(Notification n) {
  RunLoop::main().post([this, n = std::move(n)]() { post(n); });
}

size_t NotificationCenter::observerCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t count = 0;
  for (auto& w : blocks_) {
    auto b = w.lock();
    if (b && b->alive) ++count;
  }
  return count;
}

}  // namespace os
