// Before any screens are installed, each operation of the SDK's screens object logs one line
// naming itself and shows nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "REZuzIravurev/KYScreens.h"
#include "os/ui/Application.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ScreensDefault, EachOperationLogsOneLineNamingItself) {
  ASSERT_EQ(KYScreens::install(nullptr), nullptr);
  // Windows that earlier cases keep for the process may be there; these operations make none.
  const std::size_t windows = os::ui::Application::shared().windows().size();
  struct Case {
    std::function<void()> call;
    const char* line;
  } cases[] = {
      {[] { KYScreens::current().toast("网络连接错误"); }, "KYScreens: toast (no screens installed)"},
      {[] { KYScreens::current().showLoading("登录中"); }, "KYScreens: showLoading (no screens installed)"},
      {[] { KYScreens::current().stopLoading(); }, "KYScreens: stopLoading (no screens installed)"},
  };
  for (const Case& c : cases) {
    vorta::test::ScopedLogCapture log;
    c.call();
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
  }
  EXPECT_EQ(os::ui::Application::shared().windows().size(), windows);
}

}  // namespace
