// The view tree drawn over the running game scene on the headless platform view, read back.
#include <gtest/gtest.h>

#include <fstream>

#include "os/foundation/RunLoop.h"
#include "os/ui/Compositor.h"
#include "os/ui/Button.h"
#include "os/ui/Driver.h"
#include "os/ui/Image.h"
#include "os/ui/TableView.h"
#include "os/ui/TextField.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"
#include "projects/VorTa/Classes/ClientLaunch.h"
#include "tessera/director/Director.h"
#include "tessera/platform/linux/CCEAGLView.h"
#include "tessera/scene/Scene.h"
#include "tessera/sprites/Sprite.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"

namespace {

using vorta::test::Rgba;

const Rgba kGameBackground = {vorta::kClientBackground[0], vorta::kClientBackground[1], vorta::kClientBackground[2], 255};
const Rgba kOverlayRed = {255, 0, 0, 255};

TEST(Overlay, ARedViewShowsExactlyWhereItIsOverTheGameScene) {
    vorta::test::ScopedManualClock clock;
    vorta::test::ScopedSetting headless("gl.mode", "headless");
    tessera::CCEAGLView* view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    os::RunLoop::main().advance(1.0 / 60);
    auto* scene = tessera::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    auto* emblem = dynamic_cast<tessera::Sprite*>(scene->getChildByTag(vorta::kClientEmblemTag));
    ASSERT_NE(emblem, nullptr);

    // 10 x 10 points at (20, 30): 20 x 20 pixels at (40, 60) at scale 2.
    os::Ref<os::ui::View> red = os::ui::View::make(os::ui::Rect(20, 30, 10, 10));
    red->setBackgroundColor(os::ui::Color::rgba(1, 0, 0));
    view->uiView()->addSubview(red);
    long redraws = os::ui::Compositor::shared().redraws();
    for (int i = 0; i < 3; ++i) {
        os::RunLoop::main().advance(1.0 / 60);
        int w = 0, h = 0;
        std::vector<std::uint8_t> shot = os::ui::Driver::screenshot(&w, &h);
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 960);
        // The whole square is red, the pixels around it are the game's, and the game still
        // draws the rest (the engine's GL state survived the overlay).
        EXPECT_EQ(vorta::test::countPixelsNear(shot, 640, 40, 60, 60, 80, kOverlayRed, 0), 400);
        for (auto [x, y] : {std::pair{39, 70}, {60, 70}, {50, 59}, {50, 80}, {10, 10}, {630, 950}})
            EXPECT_TRUE(vorta::test::pixelNear(shot, 640, 960, x, y, kGameBackground, 0)) << x << ", " << y;
        // The emblem's top-left quadrant, in the middle of the screen.
        EXPECT_TRUE(vorta::test::pixelNear(shot, 640, 960, 320 - 40, 480 - 40, {32, 64, 128, 255}, 0));
        EXPECT_EQ(shot, vorta::readLastFrame(view));
    }
    // Drawn once for the new view, not again for unchanged frames.
    EXPECT_EQ(os::ui::Compositor::shared().redraws(), redraws + 1);

    // A change shows in the next frame; a hidden view leaves the game's pixels.
    red->setCenter(os::ui::Point{100, 100});
    os::RunLoop::main().advance(1.0 / 60);
    std::vector<std::uint8_t> shot = os::ui::Driver::screenshot();
    EXPECT_EQ(vorta::test::countPixelsNear(shot, 640, 190, 190, 210, 210, kOverlayRed, 0), 400);
    EXPECT_TRUE(vorta::test::pixelNear(shot, 640, 960, 50, 70, kGameBackground, 0));
    red->setHidden(true);
    os::RunLoop::main().advance(1.0 / 60);
    shot = os::ui::Driver::screenshot();
    EXPECT_EQ(vorta::test::countPixelsNear(shot, 640, 0, 0, 640, 960, kOverlayRed, 0), 0);

    red->removeFromSuperview();
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    delete view;
}

