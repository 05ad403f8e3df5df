// The web engine is a module opened with the first web view: a run that makes none never opens
// it, and a machine without it still makes web views (blank, their loads failing) and says on the
// first one what is missing. Each case runs in a process of its own: a module, once opened or
// refused, stays so for the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "os/ui/WebView.h"
#include "os/web/Web.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

bool mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(library) != std::string::npos) return true;
  }
  return false;
}

TEST(WebEngineModuleTest, TheEngineAndWebKitAreLoadedWithTheFirstWebViewOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run1 = [&] {
    bool shown = os::web::install();
    bool before = shown && !mapped("libvorta_web.so") && !mapped("libwebkit2gtk") && !os::web::available();
    os::Ref<os::ui::WebView> web = os::ui::WebView::make(os::ui::Rect(0, 0, 320, 480));
    bool after = mapped("libvorta_web.so") && mapped("libwebkit2gtk") && web->engine() != nullptr &&
                 os::web::available();
    std::exit(before && after ? 0 : 1);
  };
  EXPECT_EXIT(run1(), ::testing::ExitedWithCode(0), "");
}

TEST(WebEngineModuleTest, WithoutTheModuleAWebViewHasNoEngineAndTheLogSaysWhatIsMissing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run2 = [&] {
    vorta::test::TempDir empty;
    vorta::test::ScopedSetting folder{"os.moduleDir", empty.path()};
    vorta::test::ScopedLogCapture log;
    bool shown = os::web::install();
    os::Ref<os::ui::WebView> web = os::ui::WebView::make(os::ui::Rect(0, 0, 320, 480));
    os::Ref<os::ui::WebView> second = os::ui::WebView::make(os::ui::Rect(0, 0, 320, 480));
    const std::string said = log.text();
    const std::string line = "the web engine (WebKitGTK 4.1) is not available: ";
    bool once = said.find(line) != std::string::npos && said.find(line) == said.rfind(line);
    bool named = said.find("libvorta_web.so") != std::string::npos;
    std::exit(shown && once && named && !web->engine() && !second->engine() && !os::web::available() ? 0 : 1);
  };
  EXPECT_EXIT(run2(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
