#pragma once
// Plugin classes for tests, registered with the object runtime under these names:
//   "TestUserPlugin"    InterfaceUser: login reports (0, "success") through UserWrapper, logout
//                       (2, "logout"); isLogined answers a plain boolean; answers "m", "m:",
//                       "answer" (int 42), "half" (real 0.5), "yes" (true), "word" ("text"),
//                       "reportAsUser:" and "reportAsShare:" (a code through that wrapper).
//   "TestSharePlugin"   InterfaceShare: share: is recorded, "reportAsShare:" and
//                       "reportAsUser:" report through those wrappers.
//   "TestPayUserPlugin" InterfaceIAP and InterfaceUser (payment is tried first): payForProduct:
//                       is recorded, "finishPay:" reports the code through IAPWrapper.
//   "TestAdsPlugin"     InterfaceAds, every method recorded; "reportPoints:" through AdsWrapper.
//   "TestAnalyticsPlugin" InterfaceAnalytics, every method recorded.
//   "TestSocialPlugin"  InterfaceSocial only.
//   "TestPlainObject"   no plugin interface.
// Every call a test plugin receives is one line of calls(): "Class.selector(arg, arg)", each
// argument written as nil, int N, real N, bool N, "text" or {key: value, ...} in entry order.
#include <string>
#include <vector>

#include "os/values/Value.h"

namespace plugin_test {

void registerTestPlugins();
std::vector<std::string>& calls();
std::string render(const os::Object* value);

}  // namespace plugin_test
