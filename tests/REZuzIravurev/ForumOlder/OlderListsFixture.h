#pragma once
// The older lists' tests: the older forum fixture with a box the pages are shown in (a
// navigation controller without a bar, 302 x 438 in the stand-in main view, on screen so its
// pages appear and disappear), and the older pages' slots emptied at the end.
#include <string>

#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzPostsCell.h"
#include "REZuzIravurev/Forum/Older/KYDisuzThreadViewController.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TableView.h"
#include "tests/REZuzIravurev/ForumOlder/OlderForumFixture.h"

namespace olderlists {

class OlderListsTest : public olderforum::OlderForumTest {
 protected:
  void TearDown() override {
    KYDiscuzOlderPages::shared() = KYDiscuzOlderPages{};
    KYDisuzThreadViewController::personalPage() = nullptr;
    close();
    olderforum::OlderForumTest::TearDown();
  }

  // `page` as the root page of a box (a plain one unless given), on screen.
  os::ui::NavigationController* show(const os::Ref<os::ui::ViewController>& page,
                                     os::Ref<os::ui::NavigationController> custom = nullptr,
                                     const os::ui::Rect& frame = os::ui::Rect(9, 21, 302, 438)) {
    close();
    box = custom ? custom : os::ui::NavigationController::make();
    box->setNavigationBarHidden(true);
    box->view()->setFrame(frame);
    mainView->insertSubviewBelow(os::Ref<os::ui::View>(box->view()), messageView.get());
    box->pushViewController(page, false);
    box->beginAppearance(true, false);
    box->endAppearance(false);
    os::ui::Driver::advance(0);
    return box.get();
  }
  void close() {
    if (!box) return;
    os::waitForDetachedThreads(20);
    os::RunLoop::main().runUntilIdle();
    box->beginAppearance(false, false);
    box->endAppearance(false);
    box->view()->removeFromSuperview();
    box = nullptr;
    os::ui::Driver::advance(4);  // messages fade
  }
  // Every running request ends and its reply is handled.
  static void settle() {
    finishRequests();
    deliver();
    os::ui::Driver::advance(0);
  }
  static nlohmann::json form(const nlohmann::json& request) { return paramsFrom(request, "form"); }
  static bool shows(const std::string& text) {
    for (const std::string& shown : os::ui::Driver::shownTexts())
      if (shown == text) return true;
    return false;
  }
  // The subject of a list's first row as its cell shows it.
  static std::string firstSubject(os::ui::TableView* table) {
    os::ui::Driver::layout();
    auto* cell = dynamic_cast<KYDiscuzPostsCell*>(table->cellForRow(os::ui::IndexPath{0, 0}));
    return cell ? cell->labelTitle()->text() : std::string();
  }

  os::Ref<os::ui::NavigationController> box;
};

}  // namespace olderlists
