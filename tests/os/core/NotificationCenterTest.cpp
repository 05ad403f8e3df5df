/*
 * Checks who is called when a notification is posted: observers are picked by name and, if given,
 * by sender, and drop out once their subscription is destroyed or reset. Handlers run inside
 * post(), so the counters can be read as soon as it returns. The last test posts from a second
 * thread and therefore counts with atomics.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "tests/support/TestSupport.h"

namespace {

using os::NotificationCenter;

struct Observer {
  // The handler holds only the counter's address, so the counter has to outlive the subscription.
  // A null sender accepts posts from anyone.
  explicit Observer(int* calls, const void* sender = nullptr) {
    sub = NotificationCenter::defaultCenter().observe("Ping", sender,
                                                      [calls](const os::Notification&) { ++*calls; });
  }
  os::Subscription sub;
};

TEST(NotificationCenterTest, DestroyedObserverIsNeverCalled) {
  int calls = 0;
  auto observer = std::make_unique<Observer>(&calls);
  NotificationCenter::defaultCenter().post("Ping");
  EXPECT_EQ(calls, 1);
  observer.reset();
  NotificationCenter::defaultCenter().post("Ping");
  EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, SenderFilterAndUserInfo) {
  int a = 0, any = 0;
  int senderA = 0, senderB = 0;
  Observer onlyA(&a, &senderA);
  Observer all(&any);
  std::string seen;
  auto sub = NotificationCenter::defaultCenter().observe("Ping", nullptr, [&](const os::Notification& n) {
    if (n.userInfo.contains("k")) seen = n.userInfo["k"].get<std::string>();
  });
  // The first post reaches only the observers without a sender, the second reaches onlyA too, and
  // the third has another name: a ends at 1, any at 2. The second carries no "k", so seen keeps
  // "v".
  NotificationCenter::defaultCenter().post("Ping", &senderB, {{"k", "v"}});
  NotificationCenter::defaultCenter().post("Ping", &senderA);
  NotificationCenter::defaultCenter().post("Other", &senderA);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(any, 2);
  EXPECT_EQ(seen, "v");
}

TEST(NotificationCenterTest, HandlerMayRemoveItselfAndOthersDuringDelivery) {
  int first = 0, second = 0;
  os::Subscription s1, s2;
  s1 = NotificationCenter::defaultCenter().observe("Ping", nullptr, [&](const os::Notification&) {
    ++first;
    s1.reset();
    // The second handler has not had its turn yet, so removing it here must keep it out of the
    // delivery already under way, not just out of the next post.
    s2.reset();
  });
  s2 = NotificationCenter::defaultCenter().observe("Ping", nullptr, [&](const os::Notification&) { ++second; });
  NotificationCenter::defaultCenter().post("Ping");
  NotificationCenter::defaultCenter().post("Ping");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST(NotificationCenterTest, ObserverRemovedOnMainIsNotEnteredByWorkerPosts) {
  std::atomic<int> calls{0};
  std::atomic<bool> stop{false};
  auto observer = std::make_unique<os::Subscription>(NotificationCenter::defaultCenter().observe(
      "Loaded", nullptr, [&](const os::Notification&) { ++calls; }));
  std::thread poster([&] {
    while (!stop) NotificationCenter::defaultCenter().post("Loaded");
  });
  while (calls.load() == 0) std::this_thread::yield();
  observer.reset();  // waits for a call in flight
  // The count is taken after the reset has returned and must then hold still, although the poster
  // keeps posting while this thread yields.
  int after = calls.load();
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  // The poster loops until this is set, so joining first would never return.
  stop = true;
  poster.join();
  EXPECT_EQ(calls.load(), after);
}

}  // namespace
