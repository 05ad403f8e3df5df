#pragma once
// Stand-in of the phone's local notifications and the application's badge number: scheduled
// notifications are kept with the clock time they fire at, and the ones whose time the installed
// clock has reached count as fired (a test steps a manual clock). Every call is recorded and
// logged without the notification's text. Any thread.
#include <mutex>
#include <string>
#include <vector>

#include "os/services/CallRecord.h"

namespace os::services {

struct LocalNotification {
  double fireAfter = 0;  // seconds from scheduling
  std::string alertBody;
  std::string alertAction;
  int badgeNumber = 0;
  bool defaultSound = true;
  bool repeats = false;
  double fireTime = 0;  // set by schedule(): the clock's time at which it fires
};

class LocalNotifications {
 public:
  static LocalNotifications& shared();

  // False (and nothing scheduled) for a delay that is no finite number.
  bool schedule(LocalNotification notification);
  void cancelAll();
  // Scheduled and not yet fired, and fired, by the installed clock's time now; in scheduling order.
  std::vector<LocalNotification> pending() const;
  std::vector<LocalNotification> fired() const;

  void setApplicationBadgeNumber(int number);
  int applicationBadgeNumber() const;

  // Test control.
  CallRecord& record() { return record_; }
  void reset();

 private:
  LocalNotifications() : record_("local notifications") {}

  CallRecord record_;
  mutable std::mutex mutex_;
  std::vector<LocalNotification> scheduled_;
  int badge_ = 0;
};

}  // namespace os::services
