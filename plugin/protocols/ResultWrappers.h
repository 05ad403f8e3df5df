#pragma once
// How plugins report results: each wrapper finds the protocol object of the reporting plugin in
// the registry and passes the result on to it or to its listener. A plugin that belongs to no
// protocol of the wrapper's kind gets one log line and nothing else. The ads wrapper also places
// an ad plugin's banner view over the game.
#include <cstdint>
#include <string>

namespace os {
class Object;
}
namespace os::ui {
class View;
class ViewController;
}  // namespace os::ui

namespace tessera::plugin {

class IAPWrapper {
 public:
  static void onPayResult(os::Object* plugin, std::int32_t ret, const std::string& msg);
};

class AdsWrapper {
 public:
  static void onAdsResult(os::Object* plugin, std::int32_t ret, const std::string& msg);
  static void onPlayerGetPoints(os::Object* plugin, std::int32_t points);
  // Adds `view` to the root controller's view at a position code (1 top, 2 top left, 3 top
  // right, 4 bottom, 5 bottom left, 6 bottom right, anything else the centre); its size stays.
  static void addAdView(os::ui::View* view, std::int32_t pos);
  // The controller of the first view of the key window (or of the first normal-level window when
  // the key window is above the normal level), else that window's root controller; null (and a
  // log line) when there is none.
  static os::ui::ViewController* getCurrentRootViewController();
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
