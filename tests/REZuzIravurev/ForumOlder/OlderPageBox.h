#pragma once
// The older window's box for pages under test: a navigation controller without its bar, its view
// placed in the fixture's stand-in main view at the box's place (302 x 438 in portrait, or another
// width), shown, with the window's close button (tag 188) over its corner.
#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "os/ui/Button.h"
#include "os/ui/NavigationController.h"
#include "tests/REZuzIravurev/ForumOlder/OlderForumFixture.h"

namespace olderforum {

class OlderPageTest : public OlderForumTest {
 protected:
  // The box of that size in the main view, with a plain root page.
  void makeBox(double width = 302, double height = 438) {
    root = os::ui::ViewController::make();
    box = os::ui::NavigationController::make(root);
    box->setNavigationBarHidden(true);
    box->view()->setFrame(os::ui::Rect((320 - width) / 2, 21, width, height));
    mainView->insertSubviewBelow(held(box->view()), messageView.get());
    close = os::ui::Button::make(os::ui::ButtonType::Custom, os::ui::Rect(width + 3, -7, 30, 30));
    close->setTag(KYDiscuzBasicViewController::kCloseButtonTag);
    mainView->addSubview(close);
    box->beginAppearance(true, false);
    box->endAppearance(false);
  }
  void push(const os::Ref<os::ui::ViewController>& page) {
    if (!box) makeBox();
    box->pushViewController(page, false);
    os::ui::Driver::advance(0);
  }
  template <class T>
  static os::Ref<T> held(T* p) { return os::Ref<T>(p); }

  os::Ref<os::ui::ViewController> root;
  os::Ref<os::ui::NavigationController> box;
  os::Ref<os::ui::Button> close;
};

}  // namespace olderforum
