// The widgets' looks and sizes as the factory makes them: colours from numbers, the shadow and
// image buttons' frames, the fields' widths and insets, the type buttons' backgrounds by style and
// system version, the labels' styles and keyword ranges, and the segmented row's layout.
#include <numbers>

#include "REZuzIravurev/UI/Hex.h"
#include "REZuzIravurev/UI/KYPlaceHolderTextView.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "os/ui/Driver.h"
#include "os/ui/Layer.h"
#include "tests/REZuzIravurev/UI/WidgetTestSupport.h"

namespace {

using os::Ref;
using os::ui::Color;
using os::ui::Image;
using os::ui::Rect;

// An opaque white image of w by h: every byte is 255, four bytes a pixel. The callers care about
// its size alone. The cast comes first so that the whole product is computed in size_t rather than
// int.
Ref<Image> solid(int w, int h) {
  return Image::fromPixels(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
}

// Alpha gets a wider margin than the colour channels: a value that has passed through a float, as
// 0.9 may, is about 2e-8 off the double, which 1e-9 would reject and 1e-6 lets through.
void expectColour(const Color& c, double r, double g, double b, double a) {
  EXPECT_NEAR(c.r, r, 1e-9);
  EXPECT_NEAR(c.g, g, 1e-9);
  EXPECT_NEAR(c.b, b, 1e-9);
  EXPECT_NEAR(c.a, a, 1e-6);
}

// Nothing is rendered in these tests. They read the widgets' own properties, and call
// layoutIfNeeded first where a position is settled by layout.
class WidgetLooks : public widgettest::WidgetTest {
 protected:
  KYUIGenerator* ui = KYUIGenerator::kyUIGenerator();
};

TEST_F(WidgetLooks, ColoursComeFromTheNumbersBytes) {
  // One byte for each channel, from the top: D4 is 212, 5C is 92 and 51 is 81, each divided by
  // 255. The form without an alpha is opaque.
  expectColour(Hex::colorWithRGBHex(0xD45C51), 212 / 255.0, 92 / 255.0, 81 / 255.0, 1);
  // Here the top byte is the alpha: 0x80 is 128, so 128 / 255, a little over one half.
  expectColour(Hex::colorWithARGBHex(0x80FFFFFF), 1, 1, 1, 128 / 255.0);
  expectColour(Hex::colorWithRGBHex(0x12FF0000, 0.5f), 1, 0, 0, 0.5);  // the top byte is ignored
  expectColour(Hex::colorWithARGBHex(0xFF000000), 0, 0, 0, 1);         // taken unsigned
  expectColour(Hex::whiteColorWithAlpha(0.25f), 1, 1, 1, 0.25);
  expectColour(Hex::blackColorWithAlpha(0.75f), 0, 0, 0, 0.75);
}

// A KYUIGenerator constructed directly answers null from its factory methods, while the shared
// object from kyUIGenerator() makes real widgets. The top-bar label is the exception, null even
// from the shared one.
TEST_F(WidgetLooks, TheFactoryIsOneObjectAndItsBaseMakesNothing) {
  EXPECT_EQ(KYUIGenerator::kyUIGenerator(), ui);
  EXPECT_EQ(ui->kyTopBarLabelWithFrame(Rect(0, 0, 100, 20)), nullptr);
  KYUIGenerator base;
  EXPECT_EQ(base.kyLabelWithFrame(Rect()), nullptr);
  EXPECT_EQ(base.kyTypeButtonWithFrame(Rect(), 0, "x"), nullptr);
  EXPECT_EQ(base.kyImageViewWithImage(solid(2, 2), Rect()), nullptr);
}

// The shadow button adds 2 to the width and height asked for. The image one ignores the size asked
// for and takes the image's plus 2, so 30 x 20 gives 32 x 22 and no image gives 2 x 2. The BG
// field raises a width of 80 to 100 and keeps 120. The back button is 54 x 49 whatever it is
// given, and the image view keeps its frame although its image is 10 x 10.
TEST_F(WidgetLooks, FactorySizesFollowTheirRules) {
  struct Case {
    const char* what;
    // Held by value: each widget in the table is a temporary that is released once its frame has
    // been read, before the loop runs.
    Rect made, expected;
  } cases[] = {
      {"shadow button", ui->kyShadowButtonWithFrame(Rect(3, 4, 40, 20))->frame(), Rect(3, 4, 42, 22)},
      {"image shadow 30x30", ui->kyImgShadowButtonWithFrame(Rect(7, 8, 100, 100), solid(30, 30))->frame(),
       Rect(7, 8, 32, 32)},
      {"image shadow 30x20", ui->kyImgShadowButtonWithFrame(Rect(5, 5, 1, 1), solid(30, 20))->frame(),
       Rect(5, 5, 32, 22)},
      {"image shadow without image", ui->kyImgShadowButtonWithFrame(Rect(5, 5, 9, 9), nullptr)->frame(),
       Rect(5, 5, 2, 2)},
      {"BG field 80", ui->kyBGTextFieldWithFrame(Rect(0, 0, 80, 36), "账号")->frame(), Rect(0, 0, 100, 36)},
      {"BG field 120", ui->kyBGTextFieldWithFrame(Rect(0, 0, 120, 36), "账号")->frame(), Rect(0, 0, 120, 36)},
      {"back button", os::make<KYBackButton>(Rect(10, 10, 100, 100))->frame(), Rect(10, 10, 54, 49)},
      {"image view", ui->kyImageViewWithImage(solid(10, 10), Rect(1, 2, 30, 40))->frame(), Rect(1, 2, 30, 40)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.made, c.expected) << c.what;
}

TEST_F(WidgetLooks, LabelsTakeTheirStyles) {
  Ref<KYLabel> plain = ui->kyLabelWithFrame(Rect(0, 0, 100, 20));
  EXPECT_EQ(plain->font(), os::ui::Font::system(14));
  EXPECT_EQ(plain->textColor(), Hex::colorWithRGBHex(0x242424));
  EXPECT_EQ(plain->backgroundColor(), Color::clear());

  Ref<KYShadowLabel> shadow = ui->kyShadowLabelWithFrame(Rect(0, 0, 100, 20));
  // The factory's shadow label starts in style 0, dark text over a light shadow. One made directly
  // starts in style 1, as the last check of this group shows.
  EXPECT_EQ(shadow->kyLabelStyle(), 0);
  EXPECT_EQ(shadow->font(), os::ui::Font::system(12));
  EXPECT_EQ(shadow->shadowOffset(), (os::ui::Size{0, 1}));
  expectColour(shadow->textColor(), 0, 0, 0, 0.9);
  expectColour(*shadow->shadowColor(), 1, 1, 1, 0.75);
  // Changing the style of an existing label replaces both colours at once: style 3 is the reverse
  // of style 0, white text at 0.9 over a black shadow at 0.75.
  shadow->setKyLabelStyle(3);
  expectColour(shadow->textColor(), 1, 1, 1, 0.9);
  expectColour(*shadow->shadowColor(), 0, 0, 0, 0.75);
  EXPECT_EQ(os::make<KYShadowLabel>(Rect())->kyLabelStyle(), 1);

  // Style 7 is the default style; style 1 its own; the default-colour form recolours the default.
  Ref<KYCNVLabel> byDefault = ui->kyCNVLabelWithFrame(Rect(0, 0, 200, 40));
  Ref<KYCNVLabel> seven = ui->kyCNVLabelWithFrame(Rect(0, 0, 200, 40), 7);
  Ref<KYCNVLabel> one = ui->kyCNVLabelWithFrame(Rect(0, 0, 200, 40), 1);
  Ref<KYCNVLabel> dark = ui->kyCNVLabelWithDefaultTextColorAndFrame(Rect(0, 0, 200, 40));
  // Style 7 is compared with the default property by property, then the default is pinned to fixed
  // values, so together these lines fix both.
  EXPECT_EQ(seven->numberOfLines(), byDefault->numberOfLines());
  EXPECT_EQ(seven->font(), byDefault->font());
  EXPECT_EQ(seven->stringColor(), byDefault->stringColor());
  EXPECT_EQ(seven->keywordColor(), byDefault->keywordColor());
  // Zero lines means no limit, so the default style wraps, while style 1 is held to a single line.
  EXPECT_EQ(byDefault->numberOfLines(), 0);
  EXPECT_EQ(byDefault->font(), os::ui::Font::system(13));
  EXPECT_EQ(byDefault->stringColor(), Color::rgba(0, 0, 0));
  EXPECT_EQ(byDefault->keywordColor(), Color::rgba(1, 0, 0));
  EXPECT_EQ(one->numberOfLines(), 1);
  EXPECT_EQ(one->font(), os::ui::Font::system(14));
  EXPECT_EQ(one->stringColor(), Hex::colorWithRGBHex(0x929292));
  EXPECT_EQ(one->keywordColor(), Hex::colorWithRGBHex(0xD45C51));
  // The default-colour form changes the keyword colour as well as the text's: D45C51 in place of
  // the default's pure red.
  EXPECT_EQ(dark->stringColor(), Hex::colorWithRGBHex(0x242424));
  EXPECT_EQ(dark->keywordColor(), Hex::colorWithRGBHex(0xD45C51));
  // A label made without the factory has no text colour at all, an empty optional rather than
  // black.
  EXPECT_FALSE(KYCNVLabel().stringColor().has_value());

  Ref<KYBBSTitleLabel> title = ui->kyBBSTitleLabelWithFrame(Rect(0, 0, 100, 30));
  EXPECT_EQ(title->textColor(), Hex::colorWithRGBHex(0x919191));
  // The dot sits 8 from the left at half the label's height: 30 / 2 = 15. After the frame grows to
  // 50 it is at 25, with no layout call from the test in between.
  EXPECT_EQ(title->dotView()->center(), (os::ui::Point{8, 15}));
  title->setFrame(Rect(0, 0, 100, 50));
  EXPECT_EQ(title->dotView()->center(), (os::ui::Point{8, 25}));
  Ref<KYBBSGeneralLabel> general = ui->kyBBSGeneralLabelWithFrame(Rect());
  EXPECT_EQ(general->textColor(), Hex::colorWithRGBHex(0x929292));
  EXPECT_EQ(general->font(), os::ui::Font::system(14));
}

TEST_F(WidgetLooks, KeywordRangesAreFirstOccurrencesKeptAcrossTexts) {
  Ref<KYCNVLabel> label = ui->kyCNVLabelWithFrame(Rect(0, 0, 300, 40));
  label->cnvSetUILabelText("验证码已发往：13812345678", std::string("13812345678"));
  ASSERT_EQ(label->list().size(), 1u);
  // The range is a start and a length, so it covers units 7 to 18. Counted in UTF-8 bytes the
  // number would start at 21, as each of the seven characters before it takes three.
  EXPECT_EQ(label->list()[0], (os::Utf16Range{7, 11}));  // UTF-16 units: seven CJK characters first
  EXPECT_EQ(label->text(), "验证码已发往：13812345678");

  struct Case {
    const char* text;
    std::optional<std::string> keyword;
    std::vector<os::Utf16Range> ranges;
  } cases[] = {
      {"ab ab", std::string("ab"), {{0, 2}}},  // only the first of two
      {"ab ab", std::nullopt, {}},             // no keyword: the text alone
      {"ab ab", std::string("zz"), {}},        // not in the text
      {"ab ab", std::string(""), {}},          // an empty keyword finds nothing
  };
  // A fresh label for each case, because ranges pile up on a label from one text to the next and
  // would spoil the comparison with the expected list.
  for (const Case& c : cases) {
    Ref<KYCNVLabel> l = ui->kyCNVLabelWithFrame(Rect(0, 0, 300, 40));
    l->cnvSetUILabelText(c.text, c.keyword);
    EXPECT_EQ(l->list(), c.ranges) << c.text << " / " << c.keyword.value_or("(none)");
    EXPECT_EQ(l->text(), c.text);
  }

  // Ranges stay; a later text shorter than one colours only what is left of it, the rest in the
  // text colour, and a range past its end is left out.
  label->saveKeywordRangeOfText(std::string("已发往"));
  // The word was looked up in the text of that moment, which stored the range {3, 3} after {7,
  // 11}. The new text has only 5 units and brings no keyword, so the list stays at two.
  label->cnvSetUILabelText("验证码已发", std::nullopt);
  ASSERT_EQ(label->list().size(), 2u);
  os::ui::StyledText styled = label->illuminatedString(label->text(), label->font());
  EXPECT_FALSE(styled.ligatures());
  EXPECT_EQ(styled.color(), Color::rgba(0, 0, 0));
  // Of the two stored ranges, {7, 11} starts past the 5 units and gives no run, while {3, 3} is
  // cut to units 3 to 5.
  ASSERT_EQ(styled.runs().size(), 1u);
  // Runs count UTF-8 bytes although the stored ranges count UTF-16 units: three characters of
  // three bytes come first, hence 9, and two coloured ones follow, hence 15.
  EXPECT_EQ(styled.runs()[0].begin, 9u);   // "已发": bytes 9..15
  EXPECT_EQ(styled.runs()[0].end, 15u);
  EXPECT_EQ(styled.runs()[0].color, Color::rgba(1, 0, 0));
  // With an empty text both stored ranges lie outside it, and the result must still be an empty
  // string.
  EXPECT_TRUE(label->illuminatedString("", label->font()).text().empty());
}

TEST_F(WidgetLooks, ButtonsTakeTheirColoursFontsAndImages) {
  Ref<KYTopBarTitleButton> title = ui->kyTopBarTitleButtonWithFrame(Rect());
  EXPECT_EQ(title->titleLabel()->font(), os::ui::Font::system(16));
  EXPECT_EQ(title->titleColorForState(os::ui::kControlStateNormal), Hex::colorWithRGBHex(0x929292));
  Ref<KYBlackTitlePlainButton> black = ui->kyBlackTextPlanButtonWithFrame(Rect(), "忘记密码");
  EXPECT_EQ(black->currentTitle(), "忘记密码");
  EXPECT_EQ(black->titleColorForState(os::ui::kControlStateHighlighted), Hex::colorWithRGBHex(0x242424));
  EXPECT_TRUE(ui->kyButtonWithFrame(Rect())->isExclusiveTouch());
  EXPECT_EQ(KYButton::normalColor(), Hex::colorWithRGBHex(0xB6B6B6));
  EXPECT_EQ(KYButton::highlightedColor(), Hex::colorWithRGBHex(0xD45C51));

  Ref<Image> a = KYResourceBundle::image("bbs_more_normal.png"), b = KYResourceBundle::image("bbs_more_highlighted.png");
  // The form without a title shows its picture as the button's image, centred at its own size.
  // With no highlighted image given, asking for that state falls back to the normal one.
  Ref<KYCustomButton> centred = ui->kyCustomButtonWithFrame(Rect(0, 0, 60, 60), a, nullptr);
  EXPECT_EQ(centred->imageForState(os::ui::kControlStateNormal), a);
  EXPECT_EQ(centred->imageForState(os::ui::kControlStateHighlighted), a);  // none of its own
  EXPECT_EQ(centred->imageView()->contentMode(), os::ui::ContentMode::Center);
  // With a title the two pictures become backgrounds instead, which is why the image for the
  // normal state is null below.
  Ref<KYCustomButton> backed = ui->kyCustomButtonWithFrame(Rect(0, 0, 60, 60), std::string("发帖"), a, b);
  EXPECT_EQ(backed->currentTitle(), "发帖");
  EXPECT_EQ(backed->backgroundImageForState(os::ui::kControlStateHighlighted), b);
  EXPECT_EQ(backed->imageForState(os::ui::kControlStateNormal), nullptr);
  Ref<KYTopBarButton> bar = ui->topBarButtonWithFrame(Rect(), nullptr, b);
  // A missing normal image is not filled in from the highlighted one: the fallback runs only from
  // highlighted to normal.
  EXPECT_EQ(bar->imageForState(os::ui::kControlStateNormal), nullptr);
  EXPECT_EQ(bar->imageForState(os::ui::kControlStateHighlighted), b);

  // The side-bar button: its background at the icon's size, centred and 8 above the middle.
  Ref<KYBBSSideBarButtonIPad> side = ui->kyBBSSideBarButtonWithFrame(Rect(0, 0, 80, 80), std::string("论坛"), a, b);
  // Worked out for a 24 x 24 icon in 80 x 80 bounds: x is (80 - 24) / 2 = 28, and y is 28 less the
  // 8 it is raised, so 20.
  EXPECT_EQ(side->backgroundRectForBounds(side->bounds()), Rect(28, 20, 24, 24));
  EXPECT_EQ(side->titleColorForState(os::ui::kControlStateHighlighted), KYButton::highlightedColor());
  EXPECT_EQ(side->titleLabel()->font(), os::ui::Font::system(11));
}

// Both system-version branches, each in a process of its own (the kit reads the device once):
// 5.0 and later use the cap insets as given, earlier ones a left and a top cap (the rest of the
// image stretching from the pixel after them).
class WidgetLooksBySystem : public WidgetLooks, public ::testing::WithParamInterface<const char*> {
 protected:
  // As a member it is in force before SetUp and the test body, and lasts as long as the fixture.
  // The base fixture's members, ui among them, are constructed before it.
  vorta::test::ScopedSetting system{"device.systemVersion", GetParam()};
};

TEST_P(WidgetLooksBySystem, TypeAndCountDownButtonsTakeTheirBackgroundsByStyle) {
  // Only the exact string "7.0" counts as modern here. Another version of 5.0 or later added to
  // the suite's values would be checked against the older caps unless this line changes too.
  const bool modern = std::string(GetParam()) == "7.0";
  // The older insets are what remains after a left cap of 3, a top cap of 4 and one stretching
  // pixel. For a 16 x 16 image that is 16 - 4 - 1 = 11 at the bottom and 16 - 3 - 1 = 12 at the
  // right.
  const os::ui::EdgeInsets caps = modern ? os::ui::EdgeInsets{4, 3, 4, 3} : os::ui::EdgeInsets{4, 3, 11, 12};
  struct Case {
    int style;
    const char* normal;
    const char* highlighted;  // what the highlighted state shows (normal's when it has none)
  } cases[] = {
      {0, "common_button_redbackground.png", "common_button_redbackground.png"},
      {1, "common_button_graybackground.png", "common_button_graybackground.png"},
      {2, "common_button_brownbackground.png", "common_button_brownbackground_down.png"},
      {9, nullptr, nullptr},
  };
  // Styles 0 and 1 have no highlighted picture, so that state reports the normal one; style 2 has
  // its own. Style 9 is unknown and leaves the button without a background, so the remaining
  // checks are skipped for it.
  for (const Case& c : cases) {
    Ref<KYTypeButton> button = ui->kyTypeButtonWithFrame(Rect(0, 0, 120, 40), c.style, "登录");
    Ref<Image> normal = button->backgroundImageForState(os::ui::kControlStateNormal);
    Ref<Image> lit = button->backgroundImageForState(os::ui::kControlStateHighlighted);
    if (!c.normal) {
      EXPECT_EQ(normal, nullptr);
      continue;
    }
    ASSERT_NE(normal, nullptr);
    // An image's name carries the bundle's name, a slash and the file, so the comparison also
    // proves which bundle it came from.
    EXPECT_EQ(normal->name(), std::string(KYResourceBundle::kName) + "/" + c.normal);
    EXPECT_EQ(lit->name(), std::string(KYResourceBundle::kName) + "/" + c.highlighted);
    EXPECT_EQ(normal->capInsets(), caps);
    EXPECT_EQ(button->titleColorForState(os::ui::kControlStateHighlighted), Color::white(1));
    EXPECT_EQ(button->titleLabel()->font(), os::ui::Font::system(15));
    EXPECT_EQ(button->currentTitle(), "登录");
  }
  Ref<KYCountDownButton> count = ui->kyCountDownButtonWithFrame(Rect(0, 0, 100, 40));
  Ref<Image> disabled = count->backgroundImageForState(os::ui::kControlStateDisabled);
  EXPECT_EQ(disabled->name(), std::string(KYResourceBundle::kName) + "/common_button_graybackground.png");
  EXPECT_EQ(disabled->capInsets(), caps);
  // The bordered field's background: caps of 6, or a left and a top cap of 6 before 5.0.
  Ref<KYBorderedTextField> field = ui->kyBorderedTextFieldWithFrame(Rect(0, 0, 200, 40));
  // The same arithmetic for a 24 x 24 image: 24 - 6 - 1 = 17 at the bottom and at the right.
  EXPECT_EQ(field->background()->capInsets(), modern ? (os::ui::EdgeInsets{6, 6, 6, 6}) : (os::ui::EdgeInsets{6, 6, 17, 17}));
}

// One version on each side of 5.0, so that both ways of stretching are run.
INSTANTIATE_TEST_SUITE_P(Systems, WidgetLooksBySystem, ::testing::Values("7.0", "4.3"));

TEST_F(WidgetLooks, TheSameStyleAgainKeepsItsImages) {
  Ref<KYTypeButton> button = ui->kyTypeButtonWithFrame(Rect(0, 0, 120, 40), 2, "登录");
  Ref<Image> before = button->backgroundImageForState(os::ui::kControlStateNormal);
  // Setting the style a button already has leaves its background image as it was; only a different
  // style replaces it.
  button->setButtonStyle(2);
  EXPECT_EQ(button->backgroundImageForState(os::ui::kControlStateNormal), before);
  button->setButtonStyle(0);
  EXPECT_EQ(button->buttonStyle(), 0);
  EXPECT_NE(button->backgroundImageForState(os::ui::kControlStateNormal), before);
  EXPECT_EQ(button->titleLabel()->font(), os::ui::Font::system(15));  // the title's look stays
  // A button made from a style alone has an empty frame, which the caller has to set.
  EXPECT_EQ(KYTypeButton::buttonWithStyle(1)->frame(), Rect());
}

TEST_F(WidgetLooks, TheTabletsTypeButtonsUseTheLargerFont) {
  // Declared before the button is made, so that the tablet screen is in force when the font is
  // chosen: 19 points, against 15 elsewhere.
  uitest::PadScreen pad;
  EXPECT_EQ(ui->kyTypeButtonWithFrame(Rect(), 0, "x")->titleLabel()->font(), os::ui::Font::system(19));
}

TEST_F(WidgetLooks, FieldsInsetTheirTextAndKeepTheirLook) {
  Ref<KYBorderedTextField> bordered = ui->kyBorderedTextFieldWithFrame(Rect(0, 0, 200, 40));
  Ref<os::ui::TextField> platform = os::ui::TextField::make(Rect(0, 0, 200, 40));
  // The platform field's own text rectangle is the baseline, so the checks measure only what the
  // bordered field adds and do not depend on the platform's insets.
  const Rect base = platform->textRectForBounds(platform->bounds());
  // The start offset is taken from both sides: with the default of 5 the left edge moves by 5 and
  // the width shrinks by 10. An offset of 10 moves it by 10 and takes 20.
  EXPECT_EQ(bordered->textRectForBounds(bordered->bounds()), Rect(base.minX() + 5, base.minY(), base.size.width - 10, base.size.height));
  bordered->setTextStartX(10);
  EXPECT_EQ(bordered->textRectForBounds(bordered->bounds()), Rect(base.minX() + 10, base.minY(), base.size.width - 20, base.size.height));
  // Both rectangles must agree, or the text would jump sideways when editing begins.
  EXPECT_EQ(bordered->editingRectForBounds(bordered->bounds()), bordered->textRectForBounds(bordered->bounds()));
  EXPECT_EQ(bordered->clearButtonMode(), 1);
  EXPECT_EQ(bordered->contentVerticalAlignment(), os::ui::ContentVerticalAlignment::Center);

  Ref<KYBGTextField> titled = ui->kyBGTextFieldWithFrame(Rect(0, 0, 200, 36), "密码");
  EXPECT_EQ(titled->titleField(), "密码");
  EXPECT_EQ(titled->titleFieldLabel()->text(), "密码");
  EXPECT_EQ(titled->titleFieldLabel()->frame(), Rect(0, 0, 58, 34));
  EXPECT_EQ(titled->titleFieldLabel()->textAlignment(), os::ui::TextAlignment::Right);
  // The left view is as tall as the field and 10 wider than the 58 of the title label, which keeps
  // the right-aligned title clear of the typed text.
  EXPECT_EQ(titled->leftView()->frame().size, (os::ui::Size{68, 36}));
  EXPECT_EQ(titled->textColor(), Color::white(1));
  EXPECT_EQ(titled->font(), os::ui::Font::system(13));
  Ref<KYTextField> plain = ui->kyTextFieldWithFrame(Rect(0, 0, 100, 30));
  EXPECT_EQ(plain->clearButtonMode(), 1);
}

TEST_F(WidgetLooks, TheDropDownButtonPlacesItsArrowOnceItHasAFrame) {
  // Made without a frame, the button has neither loaded its arrow nor put it in the tree. Setting
  // a frame does both, since the arrow's place is reckoned from the button's right edge.
  Ref<KYDropdownButton> early = os::make<KYDropdownButton>();
  EXPECT_EQ(early->iconImage()->image(), nullptr);
  EXPECT_EQ(early->iconImage()->superview(), nullptr);
  early->setFrame(Rect(0, 0, 200, 40));
  ASSERT_NE(early->iconImage()->image(), nullptr);
  // The 12 x 8 arrow 15 from the right edge, the 1 x 20 separator 15 left of it.
  EXPECT_EQ(early->iconImage()->frame(), Rect(173, 16, 12, 8));
  // From the right edge: 200 - 15 - 12 = 173 for the arrow's left side, then 173 - 15 = 158 for
  // the separator's centre. Vertically the arrow starts at (40 - 8) / 2 = 16.
  EXPECT_EQ(early->separator()->center(), (os::ui::Point{158, 20}));
  EXPECT_EQ(early->backgroundImageForState(os::ui::kControlStateNormal)->capInsets(), (os::ui::EdgeInsets{0, 5, 0, 18}));
  early->setTitle(std::string("请选择"), os::ui::kControlStateNormal);
  // The title was set after the frame, so its label has to be laid out before its position is
  // read.
  early->layoutIfNeeded();
  EXPECT_EQ(early->titleLabel()->frame().minX(), 10);  // left-aligned, inset 10
  EXPECT_EQ(early->titleColorForState(os::ui::kControlStateNormal), Color::rgba(0.77, 0.77, 0.77));
  early->setDropDown(true);
  EXPECT_TRUE(early->isDropDown());
  // For a rotation, this element is the cosine of the angle: -1 is half a turn, the arrow flipped
  // over, and 1 is the arrow upright again. A computed cosine need not be exact, hence the margin.
  EXPECT_NEAR(early->iconImage()->transform().a, -1, 1e-9);
  early->setDropDown(false);
  EXPECT_NEAR(early->iconImage()->transform().a, 1, 1e-9);
  // Given a frame from the start, the button places its arrow at once.
  EXPECT_EQ(ui->kyDropdownButtonWithFrame(Rect(0, 0, 100, 30))->iconImage()->superview() != nullptr, true);
}

TEST_F(WidgetLooks, SegmentedRowsSpreadTheirViews) {
  // Makes new views on each call, so no view is shared between two rows.
  auto views = [](int n, double w, double h) {
    std::vector<Ref<os::ui::View>> list;
    for (int i = 0; i < n; ++i) list.push_back(os::ui::View::make(Rect(0, 0, w, h)));
    return list;
  };
  // The outer views touch the row's ends and the space left over is split evenly, with a separator
  // in the middle of each gap. Three of 60 in 300 leave (300 - 180) / 2 = 60 a gap, so centres at
  // 30, 150 and 270. Two of 60 do not fit in 100, so the gap is held at 1: the second centre is 60
  // + 1 + 30 = 91 and the separator 60.5, the row running past its width.
  struct Case {
    const char* what;
    double width;
    int n;
    std::vector<double> centres, separators;
  } cases[] = {
      {"three in 300", 300, 3, {30, 150, 270}, {90, 210}},
      {"two in 100 (gap 1)", 100, 2, {30, 91}, {60.5}},
      {"one", 300, 1, {30}, {}},
  };
  for (const Case& c : cases) {
    Ref<KYPlainSegmentedView> row = ui->kyPlainSegmentedViewWithFrame(Rect(0, 0, c.width, 50), views(c.n, 60, 40));
    row->layoutIfNeeded();
    // One separator fewer than views. The subtraction is unsigned, so a case with no centres would
    // wrap round; the empty row is therefore checked apart from the table.
    ASSERT_EQ(row->lGapViews().size(), c.centres.size() - 1) << c.what;
    for (std::size_t i = 0; i < c.centres.size(); ++i) {
      EXPECT_EQ(row->lSubviews()[i]->center(), (os::ui::Point{c.centres[i], 25})) << c.what << " " << i;
      EXPECT_EQ(row->lSubviews()[i]->frame().size, (os::ui::Size{60, 40}));
    }
    for (std::size_t i = 0; i < c.separators.size(); ++i) {
      EXPECT_EQ(row->lGapViews()[i]->center(), (os::ui::Point{c.separators[i], 25})) << c.what << " " << i;
      // A separator is 1 wide and as tall as the views, not as the row, which is 50.
      EXPECT_EQ(row->lGapViews()[i]->frame().size, (os::ui::Size{1, 40}));
    }
  }
  Ref<KYPlainSegmentedView> empty = KYPlainSegmentedView::plainSegmentedViewWithSubviews({});
  // Laying out a row without views must add nothing, not even a separator.
  empty->layoutIfNeeded();
  EXPECT_TRUE(empty->subviews().empty());
}

TEST_F(WidgetLooks, ThePlaceholderTextViewShowsItsPlaceholderWhileEmpty) {
  Ref<KYPlaceHolderTextView> none = os::make<KYPlaceHolderTextView>(Rect(0, 0, 200, 100));
  window->addSubview(none);
  none->layoutIfNeeded();
  // With no placeholder set, no label is made, so the tag finds nothing.
  EXPECT_EQ(none->viewWithTag(KYPlaceHolderTextView::kPlaceholderTag), nullptr);

  Ref<KYPlaceHolderTextView> view = os::make<KYPlaceHolderTextView>(Rect(0, 0, 200, 100));
  view->setPlaceholder("说点什么");
  window->addSubview(view);
  view->layoutIfNeeded();
  // A borrowed pointer to a label the text view holds. It is kept through the edits below, which
  // show the same label being hidden and shown through its alpha.
  os::ui::View* label = view->viewWithTag(KYPlaceHolderTextView::kPlaceholderTag);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->alpha(), 1);
  EXPECT_EQ(label->frame().origin, (os::ui::Point{8, 8}));
  // Typed text is sent without naming a view, so this one has to hold the focus first.
  ASSERT_TRUE(view->becomeFirstResponder());
  os::ui::Driver::typeText("好");
  EXPECT_EQ(label->alpha(), 0);
  // Deletes the one character typed, a single UTF-16 unit, and the emptied view shows its
  // placeholder again.
  view->replace(os::Utf16Range{0, 1}, "");
  EXPECT_EQ(label->alpha(), 1);
  // Text set from code must hide the placeholder just as typing does.
  view->setText("x");
  EXPECT_EQ(label->alpha(), 0);
  Ref<KYBorderedTextView> bordered = os::make<KYBorderedTextView>(Rect(0, 0, 100, 50));
  EXPECT_EQ(bordered->layer()->borderWidth(), 1);
  EXPECT_EQ(bordered->layer()->cornerRadius(), 3);
}

}  // namespace
