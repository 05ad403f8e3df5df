#pragma once
// How plugins report results: each wrapper finds the protocol object of the reporting plugin in
// the registry and passes the result on to it or to its listener. A plugin that belongs to no
// protocol of the wrapper's kind gets one log line and nothing else.
#include <cstdint>
#include <string>

namespace os {
class Object;
}

namespace tessera::plugin {

class IAPWrapper {
 public:
  static void onPayResult(os::Object* plugin, std::int32_t ret, const std::string& msg);
};

class AdsWrapper {
 public:
  static void onAdsResult(os::Object* plugin, std::int32_t ret, const std::string& msg);
  static void onPlayerGetPoints(os::Object* plugin, std::int32_t points);
};

class ShareWrapper {
 public:
  static void onShareResult(os::Object* plugin, std::int32_t ret, const std::string& msg);
};

class UserWrapper {
 public:
  static void onActionResult(os::Object* plugin, std::int32_t ret, const std::string& msg);
};

class SocialWrapper {
 public:
  static void onSocialResult(os::Object* plugin, std::int32_t ret, const std::string& msg);
};

}  // namespace tessera::plugin
