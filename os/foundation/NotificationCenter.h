#pragma once
// Named notifications delivered synchronously on the posting thread. Observers hold their
// Subscription; once it is reset or destroyed the observer is never called again, also not by a
// post in flight on another thread (unsubscribing waits for a call in progress).
// Handlers and posts that read or make a payload include os/foundation/Notification.h.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace os {

struct Notification;

using NotificationHandler = std::function<void(const Notification&)>;

class NotificationCenter;

class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription();

  // Stops delivery; returns once no call to the handler is running on another thread.
  void reset();
  bool active() const;

  struct Block;

 private:
  friend class NotificationCenter;
  explicit Subscription(std::shared_ptr<Block> block) : block_(std::move(block)) {}
  std::shared_ptr<Block> block_;
};

// A bag of subscriptions: "remove all of this observer".
class Subscriptions {
 public:
  void add(Subscription s) { items_.push_back(std::move(s)); }
  void clear() { items_.clear(); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<Subscription> items_;
};

class NotificationCenter {
 public:
  static NotificationCenter& defaultCenter();

  // `sender` null observes every sender; an empty name observes every name.
  [[nodiscard]] Subscription observe(std::string name, const void* sender, NotificationHandler handler);

  // Synchronous on the calling thread.
  void post(const Notification& n);
  void post(std::string name, const void* sender = nullptr);
  void post(std::string name, const void* sender, nlohmann::ordered_json userInfo);
  // Hops to the main run loop first.
  void postOnMain(Notification n);

  size_t observerCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::weak_ptr<Subscription::Block>> blocks_;
};

struct Subscription::Block {
  std::recursive_mutex callMutex;
  bool alive = true;
  std::string name;
  const void* sender = nullptr;
  NotificationHandler handler;
};

}  // namespace os
