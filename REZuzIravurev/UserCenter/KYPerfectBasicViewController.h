#pragma once
// The base of every page that turns a temporary account into a full one, of this generation and
// of the older settings window: it owns the page's request manager, made when the view has loaded
// with the page as its delegate (a page hears only its own requests), and keeps the few values the
// older pages read. Replies of a type a page does not handle are ignored. Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/UserCenter/KYMYSettingDataManager.h"
#include "os/foundation/RunLoop.h"
#include "os/ui/Button.h"

class KYPerfectBasicViewController : public KYBaseViewController, public KYMYSettingDataManagerDelegate {
 public:
  KYPerfectBasicViewController() = default;

  // The base set-up, then the page's own manager.
  void viewDidLoad() override;

  KYMYSettingDataManager* mainDataManager() const { return mainDataManager_.get(); }
  void setMainDataManager(os::Ref<KYMYSettingDataManager> manager) { mainDataManager_ = std::move(manager); }
  // The older pages' content view (a KYPerfectView); kept as a view so that this base does not
  // depend on the older pages.
  os::ui::View* perfectView() const { return perfectView_.get(); }
  void setPerfectView(os::Ref<os::ui::View> view) { perfectView_ = std::move(view); }
  os::ui::Button* buttonClose() const { return buttonClose_.get(); }
  bool lock() const { return lock_; }
  bool isHorizontal() const { return isHorizontal_; }
  void setIsHorizontal(bool horizontal) { isHorizontal_ = horizontal; }
  const os::ui::Rect& navFrame() const { return navFrame_; }

  void loadingSuccess(bool, const os::Ref<os::Object>&, const std::optional<std::string>&, int) override {}

  // Completes the session after an upgrade: login state 2 (full account), the login type, the user
  // name (when given) and the nick name; the remembered entry of the user rewritten first in the
  // list; then KYUserPerfectSuccessNotice and kKyCPUserImproveAccount, each with {"result": "1"}
  // as its object. The user id and the session token stay.
  static void completeSession(int loginType, const std::optional<std::string>& userName, const std::string& nickname);

 protected:
  ~KYPerfectBasicViewController() override;

  // Pushes `page` onto the container's navigation stack, animated.
  void push(const os::Ref<os::ui::ViewController>& page);
  // The progress overlay of the page's view.
  void showOverlay();
  void hideOverlays();

  // `then` with the page on the main queue (after `delay` seconds), when the page is still there.
  template <class Page, class Action>
  static void later(Page* page, Action then, double delay = 0) {
    os::Weak<Page> self(page);
    auto run = [self, then] {
      if (os::Ref<Page> alive = self.lock()) then(*alive);
    };
    if (delay > 0)
      os::RunLoop::main().after(delay, run);
    else
      os::RunLoop::main().post(run);
  }

  os::Ref<KYMYSettingDataManager> mainDataManager_;
  os::Ref<os::ui::Button> buttonClose_;
  bool lock_ = false;
  bool isHorizontal_ = false;
  os::ui::Rect navFrame_;
  os::Ref<os::ui::View> perfectView_;
};
