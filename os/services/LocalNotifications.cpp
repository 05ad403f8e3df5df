/*
 * Keeps scheduled notifications in one list and sorts them into pending and fired only when asked,
 * by comparing each stored fire time with the clock. No timer runs, so a notification stays in the
 * list until cancelAll() or reset(). The record does its own locking, while mutex_ guards the list
 * and the badge number.
 */
#include "os/services/LocalNotifications.h"

#include <cmath>
#include <cstdio>

#include "os/foundation/Clock.h"

namespace os::services {

LocalNotifications& LocalNotifications::shared() {
  static LocalNotifications* centre = new LocalNotifications();
  return *centre;
}

bool LocalNotifications::schedule(LocalNotification notification) {
  // NaN compares false both ways, so it would show up neither as pending nor as fired; infinities
  // are refused as well. A negative delay passes and counts as fired at once.
  if (!std::isfinite(notification.fireAfter)) {
    record_.record("scheduleLocalNotification", {"refused: the delay is no number"});
    return false;
  }
  char after[32];
  std::snprintf(after, sizeof after, "%g s", notification.fireAfter);
  record_.record("scheduleLocalNotification",
                 {after, "badge " + std::to_string(notification.badgeNumber),
                  notification.repeats ? "repeats" : "once", notification.defaultSound ? "default sound" : "silent"});
  // A delay of 5 at clock time 100 gives 105: pending at 104.9, fired from 105 on. A fireTime set
  // by the caller is overwritten.
  notification.fireTime = clock().now() + notification.fireAfter;
  std::lock_guard<std::mutex> lock(mutex_);
  scheduled_.push_back(std::move(notification));
  return true;
}

void LocalNotifications::cancelAll() {
  record_.record("cancelAllLocalNotifications");
  std::lock_guard<std::mutex> lock(mutex_);
  scheduled_.clear();
}

std::vector<LocalNotification> LocalNotifications::pending() const {
  double now = clock().now();
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<LocalNotification> out;
  for (const auto& n : scheduled_)
    if (n.fireTime > now) out.push_back(n);
  return out;
}

std::vector<LocalNotification> LocalNotifications::fired() const {
  double now = clock().now();
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<LocalNotification> out;
  for (const auto& n : scheduled_)
    if (n.fireTime <= now) out.push_back(n);
  return out;
}

void LocalNotifications::setApplicationBadgeNumber(int number) {
  record_.record("setApplicationIconBadgeNumber", {std::to_string(number)});
  std::lock_guard<std::mutex> lock(mutex_);
  badge_ = number;
}

int LocalNotifications::applicationBadgeNumber() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return badge_;
}

void LocalNotifications::reset() {
  record_.clear();
  std::lock_guard<std::mutex> lock(mutex_);
  scheduled_.clear();
  badge_ = 0;
}

}  // namespace os::services
