#pragma once
// The fixture of the widget tests: the view-tree fixture with a key window, the keyboard down, the
// phone's screen (320 x 480 points at scale 2) unless a test takes the tablet's, and the rule
// that every image a widget asks for is in the kit's bundle.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "os/ui/Image.h"
#include "tests/os/ui/UiTestSupport.h"

namespace widgettest {

class WidgetTest : public uitest::EditingUiTest {
 protected:
  void TearDown() override {
    EXPECT_TRUE(KYResourceBundle::missingNames().empty())
        << "missing bundle image: " << KYResourceBundle::missingNames().front();
    uitest::EditingUiTest::TearDown();
  }
};

}  // namespace widgettest
