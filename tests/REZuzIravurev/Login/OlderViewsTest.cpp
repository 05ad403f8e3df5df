// The older generation's two form views: their frames upright and after the landscape hook, the
// delegate as the table's source, and the verification-code form's buttons wired only to the
// actions the delegate has.
#include <gtest/gtest.h>

#include "REZuzIravurev/Screens/Login/Older/KYForgetPWView.h"
#include "REZuzIravurev/Screens/Login/Older/KYLoginView.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::ui::Rect;

// Serves as the table's source and as the target of the form's buttons. The constructor's flag
// fixes what respondsToCommit answers, while re-sending is offered in either case, and the two
// counters tell which action a button reached.
class OlderDelegate : public os::Object, public KYForgetPWViewDelegate {
 public:
  explicit OlderDelegate(bool hasCommit) : hasCommit_(hasCommit) {}
  int numberOfRows(os::ui::TableView*, int) override { return 1; }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView*, os::ui::IndexPath) override {
    return os::ui::TableViewCell::make(os::ui::TableViewCellStyle::Default, "cell");
  }
  bool respondsToCommit() const override { return hasCommit_; }
  void commit(os::ui::Control*) override { ++commits; }
  bool respondsToReSend() const override { return true; }
  void reSendBtn(os::ui::Control*) override { ++resends; }
  int commits = 0, resends = 0;

 private:
  bool hasCommit_;
};

class LoginRows : public os::Object, public KYLoginViewDelegate {
 public:
  int numberOfRows(os::ui::TableView*, int) override { return 2; }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView*, os::ui::IndexPath) override {
    return os::ui::TableViewCell::make(os::ui::TableViewCellStyle::Default, "cell");
  }
};

// Rows under a titled section: the style alone would give the header 38 points.
class TitledRows : public LoginRows {
 public:
  // Only the title differs from LoginRows, so the two rows stay and any change in the content
  // height would come from the header.
  std::string titleForHeaderInSection(os::ui::TableView*, int) override { return "账号"; }
};

class OlderViews : public uitest::UiTest {};

TEST_F(OlderViews, TheAccountFormsTableFillsItsContainerAndWidensInLandscape) {
  auto view = os::make<KYLoginView>(Rect(0, 0, 302, 435));
  auto rows = os::make<LoginRows>();
  view->setDelegate(rows.get());
  // The container starts 46 points down and takes the rest of the height, 435 - 46 = 389. The
  // table's frame is relative to the container, hence its origin at 0.
  EXPECT_EQ(view->containerView()->frame(), Rect(0, 46, 302, 389));
  EXPECT_EQ(view->theTableView()->frame(), Rect(0, 0, 302, 389));
  EXPECT_EQ(view->theTableView()->style(), os::ui::TableViewStyle::Grouped);
  // The content size is read after a layout pass, which lets the table ask its source for the rows
  // first. Two rows of 44 with 10 above and below give 108.
  view->theTableView()->layoutIfNeeded();
  EXPECT_EQ(view->theTableView()->numberOfRows(0), 2);
  EXPECT_EQ(view->theTableView()->contentSize().height, 10 + 2 * 44 + 10) << "10-pt header and footer";
  // The hook widens both from 302 to 460, but the table no longer fills its container: it is 246
  // high in 276, which leaves 30 points below it.
  view->setupHorizontalFrame();
  EXPECT_EQ(view->theTableView()->frame(), Rect(0, 0, 460, 246));
  EXPECT_EQ(view->containerView()->frame(), Rect(0, 46, 460, 276));
}