// Every pixel of the screenshot is the game's frame with the tree's own image laid over it, for a
// panel of tiles of every sort: empty corners, a translucent fill, an opaque button, text and a
// border (the compositor blends one-colour tiles as their colour and copies opaque ones).
TEST(Overlay, ThePanelOverTheGameIsTheTreesImageLaidOverTheGamesFrame) {
    vorta::test::ScopedManualClock clock;
    vorta::test::ScopedSetting headless("gl.mode", "headless");
    tessera::CCEAGLView* view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    os::RunLoop::main().advance(1.0 / 60);
    std::vector<std::uint8_t> game = os::ui::Driver::screenshot();
    ASSERT_EQ(game.size(), 640u * 960u * 4u);

    os::Ref<os::ui::View> panel = os::ui::View::make(os::ui::Rect(31, 117, 241, 183));
    panel->setBackgroundColor(os::ui::Color::rgba(1, 1, 1, 0.9));
    panel->layer()->setCornerRadius(8);
    panel->layer()->setBorderWidth(1);
    panel->layer()->setBorderColor(os::ui::Color::rgba(0.5, 0.5, 0.5));
    panel->addSubview(os::ui::Label::make(os::ui::Rect(20, 20, 200, 30), "登录 Sign in"));
    os::Ref<os::ui::View> button = os::ui::View::make(os::ui::Rect(20, 120, 200, 40));
    button->setBackgroundColor(os::ui::Color::rgba(0.2, 0.5, 0.9));
    panel->addSubview(button);
    os::Ref<os::ui::View> veil = os::ui::View::make(os::ui::Rect(200, 500, 100, 100));
    veil->setBackgroundColor(os::ui::Color::rgba(0, 0, 0, 0.5));
    view->uiView()->addSubview(panel);
    view->uiView()->addSubview(veil);
    for (int frame = 0; frame < 2; ++frame) {  // drawn, then only composited again
        os::RunLoop::main().advance(1.0 / 60);
        std::vector<std::uint8_t> shot = os::ui::Driver::screenshot();
        std::vector<std::uint8_t> tree = os::ui::Compositor::renderTree(640, 960, 2);
        ASSERT_EQ(shot.size(), tree.size());
        long wrong = 0, inked = 0;
        for (std::size_t i = 0; i < shot.size(); i += 4) {
            int a = tree[i + 3];
            inked += a != 0;
            for (int c = 0; c < 3; ++c) {
                int expected = tree[i + c] + (game[i + c] * (255 - a) + 127) / 255;
                if (std::abs(shot[i + c] - expected) > 1) {
                    ++wrong;
                    break;
                }
            }
        }
        EXPECT_GT(inked, 482 * 366 - 1000);
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    }

    panel->removeFromSuperview();
    veil->removeFromSuperview();
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    delete view;
}

