/*
 * Carries results from native plugins back to C++: the reporting plugin is looked up, its protocol
 * object is cast to the wrapper's kind, and the result goes on from there. Payment and share
 * results pass through the protocol object, while ads, user and social results go straight to the
 * listener it holds. Separately, a banner is placed by finding the game's controller and working
 * out a frame within its view.
 */
#include "plugin/protocols/ResultWrappers.h"

#include <utility>

#include "os/ui/Application.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

#include "plugin/protocols/PluginUtilsIOS.h"
#include "plugin/protocols/ProtocolAds.h"
#include "plugin/protocols/ProtocolIAP.h"
#include "plugin/protocols/ProtocolShare.h"
#include "plugin/protocols/ProtocolSocial.h"
#include "plugin/protocols/ProtocolUser.h"

namespace tessera::plugin {

namespace {

// The plugin's protocol object when it is a P.
template <class P>
P* reporterOf(os::Object* plugin) {
  // A plugin without a protocol object and one of another kind look the same to callers, since
  // dynamic_cast yields null for both.
  return dynamic_cast<P*>(PluginUtilsIOS::protocolOf(plugin));
}

}  // namespace

void IAPWrapper::onPayResult(os::Object* plugin, std::int32_t ret, const std::string& msg) {
  // The result must go through the protocol object, not straight to its listener: that call also
  // releases the paying flag and clears the product info.
  if (auto* iap = reporterOf<ProtocolIAP>(plugin))
    iap->onPayResult(ret, msg.c_str());
  else
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the IAP plugin");
}

void AdsWrapper::onAdsResult(os::Object* plugin, std::int32_t ret, const std::string& msg) {
  auto* ads = reporterOf<ProtocolAds>(plugin);
  if (ads == nullptr) {
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the ads plugin");
    return;
  }
  // The text pointer comes from msg and is good only during the call; a listener that needs it
  // later must copy it.
  if (AdsListener* listener = ads->getAdsListener()) listener->onAdsResult(ret, msg.c_str());
}

void AdsWrapper::onPlayerGetPoints(os::Object* plugin, std::int32_t points) {
  auto* ads = reporterOf<ProtocolAds>(plugin);
  if (ads == nullptr) {
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the ads plugin");
    return;
  }
  if (AdsListener* listener = ads->getAdsListener()) listener->onPlayerGetPoints(ads, points);
}

os::ui::ViewController* AdsWrapper::getCurrentRootViewController() {
  os::ui::Application& app = os::ui::Application::shared();
  os::ui::Window* window = app.keyWindow();
  // Without a key window there is no window to look in.
  if (window != nullptr && window->windowLevel() != os::ui::kWindowLevelNormal) {
    // Dropping the key window first means that, if no window is at the normal level, the search
    // ends in the log line and null, not in a controller of an alert-like window.
    window = nullptr;
    for (os::ui::Window* w : app.windows()) {
      if (w->windowLevel() == os::ui::kWindowLevelNormal) {
        window = w;
        break;
      }
    }
  }
  if (window != nullptr) {
    if (!window->subviews().empty()) {
      // As in UIKit, the next responder of a controller's own view is that controller, so this
      // finds one even when the view was added as a plain subview and the window has no root
      // controller.
      if (auto* controller = dynamic_cast<os::ui::ViewController*>(window->subviews().front()->nextResponder()))
        return controller;
    }
    if (os::ui::ViewController* root = window->rootViewController()) return root;
  }
  PluginUtilsIOS::pluginLog("Could not find a root view controller.");
  return nullptr;
}

void AdsWrapper::addAdView(os::ui::View* view, std::int32_t pos) {
  if (view == nullptr) return;
  os::ui::ViewController* controller = getCurrentRootViewController();
  if (controller == nullptr) {
    PluginUtilsIOS::pluginLog("Can't get the UIViewController object");
    return;
  }
  os::ui::View* host = controller->view();
  double width = host ? host->frame().size.width : 0, height = host ? host->frame().size.height : 0;
  const int orientation = controller->interfaceOrientation();
  // The host's frame is taken as portrait-sized, so in landscape its sides change places: 320 x
  // 480 becomes 480 x 320.
  if (orientation == os::ui::kOrientationLandscapeRight || orientation == os::ui::kOrientationLandscapeLeft)
    std::swap(width, height);
  os::ui::Rect frame = view->frame();
  const double w = frame.size.width, h = frame.size.height;
  double x = (width - w) / 2, y = (height - h) / 2;
  // Both coordinates start centred and each case overrides only what differs. For a 320 x 50
  // banner in 480 x 320 the start is x 80, y 135; code 4 keeps x and sets y to 270, code 6 gives x
  // 160, y 270.
  switch (pos) {
    case 1: y = 0; break;
    case 2: x = 0; y = 0; break;
    case 3: x = width - w; y = 0; break;
    case 4: y = height - h; break;
    case 5: x = 0; y = height - h; break;
    case 6: x = width - w; y = height - h; break;
    default: break;
  }
  frame.origin.x = x;
  frame.origin.y = y;
  view->setFrame(frame);
  if (host) host->addSubview(os::Ref<os::ui::View>(view));
}

void ShareWrapper::onShareResult(os::Object* plugin, std::int32_t ret, const std::string& msg) {
  if (auto* share = reporterOf<ProtocolShare>(plugin))
    share->onShareResult(ret, msg.c_str());
  else
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the Share plugin");
}

void UserWrapper::onActionResult(os::Object* plugin, std::int32_t ret, const std::string& msg) {
  auto* user = reporterOf<ProtocolUser>(plugin);
  if (user == nullptr) {
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the User plugin");
    return;
  }
  // A missing listener is logged here, whereas the ads and social wrappers drop the result
  // silently.
  if (UserActionListener* listener = user->getActionListener())
    listener->onActionResult(user, ret, msg.c_str());
  else
    PluginUtilsIOS::pluginLog("Listener of plugin %s not set correctly", user->getPluginName());
}

void SocialWrapper::onSocialResult(os::Object* plugin, std::int32_t ret, const std::string& msg) {
  auto* social = reporterOf<ProtocolSocial>(plugin);
  if (social == nullptr) {
    PluginUtilsIOS::pluginLog("Can't find the C++ object of the Social plugin");
    return;
  }
  if (SocialListener* listener = social->getListener()) listener->onSocialResult(ret, msg.c_str());
}

}  // namespace tessera::plugin
