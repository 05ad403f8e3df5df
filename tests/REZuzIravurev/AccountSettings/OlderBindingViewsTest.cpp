// The older binding views shown in the key window: the outside-platform row's looks for each
// platform and state, its layout at a row width and its button reaching the delegate; the phone
// binding form's layout, its fields, and its taps reaching the delegate it is given.
#include "REZuzIravurev/UserCenter/Older/KYBindingView.h"
#include "REZuzIravurev/UserCenter/Older/KYbindingThirdCell.h"
#include "tests/REZuzIravurev/Screens/ScreenTestSupport.h"

namespace {

using os::Ref;
using os::ui::Driver;
using os::ui::Rect;

// Each test puts one real cell or form into the fixture's window, changes it through its own
// setters or through driver taps, and reads the result back from the controls. The two builder
// helpers add the view and run a layout first, so frames are settled and taps have something to
// hit. What reaches a delegate is seen through small recording classes, while others that do not
// answer the optional hooks fail the test if they are told anyway. Delegates are swapped on a view
// that stays up, so each swap also shows that the earlier one has been let go.
class OlderBindingViews : public screentest::ScreenTest {};

// The file an image came from ("" for none).
std::string fileOf(const Ref<os::ui::Image>& image) {
  // A missing image gives an empty name, so it shows up as a failed comparison instead of a null
  // dereference.
  if (!image) return "";
  const std::string& name = image->name();
  // With no slash in the name, rfind gives npos and adding 1 wraps to 0, so the whole name is
  // kept; "a/b/QQ_log.png" gives "QQ_log.png".
  return name.substr(name.rfind('/') + 1);
}

void expectFrame(const os::ui::View* view, const Rect& frame) {
  EXPECT_EQ(view->frame(), frame) << view->frame().size.width << "x" << view->frame().size.height;
}

class TypesHeard : public os::Object, public KYbindingThirdCellDelegate {
 public:
  // The hook is optional: the row asks this before telling, so it must be true for a tap to be
  // recorded.
  bool answersDidSelectButtonWithtype() const override { return true; }
  void didSelectButtonWithtype(int type) override { types.push_back(type); }
  std::vector<int> types;
};

// Answers nothing: a tap must not reach it.
class SilentCellDelegate : public os::Object, public KYbindingThirdCellDelegate {
 public:
  // ADD_FAILURE marks the test failed but lets it run on, so the later steps are still checked.
  void didSelectButtonWithtype(int) override { ADD_FAILURE() << "not answered, yet told"; }
};

Ref<KYbindingThirdCell> shownCell(os::ui::Window* window) {
  Ref<KYbindingThirdCell> cell = os::make<KYbindingThirdCell>(os::ui::TableViewCellStyle::Default, "third");
  cell->setFrame(Rect(0, 100, 320, 44));
  window->addSubview(cell);
  Driver::layout();
  return cell;
}

TEST_F(OlderBindingViews, TheRowShowsEachPlatformBoundOrNot) {
  Ref<KYbindingThirdCell> cell = shownCell(window.get());
  // The type picks the image and the unbound label; whether a name is present picks the colour,
  // the button title and the button's two images. Type 7 expects the same image as type 1, so the
  // Sina look is not tied to 1 alone.
  struct Case {
    int type;
    std::optional<std::string> name;
    const char *image, *label;
    double grey;
    const char *title, *up, *down;
  } cases[] = {
      {0, std::nullopt, "QQ_log.png", "QQ互联", 0, "点击绑定", "ky_myOrderUp.png", "ky_myOrderDown.png"},
      {0, std::string("企鹅玩家"), "QQ_log.png", "已绑定企鹅玩家", 172 / 255.0, "解除绑定", "ky_exitUp.png", "ky_exitDown.png"},
      {1, std::nullopt, "Sina_log.png", "新浪微博", 0, "点击绑定", "ky_myOrderUp.png", "ky_myOrderDown.png"},
      {7, std::string("微博客"), "Sina_log.png", "已绑定微博客", 172 / 255.0, "解除绑定", "ky_exitUp.png", "ky_exitDown.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // One cell serves every case, so each call must also undo the one before: the third case
    // expects black text and "点击绑定" again after the bound second case.
    cell->resetwithType(c.type, c.name);
    EXPECT_EQ(cell->typeMain(), c.type);
    EXPECT_EQ(fileOf(cell->imageViewMain()->image()), c.image);
    EXPECT_EQ(cell->labelMain()->text(), c.label);
    EXPECT_EQ(cell->labelMain()->textColor(), os::ui::Color::white(c.grey));
    EXPECT_EQ(cell->buttonMain()->currentTitle(), c.title);
    Ref<os::ui::Image> up = cell->buttonMain()->backgroundImageForState(os::ui::kControlStateNormal);
    EXPECT_EQ(fileOf(up), c.up);
    EXPECT_EQ(fileOf(cell->buttonMain()->backgroundImageForState(os::ui::kControlStateHighlighted)), c.down);
    // Stops here on a missing image, because the next line dereferences it.
    ASSERT_TRUE(up);
    EXPECT_EQ(up->capInsets().left, 5);
  }
  // These are the frames before resetWidth is called; at the same width of 320 that call moves the
  // button from x 220 to 241 and widens the label from 144 to 180.
  expectFrame(cell->imageViewMain(), Rect(19, 6, 33, 32));
  expectFrame(cell->buttonMain(), Rect(220, 6, 63, 31));
  expectFrame(cell->labelMain(), Rect(58, 13, 144, 16));
  for (double width : {320.0, 768.0}) {
    // The button keeps 16 points free at the right edge and the label ends 3 points before it: at
    // 768 the button starts at 689 and the label runs from 58 to 686.
    cell->resetWidth(width);
    expectFrame(cell->buttonMain(), Rect(width - 79, 6, 63, 31));
    expectFrame(cell->labelMain(), Rect(58, 13, width - 140, 16));
  }
}

TEST_F(OlderBindingViews, TheRowsButtonTellsTheDelegateItsType) {
  Ref<KYbindingThirdCell> cell = shownCell(window.get());
  cell->resetwithType(1, std::nullopt);
  ASSERT_TRUE(Driver::tap(cell->buttonMain()));  // no delegate: nothing happens

  Ref<SilentCellDelegate> silent = os::make<SilentCellDelegate>();
  cell->setDelegate(silent.get());
  ASSERT_TRUE(Driver::tap(cell->buttonMain()));

  Ref<TypesHeard> heard = os::make<TypesHeard>();
  cell->setDelegate(heard.get());
  ASSERT_TRUE(Driver::tap(cell->buttonMain()));
  // The type is read at the tap, not when the delegate was set, so the same delegate hears 1 and
  // then 0.
  cell->resetwithType(0, std::string("企鹅玩家"));
  ASSERT_TRUE(Driver::tap(cell->buttonMain()));
  // Compared before the reset below, after which the recorder can no longer be read.
  EXPECT_EQ(heard->types, (std::vector<int>{1, 0}));

  heard.reset();  // a delegate gone is not called
  ASSERT_TRUE(Driver::tap(cell->buttonMain()));
}

class FormHeard : public os::Object, public KYBindingViewDelegate {
 public:
  bool answersMainButton() const override { return true; }
  bool answersButtonForKeyboard() const override { return true; }
  void mainButton() override { taps.push_back("main"); }
  void buttonForKeyboard() override { taps.push_back("background"); }
  // Both hooks write to one list, so the order of taps across the two controls is checked too.
  std::vector<std::string> taps;
};

// Only the text-field and countdown parts.
class PlainFormDelegate : public os::Object, public KYBindingViewDelegate {
 public:
  void mainButton() override { ADD_FAILURE() << "not answered, yet told"; }
  void buttonForKeyboard() override { ADD_FAILURE() << "not answered, yet told"; }
  // Counted rather than flagged, so a second call for one countdown would show.
  void endCountdown() override { ++ended; }
  int ended = 0;
};

Ref<KYBindingView> shownForm(os::ui::Window* window) {
  // The tap point used for the background relies on this 320 by 480 size at the origin.
  Ref<KYBindingView> form = os::make<KYBindingView>(Rect(0, 0, 320, 480));
  window->addSubview(form);
  Driver::layout();
  return form;
}

TEST_F(OlderBindingViews, TheFormLaysOutItsControlsAndFields) {
  Ref<KYBindingView> form = shownForm(window.get());
  EXPECT_TRUE(form->generator());
  EXPECT_FALSE(form->buttonClose());
  expectFrame(form->buttonBG(), Rect(0, 0, 320, 480));
  expectFrame(form->buttonMain(), Rect(18, 312, 260, 44));
  EXPECT_EQ(fileOf(form->buttonMain()->backgroundImageForState(os::ui::kControlStateNormal)), "ky_myOrderUp.png");
  EXPECT_EQ(fileOf(form->buttonMain()->backgroundImageForState(os::ui::kControlStateHighlighted)), "ky_myOrderDown.png");
  expectFrame(form->labelPrompt(), Rect(20, 64, 270, 85));
  EXPECT_EQ(form->labelPrompt()->numberOfLines(), 5);
  expectFrame(form->labelInfo(), Rect(20, 138, 270, 16));
  EXPECT_EQ(form->labelInfo()->textColor(), os::ui::Color::rgba(220 / 255.0, 4 / 255.0, 3 / 255.0));
  EXPECT_EQ(form->labelInfo()->textAlignment(), os::ui::TextAlignment::Center);
  expectFrame(form->countdownMain(), Rect(0, 0, 260, 44));
  expectFrame(form->imageviewLine(), Rect(0, 189, 320, 2));
  EXPECT_EQ(fileOf(form->imageviewLine()->image()), "ky_cutOff.png");
  EXPECT_TRUE(form->imageviewLine()->isHidden());
  // The last subview is drawn above its siblings, so the top view must stay last.
  EXPECT_EQ(form->subviews().back().get(), form->settingTopView());

  struct Field {
    os::ui::TextField* field;
    Rect frame;
    const char* placeholder;
    int tag;
  } fields[] = {{form->textFieldCode(), Rect(18, 215, 260, 44), "输入验证码", 1},
                {form->textFieldMobile(), Rect(18, 64, 260, 44), "输入新的手机号", 2}};
  for (const Field& f : fields) {
    SCOPED_TRACE(f.placeholder);
    expectFrame(f.field, f.frame);
    EXPECT_EQ(f.field->placeholder(), f.placeholder);
    EXPECT_EQ(f.field->tag(), f.tag);
    // The lookup must give this very field, so nothing found ahead of it may carry the same tag.
    EXPECT_EQ(Driver::findByTag(f.tag), f.field);
    EXPECT_EQ(f.field->returnKeyType(), KYBindingView::kReturnKeyGo);
    EXPECT_EQ(f.field->borderStyle(), os::ui::TextBorderStyle::RoundedRect);
    EXPECT_EQ(f.field->clearButtonMode(), static_cast<int>(os::ui::TextFieldViewMode::WhileEditing));
    EXPECT_EQ(f.field->autocapitalizationType(), 0);
    EXPECT_EQ(f.field->contentVerticalAlignment(), os::ui::ContentVerticalAlignment::Center);
  }
  // The fields take typing.
  ASSERT_TRUE(Driver::tap(form->textFieldMobile()));
  // Typed text goes to the focused field, hence the tap before it.
  Driver::typeText("13800000000");
  EXPECT_EQ(form->textFieldMobile()->text(), "13800000000");
}

TEST_F(OlderBindingViews, TheFormHandsItsTapsToTheDelegateItIsGiven) {
  Ref<KYBindingView> form = shownForm(window.get());
  ASSERT_TRUE(Driver::tap(form->buttonMain()));  // no delegate yet

  Ref<FormHeard> heard = os::make<FormHeard>();
  form->setDelegate(heard.get());
  form->setDelegate(heard.get());  // the same again connects nothing twice
  EXPECT_EQ(form->settingTopView()->delegate(), heard.get());
  EXPECT_EQ(form->textFieldCode()->delegate(), heard.get());
  EXPECT_EQ(form->textFieldMobile()->delegate(), heard.get());
  EXPECT_EQ(form->countdownMain()->CDDelegate(), heard.get());
  ASSERT_TRUE(Driver::tap(form->buttonMain()));
  // The main button ends at x 278 and y 356, so this point falls only on the background button,
  // which fills the form.
  Driver::tapAt(300, 440);  // the background, clear of every control
  EXPECT_EQ(heard->taps, (std::vector<std::string>{"main", "background"}));

  // A delegate without the two hooks: the fields and countdown are its, the buttons tell no one.
  Ref<PlainFormDelegate> plain = os::make<PlainFormDelegate>();
  form->setDelegate(plain.get());
  EXPECT_EQ(form->textFieldCode()->delegate(), plain.get());
  ASSERT_TRUE(Driver::tap(form->buttonMain()));
  Driver::tapAt(300, 440);
  // The earlier recorder is still alive, so an unchanged count of 2 shows that its button
  // connections were removed.
  EXPECT_EQ(heard->taps.size(), 2u);
  form->countdownMain()->startCountdown(2);
  // Three seconds carry the clock past the end of the two-second countdown, which must report
  // exactly once.
  Driver::advance(3);
  EXPECT_EQ(plain->ended, 1);
}

}  // namespace
