/*
 * Builds the search page and sends the typed text to the search manager as a new list from page 1.
 * viewDidLoad makes the manager first, because the table is built on it, then the field and the
 * bars. The keyboard button is shown while the field is edited and hidden otherwise; its tap ends
 * the editing through endEditing, as leaving the page and a started search do.
 */
#include "REZuzIravurev/Forum/Older/KYDisuzSearchBasicViewController.h"

#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUtil.h"

using os::ui::Rect;

namespace {

// The field ends at 55 + 45 = 100 and the dividing line at 109 + 2 = 111, where the list starts.
constexpr double kSearchListTop = 111;
constexpr int kSearchReturnKeyGo = 1;

}  // namespace

KYDisuzSearchBasicViewController::~KYDisuzSearchBasicViewController() {
  // The field points back at this page, so a field that outlives it must not keep the pointer.
  if (textFieldMain_) textFieldMain_->setDelegate(nullptr);
}

void KYDisuzSearchBasicViewController::viewDidLoad() {
  KYDiscuzListViewController::viewDidLoad();
  dataManagerMain_ = KYDiscuzSearchPlusDataManager::initWithUrl(KYForumEntryPoint());
  dataManagerMain_->setPageEveryNumber(20);
  setManager(dataManagerMain_, *dataManagerMain_);
  dataManagerMain_->setType(KYDiscuzSearchPlusDataManager::kSearch);
  addTableView();
  addtextField();
  const double width = view()->bounds().size.width;
  view()->addSubview(os::ui::ImageView::make(Rect(0, 109, width, 2), KYResourceBundle::image("ky_cutOff.png")));
  buttonKeyboard()->setHidden(true);
  topViewMain()->setTitle("搜索帖子");
  topViewMain()->addLeftButtonSetting(false);
}

void KYDisuzSearchBasicViewController::addTableView() {
  // The base's method is named in full because this class's own addTableView hides it;
  // unqualified, the name would find the one without parameters.
  KYDiscuzListViewController::addTableView(dataManagerMain_.get(), kSearchListTop, true);
  addRefreshView(false);
}

void KYDisuzSearchBasicViewController::addtextField() {
  const double width = view()->bounds().size.width;
  textFieldMain_ = os::ui::TextField::make(Rect(12, 55, width - 24, 45));
  textFieldMain_->setContentVerticalAlignment(os::ui::ContentVerticalAlignment::Center);
  textFieldMain_->setPlaceholder("输入关键字");
  textFieldMain_->setDelegate(this);
  textFieldMain_->setReturnKeyType(kSearchReturnKeyGo);
  textFieldMain_->setTag(1);
  textFieldMain_->setFont(os::ui::Font::system(16));
  textFieldMain_->setClearButtonMode(static_cast<int>(os::ui::TextFieldViewMode::WhileEditing));
  textFieldMain_->setBorderStyle(os::ui::TextBorderStyle::RoundedRect);
  // Lies above the keyboard button, so that the field still gets its own taps while the button is
  // shown.
  view()->insertSubviewAbove(textFieldMain_, buttonKeyboard());
}

void KYDisuzSearchBasicViewController::endEditing() {
  // Without editing under way nothing is posted, so this can be called whenever the page leaves
  // the screen.
  if (!textFieldMain_ || !textFieldMain_->isFirstResponder()) return;
  textFieldMain_->resignFirstResponder();
  KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(textFieldMain_.get());
}

void KYDisuzSearchBasicViewController::buttonForKeyboard(os::ui::Button*) { endEditing(); }

void KYDisuzSearchBasicViewController::viewWillDisappear(bool animated) {
  endEditing();
  KYDiscuzListViewController::viewWillDisappear(animated);
}

bool KYDisuzSearchBasicViewController::textFieldShouldBeginEditing(os::ui::TextField*) {
  buttonKeyboard()->setHidden(false);
  return true;
}

bool KYDisuzSearchBasicViewController::textFieldShouldEndEditing(os::ui::TextField*) {
  buttonKeyboard()->setHidden(true);
  return true;
}

bool KYDisuzSearchBasicViewController::textFieldShouldReturn(os::ui::TextField* field) {
  // Holds the page until the method returns, in case a call below lets go of the last other
  // reference.
  os::Ref<os::Object> keep(this);
  const std::string text = field ? field->text() : std::string();
  if (KYUtil::isEmptyOrNull(text)) {
    messageViewMain()->showImageMessage(kEmptySearchText, 3, 2);
    return true;
  }
  lock_ = true;
  // The text travels in the manager, which is why the load gets no dictionary; it has to be set
  // before the start.
  dataManagerMain_->setStringSearchData(text);
  // A new text is a new list: its hits replace the old ones.
  dataManagerMain_->setPageIndex(1);
  dataManagerMain_->startLoadWithDictionary(nullptr);
  endEditing();
  messageViewMain()->showActivityWithMessage("加载中");
  return true;
}