// Four rows of a table.
class FormRows final : public os::Object, public os::ui::TableViewDataSource {
public:
    int numberOfRows(os::ui::TableView*, int) override { return 4; }
    os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override {
        os::Ref<os::ui::TableViewCell> cell = table->dequeueReusableCell("row");
        if (!cell) cell = os::ui::TableViewCell::make(os::ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("Server " + std::to_string(path.row + 1));
        return cell;
    }
};

// A sample form over the game: two text fields, a button and a table show where they were laid
// out. The screenshot is saved (test output "sample_form.png") when a check fails.
TEST(Overlay, ASampleFormShowsItsControlsWhereTheyWereLaidOut) {
    vorta::test::ScopedManualClock clock;
    vorta::test::ScopedSetting headless("gl.mode", "headless");
    tessera::CCEAGLView* view = vorta::launchEngine();
    ASSERT_NE(view, nullptr);
    os::RunLoop::main().advance(1.0 / 60);

    const os::ui::Color grey = os::ui::Color::rgba(0.2, 0.2, 0.2), blue = os::ui::Color::rgba(0.2, 0.5, 0.9);
    os::Ref<os::ui::View> form = os::ui::View::make(os::ui::Rect(20, 60, 280, 360));
    form->setBackgroundColor(grey);
    os::Ref<os::ui::TextField> account = os::ui::TextField::make(os::ui::Rect(20, 20, 240, 36));
    account->setBorderStyle(os::ui::TextBorderStyle::RoundedRect);
    account->setPlaceholder("Account");
    os::Ref<os::ui::TextField> password = os::ui::TextField::make(os::ui::Rect(20, 66, 240, 36));
    password->setBorderStyle(os::ui::TextBorderStyle::RoundedRect);
    password->setSecureTextEntry(true);
    password->setText("secret");
    os::Ref<os::ui::Button> login = os::ui::Button::make(os::ui::ButtonType::Custom, os::ui::Rect(20, 116, 240, 44));
    login->setBackgroundColor(blue);
    login->setTitle("Log in", os::ui::kControlStateNormal);
    os::Ref<os::ui::TableView> servers = os::ui::TableView::make(os::ui::Rect(20, 176, 240, 176));
    auto rows = os::make<FormRows>();
    servers->setDataSource(rows.get());
    for (const os::Ref<os::ui::View>& v : std::vector<os::Ref<os::ui::View>>{account, password, login, servers})
        form->addSubview(v);
    view->uiView()->addSubview(form);
    os::RunLoop::main().advance(1.0 / 60);
    int w = 0, h = 0;
    std::vector<std::uint8_t> shot = os::ui::Driver::screenshot(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 960);

    // Screen pixels at scale 2 of a point in the form.
    auto at = [&](double x, double y) {
        return std::pair<int, int>{static_cast<int>((20 + x) * 2), static_cast<int>((60 + y) * 2)};
    };
    auto is = [&](std::pair<int, int> p, const os::ui::Color& c) {
        Rgba want = {static_cast<std::uint8_t>(c.r * 255 + 0.5), static_cast<std::uint8_t>(c.g * 255 + 0.5),
                     static_cast<std::uint8_t>(c.b * 255 + 0.5), 255};
        return vorta::test::pixelNear(shot, 640, 960, p.first, p.second, want, 1);
    };
    const os::ui::Color white = os::ui::Color::rgba(1, 1, 1);
    bool ok = true;
    auto check = [&](bool good, const char* what) {
        EXPECT_TRUE(good) << what;
        ok = ok && good;
    };
    check(is(at(250, 38), white), "the account field's right end");
    check(is(at(250, 84), white), "the password field's right end");
    check(is(at(10, 38), grey), "the form left of the fields");
    check(is(at(140, 61), grey), "the form between the fields");
    check(is(at(25, 138), blue), "the button");
    check(is(at(140, 168), grey), "the form above the table");
    for (int row = 0; row < 4; ++row) check(is(at(250, 176 + 44 * row + 10), white), "a row of the table");
    // Dark ink of the bullets and the rows' titles, light ink of the button's title.
    auto inked = [&](double x0, double y0, double x1, double y1, bool dark) {
        int n = 0;
        for (int y = at(x0, y0).second; y < at(x1, y1).second; ++y)
            for (int x = at(x0, y0).first; x < at(x1, y1).first; ++x) {
                const std::uint8_t* p = &shot[(static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4];
                n += dark ? p[0] < 80 : p[0] > 200 && p[2] > 200;
            }
        return n;
    };
    check(inked(27, 70, 120, 98, true) > 20, "the password's bullets");
    check(inked(100, 120, 180, 156, false) > 20, "the button's title");
    check(inked(30, 176, 150, 220, true) > 20, "the first row's title");
    if (!ok) {
        std::string png = os::ui::Image::fromPixels(640, 960, shot)->pngData();
        std::ofstream(vorta::test::outputDir() + "/sample_form.png", std::ios::binary) << png;
    }

    form->removeFromSuperview();
    tessera::Director::getInstance()->end();
    os::RunLoop::main().advance(1.0 / 60);
    delete view;
}

}  // namespace
