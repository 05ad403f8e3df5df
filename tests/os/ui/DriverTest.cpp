// The test driver finds shown views by text, tag and kind, front window first, and reads texts.
#include <gtest/gtest.h>

#include "os/ui/Driver.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"
#include "tests/os/ui/UiTestSupport.h"

namespace {

using os::Ref;
using os::ui::Driver;
using os::ui::Label;
using os::ui::Rect;

class DriverFinds : public uitest::UiTest {};

TEST_F(DriverFinds, ShownViewsByTextTagAndKindFrontWindowFirst) {
  Ref<os::ui::Window> back = os::ui::Window::make();
  Ref<os::ui::Window> alert = os::ui::Window::make();
  alert->setWindowLevel(os::ui::kWindowLevelAlert);
  back->makeKeyAndVisible();
  Ref<Label> title = Label::make(Rect(0, 0, 100, 20), "登录");
  title->setTag(300);
  Ref<Label> hint = Label::make(Rect(0, 20, 100, 20), "hint");
  back->addSubview(title);
  back->addSubview(hint);
  Ref<Label> toast = Label::make(Rect(0, 0, 100, 20), "toast");
  alert->addSubview(toast);

  EXPECT_EQ(Driver::findByText("登录"), title.get());
  EXPECT_EQ(Driver::findByTag(300), title.get());
  // The alert window is hidden: nothing of it is shown yet.
  EXPECT_EQ(Driver::findByText("toast"), nullptr);
  EXPECT_EQ(Driver::shownTexts(), (std::vector<std::string>{"登录", "hint"}));
  alert->setHidden(false);
  EXPECT_EQ(Driver::findByKind(os::ui::ViewKind::Label), toast.get());
  EXPECT_EQ(Driver::findAllByKind(os::ui::ViewKind::Label).size(), 3u);
  // A hidden view and what it holds are not shown.
  hint->setHidden(true);
  EXPECT_EQ(Driver::findByText("hint"), nullptr);
  EXPECT_EQ(Driver::shownTexts(), (std::vector<std::string>{"toast", "登录"}));
  // A tap lands where the hit test puts it: on the toast in front, not the title under it.
  EXPECT_FALSE(Driver::tap(title.get()));
  EXPECT_TRUE(Driver::tap(toast.get()));
}

}  // namespace
