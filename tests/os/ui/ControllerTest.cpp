// The controller life cycle, modal presentation and the navigation stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/ui/NavigationController.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

class Controllers : public uitest::UiTest {};

using os::Ref;
using os::ui::NavigationController;
using os::ui::ViewController;
using os::ui::Window;

// Notes each life-cycle call as "name event" in a log shared by several controllers, so the order
// between them can be compared. The log is held by plain pointer and must outlive the controller,
// which is why the tests declare it first.
class Logged final : public ViewController {
 public:
  Logged(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  static Ref<Logged> make(std::string name, std::vector<std::string>* log) {
    return os::make<Logged>(std::move(name), log);
  }
  void loadView() override {
    note("load");
    // The base class creates the view; without this call there would be no view to show. The note
    // comes first, so "load" is logged ahead of "did load".
    ViewController::loadView();
  }
  void viewDidLoad() override { note("did load"); }
  void viewWillAppear(bool) override { note("will appear"); }
  void viewDidAppear(bool) override { note("did appear"); }
  void viewWillDisappear(bool) override { note("will disappear"); }
  void viewDidDisappear(bool) override { note("did disappear"); }

 private:
  void note(const char* what) { log_->push_back(name_ + " " + what); }
  std::string name_;
  std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

TEST_F(Controllers, TheViewLoadsOnceOnFirstUse) {
  Log log;
  Ref<Logged> c = Logged::make("a", &log);
  // Asking whether the view is loaded does not load it, as the empty log confirms.
  EXPECT_FALSE(c->isViewLoaded());
  EXPECT_TRUE(log.empty());
  // The first call to view() loads the view; the second returns the same pointer and adds nothing
  // to the log.
  os::ui::View* v = c->view();
  EXPECT_EQ(c->view(), v);
  EXPECT_EQ(log, (Log{"a load", "a did load"}));
  EXPECT_EQ(v->viewController(), c.get());
}

TEST_F(Controllers, PresentAndDismissRunTheAppearanceCallsThenTheCompletionOnce) {
  Log log;
  Ref<Window> window = Window::make();
  Ref<Logged> root = Logged::make("root", &log);
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  // Brings the root into the appeared state by hand, and the log is then cleared so that it holds
  // nothing but the presentation.
  root->beginAppearance(true, false);
  root->endAppearance(false);
  log.clear();

  Ref<Logged> modal = Logged::make("modal", &log);
  int completions = 0;
  root->presentViewController(modal, true, [&] {
    log.push_back("completion");
    ++completions;
  });
  // The modal view loads before its first appearance call. Both "will" calls come before both
  // "did" calls, and the completion is last. The log is compared directly after
  // presentViewController, so even with animation everything has run by the time it returns.
  EXPECT_EQ(log, (Log{"modal load", "modal did load", "modal will appear", "root will disappear",
                      "root did disappear", "modal did appear", "completion"}));
  EXPECT_EQ(root->presentedViewController(), modal.get());
  EXPECT_EQ(modal->presentingViewController(), root.get());
  // The modal view joins the presenter's window and fills its bounds.
  EXPECT_EQ(modal->view()->window(), window.get());
  EXPECT_EQ(modal->view()->frame(), window->bounds());
  // Presenting again while one is shown does nothing.
  root->presentViewController(Logged::make("other", &log), false);
  // The first modal stays in place; the refused controller is not queued for later.
  EXPECT_EQ(root->presentedViewController(), modal.get());

  log.clear();
  // The presented controller dismisses itself through its presenter.
  modal->dismissViewController(true, [&] {
    log.push_back("completion");
    ++completions;
  });
  // The pattern is mirrored: the leaving modal is told first and the root appears again, without
  // loading a second time.
  EXPECT_EQ(log, (Log{"modal will disappear", "root will appear", "modal did disappear", "root did appear",
                      "completion"}));
  // The counter is shared by both calls: one completion from presenting and one from dismissing.
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(modal->view()->superview(), nullptr);
  // Nothing presented: the completion still runs.
  root->dismissViewController(false, [&] { ++completions; });
  EXPECT_EQ(completions, 3);
}

TEST_F(Controllers, NavigationPushPopAndPopToRootInOrder) {
  Log log;
  Ref<Window> window = Window::make();
  Ref<Logged> a = Logged::make("a", &log);
  Ref<NavigationController> nav = NavigationController::make(a);
  std::vector<std::string> shown;
  // Reduces the shown controller to "a" or "other" by comparing addresses, so b and c are not told
  // apart.
  nav->didShowViewController = [&](NavigationController&, ViewController& c, bool) {
    shown.push_back(&c == a.get() ? "a" : "other");
  };
  window->setRootViewController(nav);
  // The navigation controller passes its own appearance on to its top controller, which is how a
  // gets its calls below.
  nav->beginAppearance(true, false);
  nav->endAppearance(false);
  EXPECT_EQ(log, (Log{"a load", "a did load", "a will appear", "a did appear"}));
  EXPECT_EQ(a->navigationController(), nav.get());
  log.clear();

  Ref<Logged> b = Logged::make("b", &log), c = Logged::make("c", &log);
  nav->pushViewController(b, true);
  nav->pushViewController(c, false);
  // A push tells the outgoing controller first, unlike the modal case, where the incoming one
  // leads. Each view loads only when its controller is pushed, between the two "will" calls.
  EXPECT_EQ(log, (Log{"a will disappear", "b load", "b did load", "b will appear", "a did disappear",
                      "b did appear", "b will disappear", "c load", "c did load", "c will appear",
                      "b did disappear", "c did appear"}));
  // The content frame checked next is the 480-point height less the bar: 480 - 44 = 436.
  EXPECT_EQ(nav->topViewController(), c.get());
  // The top view sits under the 44-point bar.
  EXPECT_EQ(c->view()->frame(), os::ui::Rect(0, 44, 320, 436));
  EXPECT_EQ(c->view()->superview(), nav->view());
  // A covered controller's view is taken out of the hierarchy, though the controller stays on the
  // stack.
  EXPECT_EQ(b->view()->superview(), nullptr);
  log.clear();

  EXPECT_EQ(nav->popViewController(true), Ref<ViewController>(c));
  // b appears again with its existing view, so there is no load line.
  EXPECT_EQ(log, (Log{"c will disappear", "b will appear", "c did disappear", "b did appear"}));
  // Puts c back, making the stack a, b, c again for the pop to the root.
  nav->pushViewController(c, false);
  log.clear();
  auto popped = nav->popToRootViewController(true);
  // Both b and c are returned, but b was covered and gets no appearance calls; only c and a take
  // part in the change.
  EXPECT_EQ(popped.size(), 2u);
  EXPECT_EQ(log, (Log{"c will disappear", "a will appear", "c did disappear", "a did appear"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(b->parentViewController(), nullptr);
  // The root stays.
  EXPECT_FALSE(nav->popViewController(false));

  // A new stack shows its top; a hidden bar gives the content the whole view.
  log.clear();
  nav->setNavigationBarHidden(true);
  // b goes in below the top without appearing, and a leaves the stack altogether.
  nav->setViewControllers({b, c}, false);
  EXPECT_EQ(log, (Log{"a will disappear", "c will appear", "a did disappear", "c did appear"}));
  EXPECT_EQ(c->view()->frame(), os::ui::Rect(0, 0, 320, 480));
  EXPECT_TRUE(nav->navigationBar()->isHidden());
  EXPECT_EQ(shown.back(), "other");
}

}  // namespace
