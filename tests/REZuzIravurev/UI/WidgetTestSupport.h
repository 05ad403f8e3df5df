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

// The flat colour a bundle image is filled with (its middle pixel, straight RGBA).
inline std::array<int, 4> bundleColour(const char* name) {
  os::Ref<os::ui::Image> image = KYResourceBundle::image(name);
  if (!image) return {-1, -1, -1, -1};
  const int x = image->pixelWidth() / 2, y = image->pixelHeight() / 2;
  const std::uint8_t* p = &image->pixels()[(static_cast<std::size_t>(y) * image->pixelWidth() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace widgettest
