#pragma once
// What the outside-account page tests share: whether the provider's sign-in page is drawn, read
// from the key window's pixels near the bottom centre of the web view, and the player signing in
// there through the driver.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "os/foundation/RunLoop.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "os/ui/ImageContext.h"
#include "os/ui/WebView.h"

namespace oauthtest {

inline bool pageColourShown(os::ui::WebView* web, std::array<int, 3> colour) {
  os::Ref<os::ui::Image> shot = os::ui::ImageContext::keyWindowImage();
  const os::ui::Point p =
      web->convertPointTo(os::ui::Point{web->bounds().size.width / 2, web->bounds().size.height - 20}, nullptr);
  const int x = int(p.x * shot->scale()), y = int(p.y * shot->scale());
  const std::uint8_t* px = &shot->pixels()[(std::size_t(y) * shot->pixelWidth() + x) * 4];
  return std::abs(px[0] - colour[0]) < 5 && std::abs(px[1] - colour[1]) < 5 && std::abs(px[2] - colour[2]) < 5;
}

// Waits for the sign-in form, checks its colour on the screen, fills it and sends it.
inline void signIn(os::ui::WebView* web, std::array<int, 3> colour) {
  using os::ui::Driver;
  auto until = [](const std::function<bool()>& done) { return os::RunLoop::main().runUntil(done, 20); };
  ASSERT_TRUE(until([&] { return Driver::webHTML(web).find("id=\"submit\"") != std::string::npos; }));
  ASSERT_TRUE(until([&] {
    os::RunLoop::main().advance(1.0 / 60);
    return pageColourShown(web, colour);
  })) << "the provider's page is drawn";
  ASSERT_TRUE(Driver::tapWebElement(web, "#account"));
  ASSERT_TRUE(until([&] { return web->evaluateScript("document.activeElement.id") == "account"; }));
  Driver::typeText("player one");
  EXPECT_EQ(web->evaluateScript("document.getElementById('account').value"), "player one");
  ASSERT_TRUE(Driver::tapWebElement(web, "#submit"));
}

}  // namespace oauthtest
