#pragma once
// The application object: it launches the application delegate, turns the window's life-cycle
// events into the delegate's calls and the "UIApplication...Notification" posts, hands opened
// links, device tokens and remote notifications to the delegate, keeps the application's state
// (idle timer, status bar, badge, status-bar orientation), lists the windows in creation order
// with the key window, and routes touches: hit tested from the topmost window down, each touch
// stays with the view that took it at began. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "os/foundation/Registration.h"
#include "os/input/TouchSource.h"
#include "os/ui/Responder.h"
#include "os/values/Value.h"

namespace os::ui {

class Application;
class View;
class ViewController;
class Window;

// Notification names and user-info keys the application posts.
inline constexpr const char* kDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* kDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* kWillChangeStatusBarOrientationNotification =
    "UIApplicationWillChangeStatusBarOrientationNotification";
inline constexpr const char* kDidChangeStatusBarOrientationNotification =
    "UIApplicationDidChangeStatusBarOrientationNotification";
inline constexpr const char* kStatusBarOrientationUserInfoKey = "UIApplicationStatusBarOrientationUserInfoKey";
inline constexpr const char* kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";
// How long the interface takes to turn after the device did.
inline constexpr double kInterfaceRotationDuration = 0.3;

enum class LifecycleKind {
  WillResignActive,
  DidBecomeActive,
  DidEnterBackground,
  WillEnterForeground,
  WillTerminate,
  MemoryWarning,
};

// The application delegate's calls; each has a default that does nothing.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  // True when the launch succeeded.
  virtual bool didFinishLaunching(Application&, const Ref<Dictionary>& /*launchOptions*/) { return true; }
  virtual void willResignActive(Application&) {}
  virtual void didBecomeActive(Application&) {}
  virtual void didEnterBackground(Application&) {}
  virtual void willEnterForeground(Application&) {}
  virtual void willTerminate(Application&) {}
  virtual void didReceiveMemoryWarning(Application&) {}
  // A link opened by another application (the older form and the one naming its source).
  virtual bool handleOpenURL(Application&, const std::string& /*url*/) { return false; }
  virtual bool openURL(Application& app, const std::string& url, const std::string& /*sourceApplication*/,
                       const Ref<Object>& /*annotation*/) {
    return handleOpenURL(app, url);
  }
  virtual void didRegisterForRemoteNotifications(Application&, const std::string& /*deviceToken*/) {}
  virtual void didFailToRegisterForRemoteNotifications(Application&, const Ref<Error>&) {}
  virtual void didReceiveRemoteNotification(Application&, const Ref<Dictionary>&) {}
  // The form with a fetch completion (1 = no new data); by default the plain form, then 1.
  virtual void didReceiveRemoteNotification(Application& app, const Ref<Dictionary>& userInfo,
                                            const std::function<void(int)>& completion) {
    didReceiveRemoteNotification(app, userInfo);
    if (completion) completion(1);
  }
};

class Application final : public Responder {
 public:
  static Application& shared();

  // ---- launch and life cycle ----
  // Takes the delegate (not owned; it must outlive the run or be cleared), starts routing the
  // window's touches and life-cycle events, and calls its did-finish-launching, then posts the
  // launch notification. The delegate's answer is returned.
  bool launch(ApplicationDelegate* delegate, const Ref<Dictionary>& launchOptions = nullptr);
  ApplicationDelegate* delegate() const { return delegate_; }
  void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
  // One life-cycle event: the delegate's call, then its notification. The window's events come
  // here; tests call it.
  void fireLifecycle(LifecycleKind kind);

  // ---- calls from outside (the system; tests) ----
  bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = "",
                      const Ref<Object>& annotation = nullptr);
  void deliverDeviceToken(const std::string& token);
  void failRemoteRegistration(const Ref<Error>& error);
  // With `fetch`, the form with a completion; the completion's result is returned (-1 without).
  int deliverRemoteNotification(const Ref<Dictionary>& userInfo, bool fetch);

  // ---- state ----
  bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
  void setIdleTimerDisabled(bool on) { idleTimerDisabled_ = on; }
  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
  // The badge is the local-notification service's (one number for both).
  long applicationIconBadgeNumber() const;
  void setApplicationIconBadgeNumber(long n);
  // The device profile's orientation until set.
  int statusBarOrientation() const;
  // Posts the will-change notification (the new orientation under
  // "UIApplicationStatusBarOrientationUserInfoKey"), changes, turns the views of the windows' root
  // controllers that allow the orientation (over the rotation's duration when animated), then
  // posts the did-change one (the old orientation under the key). 0 returns to the device
  // profile's, without a notification or a turn.
  void setStatusBarOrientation(int orientation, bool animated = false);
  // The device turned: posts the device-orientation notification; when the root controller of the
  // key window (the first window when none is key) allows `orientation` and may rotate, each root
  // controller that allows it (with its children and what it presents) hears will-rotate with the
  // duration, the status bar turns as above over the duration, and did-rotate (the old
  // orientation) follows when the turn ends on the run loop's clock. False when refused or
  // already there.
  bool rotateInterface(int orientation, double duration = kInterfaceRotationDuration);
  // Links the application opens itself, through the link-opening service: recorded, never
  // launched. False for a link without a scheme.
  bool openURL(const std::string& url);
  std::vector<std::string> openedURLs() const;

  // ---- windows ----
  // In creation order.
  const std::vector<Window*>& windows() const { return windows_; }
  Window* keyWindow() const { return key_; }
  void setKeyWindow(Window* window);
  // The view controller the game runs under: the next responder of the first window's last
  // subview when that is a controller, else that window's root controller (the key window when
  // there is no window).
  ViewController* gameViewController() const;

  // ---- touches ----
  // One batch of touches from the touch source (window points).
  void sendTouches(input::TouchPhase phase, const std::vector<input::TouchPoint>& points);
  // Makes this the touch source's receiver (done when the first window is made and at launch).
  void routeTouches();
  // The window the topmost view under `point` is in and that view, or nulls.
  View* hitTest(double x, double y, Window** window = nullptr) const;

  // Back to the state of a new process (tests start clean): no delegate, no windows tracked as
  // key, no touches, state reset. Windows still alive stay listed.
  void reset();

 private:
  friend class Window;
  Application() = default;
  ~Application() override;
  void addWindow(Window* window);
  void removeWindow(Window* window);
  void attachInput();
  void turnStatusBar(int orientation, double duration);

  ApplicationDelegate* delegate_ = nullptr;
  std::vector<Window*> windows_;
  Window* key_ = nullptr;
  bool idleTimerDisabled_ = false;
  bool statusBarHidden_ = false;
  int orientation_ = 0;
  std::map<int, Ref<Touch>> touches_;
  Registration lifecycle_;
};

}  // namespace os::ui