TEST_F(OlderViews, TheCodeFormWiresOnlyTheActionsItsDelegateHas) {
  for (bool hasCommit : {true, false}) {
    auto view = os::make<KYForgetPWView>(Rect(0, 0, 302, 435));
    auto delegate = os::make<OlderDelegate>(hasCommit);
    view->setDelegate(delegate.get());
    EXPECT_EQ(view->theTableView()->dataSource(), delegate.get());
    EXPECT_EQ(view->prefixLbl()->text(), "验证码已经发往");
    EXPECT_EQ(view->commitBtn()->currentTitle(), "确定");
    // The event is sent straight to the control, so the test needs neither a window nor a hit
    // test.
    view->commitBtn()->sendActionsForControlEvents(os::ui::kControlEventTouchUpInside);
    view->reSendBtn()->sendActionsForControlEvents(os::ui::kControlEventTouchUpInside);
    // Without a commit action the count stays 0 while the re-send below still arrives, so one
    // missing action does not keep the other button from being wired.
    EXPECT_EQ(delegate->commits, hasCommit ? 1 : 0);
    EXPECT_EQ(delegate->resends, 1);
  }
  auto view = os::make<KYForgetPWView>(Rect(0, 0, 302, 435));
  // The button is centred: 20 points on the left, and 302 - 20 - 262 = 20 on the right.
  EXPECT_EQ(view->commitBtn()->frame(), Rect(20, 155, 262, 44));
  EXPECT_EQ(view->seperatorLine()->frame(), Rect(0, 185, 302, 3));
  view->setupHorizontalFrame();
  // In landscape the buttons move beside the table, which ends at 10 + 282 = 292. Both end at the
  // same edge, 314 + 128 = 318 + 124 = 442, 20 points short of the container's 462.
  const std::pair<os::ui::View*, Rect> landscape[] = {
      {view->containerView(), Rect(0, 64, 462, 229)}, {view->theTableView(), Rect(10, 40, 282, 60)},
      {view->commitBtn(), Rect(314, 50, 128, 44)},    {view->reSendBtn(), Rect(318, 150, 124, 44)},
      {view->prefixLbl(), Rect(20, 13, 121, 21)},     {view->contentLbl(), Rect(148, 11, 293, 21)},
      {view->seperatorLine(), Rect(0, 170, 462, 3)}};
  for (const auto& [v, frame] : landscape) EXPECT_EQ(v->frame(), frame);
}

TEST_F(OlderViews, TheOlderTablesHeadersAndFootersAreTenHighTitledOrNot) {
  auto rows = os::make<TitledRows>();
  auto login = os::make<KYLoginView>(Rect(0, 0, 302, 435));
  auto code = os::make<KYForgetPWView>(Rect(0, 0, 302, 435));
  // One source serves both tables in turn. The two heights are read before it is set, so they are
  // the tables' own and do not come from the source.
  for (os::ui::TableView* table : {login->theTableView(), code->theTableView()}) {
    EXPECT_EQ(table->sectionHeaderHeight(), 10);
    EXPECT_EQ(table->sectionFooterHeight(), 10);
    table->setDataSource(rows.get());
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentSize().height, 10 + 2 * 44 + 10);
  }
}

TEST_F(OlderViews, TheCodeFormsButtonsFollowItsCurrentDelegate) {
  auto view = os::make<KYForgetPWView>(Rect(0, 0, 302, 435));
  auto first = os::make<OlderDelegate>(true);
  view->setDelegate(first.get());
  {
    // Only this block holds `second`, so it is released at the closing brace while the view lives
    // on with its buttons wired.
    auto second = os::make<OlderDelegate>(true);
    view->setDelegate(second.get());
    view->commitBtn()->sendActionsForControlEvents(os::ui::kControlEventTouchUpInside);
    view->reSendBtn()->sendActionsForControlEvents(os::ui::kControlEventTouchUpInside);
    // One tap on each button must reach the new delegate once and the old one not at all. If
    // setDelegate added targets without removing the earlier ones, `first` would count here.
    EXPECT_EQ(first->commits + first->resends, 0) << "the old delegate's actions went with it";
    EXPECT_EQ(second->commits, 1);
    EXPECT_EQ(second->resends, 1);
  }
  // The delegate is gone: a tap reaches nobody.
  view->commitBtn()->sendActionsForControlEvents(os::ui::kControlEventTouchUpInside);
  // Sending both events after the delegate's end must neither touch the released object nor fall
  // back to `first`, whose counts are checked once more.
  view->reSendBtn()->sendActionsForControlEvents(os::ui::kControlEventTouchUpInside);
  EXPECT_EQ(first->commits + first->resends, 0);
}

}  // namespace
