/*
 * Collects a subject, a thread type, a text and pictures for one board and sends them as a new
 * thread. One data manager carries both requests: the constructor asks for the board's types with
 * type 1, and a publish switches it to type 0, which is how loadingSuccess tells the two answers
 * apart. The toolbar and the type sheet live in the window's main view, found by tag and shared
 * between pages, while the form itself is a three-row table. Types may arrive before the view
 * exists or after the user has tapped publish, so both cases are held in flags and replayed later.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzNewPostViewController.h"

#include <algorithm>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzWindowViews.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Window.h"

using os::ui::Rect;

namespace {

constexpr double kNewPostFontSize = 18;
constexpr int kNewPostContentTag = 1;
constexpr int kNewPostSubjectTag = 2;

}  // namespace

// The delegate is set before the load starts, because the answer comes back through
// loadingSuccess. Select index -1 stands for "no type chosen yet", which rightTouchDown tests for.
KYDiscuzNewPostViewController::KYDiscuzNewPostViewController(const std::string& fid) {
  dataManagerMain_ = KYDiscuzNewPostDataManager::initWithUrl(KYForumEntryPoint());
  dataManagerMain_->setDelegate(this);
  dataManagerMain_->setSelectIndex(-1);
  dataManagerMain_->setStringFid(fid);
  dataManagerMain_->setType(1);
  // Raised before the request goes out, so that an answer can only ever lower it.
  typesPending_ = true;
  dataManagerMain_->startLoadWithDictionary(nullptr);
}

// The toolbar hangs in the window's main view and the manager is reference counted, so either can
// outlive this page; their pointers back are cleared here. The toolbar and strip are null if the
// view was never loaded.
KYDiscuzNewPostViewController::~KYDiscuzNewPostViewController() {
  if (replyViewMain_) replyViewMain_->setDelegate(nullptr);
  if (discuzNewPostImageShowMain_) discuzNewPostImageShowMain_->setDelegate(nullptr);
  dataManagerMain_->setDelegate(nullptr);
}

void KYDiscuzNewPostViewController::install() {
  // The session's board is read when the page is opened, not when the slot is filled, so a later
  // change of board is picked up.
  KYDiscuzOlderPages::shared().newPost = [](const std::optional<std::string>& fid) -> os::Ref<os::ui::ViewController> {
    return initWithFid(fid ? *fid : os::textOf(KYCookieStore::sharedCookieStore().stringFid()));
  };
}

os::Ref<os::ui::Label> KYDiscuzNewPostViewController::formLabel(const Rect& frame, const std::string& text) {
  os::Ref<os::ui::Label> label = os::ui::Label::make(frame, text);
  label->setFont(os::ui::Font::system(kNewPostFontSize));
  label->setBackgroundColor(os::ui::Color::clear());
  return label;
}

// Order matters here: the strip must exist before picking_ takes its pointer, and the sheet and
// labels must exist before a stored types answer is shown at the end.
void KYDiscuzNewPostViewController::viewDidLoad() {
  KYDiscuzBasicViewController::viewDidLoad();
  const double width = view()->bounds().size.width, height = view()->bounds().size.height;
  labelTheme_ = formLabel(Rect(12, 15, 70, 19), "主题：");
  labelSort_ = formLabel(Rect(12, 15, 70, 19), "分类：");
  labelContent_ = formLabel(Rect(12, 15, 70, 19), "内容：");
  labelSortContent_ = formLabel(Rect(55, 15, width - 100, 19), "");

  textFieldTheme_ = os::ui::TextField::make(Rect(55, 0, width - 65, 50));
  textFieldTheme_->setContentVerticalAlignment(os::ui::ContentVerticalAlignment::Center);
  textFieldTheme_->setAutocapitalizationType(0);
  textFieldTheme_->setDelegate(this);
  textFieldTheme_->setTag(kNewPostSubjectTag);
  textFieldTheme_->setBackgroundColor(os::ui::Color::clear());
  textFieldTheme_->setFont(os::ui::Font::system(kNewPostFontSize));

  // The text starts at y 40 inside its row, under the label. On a view 480 high it is 250 high;
  // when horizontal, 50 is given back, so a view 320 high leaves 140.
  textFieldContext_ = os::ui::TextView::make(Rect(10, 40, width - 20, height - 230 + (isHorizontal() ? 50 : 0)));
  textFieldContext_->setAutocapitalizationType(0);
  textFieldContext_->setBackgroundColor(os::ui::Color::clear());
  textFieldContext_->setTag(kNewPostContentTag);
  textFieldContext_->setDelegate(this);
  textFieldContext_->setFont(os::ui::Font::system(kNewPostFontSize));

  discuzNewPostImageShowMain_ = KYDiscuzNewPostImageShow::initWithFrame(Rect(0, 32, width, KYDiscuzNewPostImageShow::kHeight));
  discuzNewPostImageShowMain_->setHidden(true);
  discuzNewPostImageShowMain_->setStringFid(dataManagerMain_->stringFid());
  discuzNewPostImageShowMain_->setDelegate(this);

  tableViewMain_ = os::ui::TableView::make(Rect(0, 45, width, height - 45));
  tableViewMain_->setBackgroundColor(os::ui::Color::clear());
  tableViewMain_->setDelegate(this);
  tableViewMain_->setDataSource(this);
  view()->addSubview(tableViewMain_);

  addreplyView();
  picking_ = os::make<KYDiscuzImagePicking>(view(), discuzNewPostImageShowMain_.get(), nullptr, nullptr);

  topViewMain()->setTitle("发新贴");
  topViewMain()->addLeftButtonSetting(false);
  topViewMain()->addRightButton(true);
  // Set only when the types came before the view was loaded; showTypes needs the sheet and the
  // type label made above.
  if (typesAnswer_) showTypes(*typesAnswer_);
}

// Reuses the toolbar and sheet already in the main view if their tags are found, otherwise makes
// them and inserts them below the message view so that toasts stay on top. Without a main view
// they are still made but not attached, so later code can use the pointers.
void KYDiscuzNewPostViewController::addreplyView() {
  os::ui::View* main = settingMainView();
  auto* box = dynamic_cast<KYOlderBoxController*>(navigationController());
  const bool horizontal = box && box->isHorizontal();
  const Rect container = KYDiscuzContainerFrame(main, horizontal);
  auto* bar = main ? dynamic_cast<KYReplyView*>(main->viewWithTag(kNewPostToolbarTag)) : nullptr;
  if (bar) {
    replyViewMain_ = os::Ref<KYReplyView>(bar);
  } else {
    // Placed with its top at the container's height, so it starts just past the bottom edge.
    replyViewMain_ = KYReplyView::initSendPostWithFrame(
        Rect(0, container.size.height, container.size.width, kToolbarHeight));
    replyViewMain_->setTag(kNewPostToolbarTag);
    if (main) main->insertSubviewBelow(replyViewMain_, messageViewMain());
  }
  replyViewMain_->setDelegate(this);

  auto* sheet = main ? dynamic_cast<KYSelectView*>(main->viewWithTag(kTypeSheetTag)) : nullptr;
  if (sheet) {
    selectViewMain_ = os::Ref<KYSelectView>(sheet);
  } else {
    selectViewMain_ = KYSelectView::make(container);
    selectViewMain_->setTag(kTypeSheetTag);
    // The main view's frame is given in upright terms here, so 320 by 480 is handed over as 480 by
    // 320 when horizontal.
    Rect rect = main ? main->frame() : Rect();
    if (horizontal) std::swap(rect.size.width, rect.size.height);
    selectViewMain_->setRectMain(rect);
    if (main) main->insertSubviewBelow(selectViewMain_, messageViewMain());
    selectViewMain_->resetAllView();
  }
  // A reused sheet may have served an earlier page, so its delegate is taken over in both cases.
  selectViewMain_->setDelegate(this);
  selectViewMain_->resetDate();
}

void KYDiscuzNewPostViewController::viewWillAppear(bool animated) {
  KYDiscuzBasicViewController::viewWillAppear(animated);
  if (replyViewMain_) replyViewMain_->setLock(false);
}

// The toolbar and sheet are not subviews of this page, so they would stay on screen after it
// leaves unless they are put away here.
void KYDiscuzNewPostViewController::viewWillDisappear(bool animated) {
  if (replyViewMain_) {
    replyViewMain_->setHidden(true);
    replyViewMain_->setLock(true);
  }
  endEditing();
  if (selectViewMain_) selectViewMain_->hiddleSelectView();
  KYDiscuzBasicViewController::viewWillDisappear(animated);
}

// ---- the form ----

os::Ref<os::ui::TableViewCell> KYDiscuzNewPostViewController::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  // Each row's cell is built once and kept: the rows hold different views, so a cell is never
  // handed to another row.
  const std::size_t row = static_cast<std::size_t>(std::clamp(path.row, 0, 2));
  // Rows outside 0 to 2 are clamped, which keeps the index inside cells_.
  if (cells_[row]) return cells_[row];
  (void)table;
  os::Ref<os::ui::TableViewCell> cell = os::ui::TableViewCell::make(os::ui::TableViewCellStyle::Default, kCellIdentifier);
  cell->setSelectionStyle(0);
  os::ui::View* content = cell->contentView();
  // The subject and content rows hold fields and a button that take touches themselves.
  content->setUserInteractionEnabled(row != 1);
  const double width = view()->bounds().size.width;
  switch (row) {
    case 0:
      content->addSubview(labelTheme_);
      content->addSubview(textFieldTheme_);
      break;
    case 1:
      content->addSubview(labelSort_);
      content->addSubview(labelSortContent_);
      // Kept so that showTypes can add or remove the arrow if the types arrive after this row was
      // built; the check below covers types that are already there.
      cellType_ = cell;
      if (selectViewMain_ && selectViewMain_->arrayMain()->count() > 0)
        cell->setAccessoryType(os::ui::TableViewCellAccessory::DisclosureIndicator);
      break;
    default: {
      auto button = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(width - 40, 0, 40, 40));
      auto icon = os::ui::ImageView::make(Rect(10, 12, 20, 16), KYResourceBundle::image("KyDiscuzSendPost.png"));
      // The icon covers part of the button, so it must let touches through for the tap to reach
      // the button.
      icon->setUserInteractionEnabled(false);
      button->addSubview(icon);
      button->addTarget(this, [this](os::ui::Control*, unsigned) { postImageShow(); }, os::ui::kControlEventTouchUpInside);
      content->addSubview(button);
      content->addSubview(labelContent_);
      content->addSubview(textFieldContext_);
      // Added last, so the strip lies above the label and the text when it is shown.
      content->addSubview(discuzNewPostImageShowMain_);
      break;
    }
  }
  cells_[row] = cell;
  return cell;
}

// The content row takes what is left after fixed parts: on a view 480 high it is 340, with 50 for
// each of the other two rows.
double KYDiscuzNewPostViewController::heightForRow(os::ui::TableView*, os::ui::IndexPath path) {
  return path.row == 2 ? view()->bounds().size.height - 140 : 50;
}

// Only the type row reacts. Its content view takes no touches, so a tap there counts as a row
// selection. With no types there is nothing to choose and the sheet stays closed.
void KYDiscuzNewPostViewController::didSelectRow(os::ui::TableView*, os::ui::IndexPath path) {
  if (path.row != 1) return;
  endEditing();
  if (selectViewMain_ && selectViewMain_->arrayMain()->count() > 0) selectViewMain_->showSelectView();
}

// Only a field that holds the focus is resigned and announced, so calling this with no keyboard up
// posts nothing. The null check covers calls made before viewDidLoad.
void KYDiscuzNewPostViewController::endEditing() {
  for (os::ui::View* field : {static_cast<os::ui::View*>(textFieldContext_.get()), static_cast<os::ui::View*>(textFieldTheme_.get())}) {
    if (!field || !field->isFirstResponder()) continue;
    field->resignFirstResponder();
    KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(field);
  }
}

// Puts the text back at y 40, the position it was created with; its size is left as it is.
void KYDiscuzNewPostViewController::leaveStrip() {
  discuzNewPostImageShowMain_->setHidden(true);
  Rect frame = textFieldContext_->frame();
  textFieldContext_->setFrame(Rect(10, 40, frame.size.width, frame.size.height));
  if (selectViewMain_) selectViewMain_->hiddleSelectView();
}

// Showing the strip moves the text from y 40 to 104 without resizing it, and ends editing. Since
// starting to edit calls leaveStrip, the strip and the keyboard are not up together.
void KYDiscuzNewPostViewController::postImageShow() {
  Rect frame = textFieldContext_->frame();
  if (discuzNewPostImageShowMain_->isHidden()) {
    discuzNewPostImageShowMain_->setHidden(false);
    textFieldContext_->setFrame(Rect(10, 104, frame.size.width, frame.size.height));
    endEditing();
  } else {
    discuzNewPostImageShowMain_->setHidden(true);
    textFieldContext_->setFrame(Rect(10, 40, frame.size.width, frame.size.height));
  }
}

bool KYDiscuzNewPostViewController::textFieldShouldBeginEditing(os::ui::TextField*) {
  leaveStrip();
  return true;
}

void KYDiscuzNewPostViewController::textViewDidBeginEditing(os::ui::TextView*) {
  leaveStrip();
  // Lifts the box by kContentLift so the content stays above the keyboard, and the message frame
  // by 80: a box at y 0 goes to -200. textViewDidEndEditing restores both from the same unshifted
  // frames, so repeated edits do not add up.
  moveBox(Rect(navFrame().origin.x, navFrame().origin.y - kContentLift, navFrame().size.width, navFrame().size.height),
          Rect(messageFrame().origin.x, messageFrame().origin.y - 80, messageFrame().size.width, messageFrame().size.height));
}

void KYDiscuzNewPostViewController::textViewDidEndEditing(os::ui::TextView*) { moveBox(navFrame(), messageFrame()); }

void KYDiscuzNewPostViewController::keyboardDown() { endEditing(); }

void KYDiscuzNewPostViewController::addNewImage() { picking_->addNewImage(); }

// ---- types and publishing ----

void KYDiscuzNewPostViewController::selectAtIndex(int row) {
  const os::Ref<os::Array>& types = dataManagerMain_->arrayLists();
  // The sign is tested before the cast, since a negative row would become a huge unsigned value. A
  // row outside the list keeps the earlier choice, and the sheet closes either way.
  if (row >= 0 && static_cast<std::size_t>(row) < types->count()) {
    dataManagerMain_->setSelectIndex(row);
    auto* type = os::as<os::Dictionary>(types->at(static_cast<std::size_t>(row)));
    labelSortContent_->setText(type ? os::textOf(type->object("typename")) : std::string());
  }
  selectViewMain_->hiddleSelectView();
}

void KYDiscuzNewPostViewController::toast(const std::string& text, int type) {
  messageViewMain()->showImageMessage(text, kToastSeconds, type);
}

void KYDiscuzNewPostViewController::showPublishing() {
  const auto& windows = os::ui::Application::shared().windows();
  messageTipView_ = os::ui::ProgressOverlay::showOn(windows.empty() ? nullptr : windows.front(), true);
  if (messageTipView_) messageTipView_->setDetailsText("发布中");
}

// The pointer is dropped after hiding, so a second call does nothing.
void KYDiscuzNewPostViewController::hidePublishing() {
  if (messageTipView_) messageTipView_->hide(true);
  messageTipView_ = nullptr;
}

// Runs the checks in order: nothing already under way, both texts filled, types known, and a type
// chosen if the sheet lists any. Only then is the request sent.
void KYDiscuzNewPostViewController::rightTouchDown(os::ui::Button*) {
  if (publishing_ || publishWaiting_) return;
  if (textFieldContext_->text().empty() || textFieldTheme_->text().empty()) {
    toast("内容或主题不能为空", 2);
    return;
  }
  // The tap is remembered and the overlay shown at once; loadingSuccess calls this method again
  // when the types answer arrives.
  if (typesPending_) {
    publishWaiting_ = true;
    showPublishing();
    endEditing();
    return;
  }
  if (selectViewMain_->arrayMain()->count() > 0 && dataManagerMain_->selectIndex() < 0) {
    toast("类别不能为空", 2);
    return;
  }
  publishing_ = true;
  // Marks the next answer as the publish's. The board and the chosen type are not among the fields
  // below, because the manager already holds them.
  dataManagerMain_->setType(0);
  os::Ref<os::Dictionary> fields = os::Dictionary::make();
  fields->setText("subject", textFieldTheme_->text());
  fields->setText("message", textFieldContext_->text());
  // Pictures without a stringAttach are skipped. One with "57" adds the field
  // "attachnew[57][description]" with the value "57".
  for (const os::Ref<os::Object>& entry : *discuzNewPostImageShowMain_->arrayMain())
    if (auto* item = os::as<KyDiscuzNewPostImageData>(entry); item && item->stringAttach)
      fields->setText("attachnew[" + *item->stringAttach + "][description]", *item->stringAttach);
  dataManagerMain_->startLoadWithDictionary(fields.get());
  showPublishing();
  endEditing();
}

void KYDiscuzNewPostViewController::showTypes(bool success) {
  if (success) selectViewMain_->updateWithArrary(dataManagerMain_->arrayLists());
  const bool any = success && selectViewMain_->arrayMain()->count() > 0;
  if (!any) labelSortContent_->setText(kNoTypes);
  // The cell is null until the table has built the type row; cellForRow then looks at the sheet's
  // count itself.
  if (cellType_)
    cellType_->setAccessoryType(any ? os::ui::TableViewCellAccessory::DisclosureIndicator
                                    : os::ui::TableViewCellAccessory::None);
}

void KYDiscuzNewPostViewController::loadingSuccess(KYDiscuzBasicDataManager&, bool success,
                                                   const os::Ref<os::Dictionary>& result,
                                                   const std::optional<std::string>& error) {
  // Popping the page below may release the last outside reference, and members are still used
  // after that.
  os::Ref<KYDiscuzNewPostViewController> keep(this);
  if (dataManagerMain_->type() != 0) {
    // Must be lowered before the waiting tap is replayed, or rightTouchDown would only start
    // waiting again.
    typesPending_ = false;
    if (isViewLoaded())
      showTypes(success);
    else
      typesAnswer_ = success;
    if (publishWaiting_) {
      publishWaiting_ = false;
      hidePublishing();
      // The replay passes through every check again, so if types arrived and none is chosen, the
      // user gets the toast instead of a post.
      rightTouchDown(nullptr);
    }
    return;
  }
  // Lowered on failure too, so the user can try again with the form still filled.
  publishing_ = false;
  if (success) {
    os::Dictionary* message = result ? KYForumMessageOf(*result) : nullptr;
    // A request that succeeded can still carry a refusal from the forum. Only this messageval
    // counts as posted; otherwise the forum's own messagestr is shown and the page stays open.
    if (message && os::textOf(message->object("messageval")) == "post_newthread_succeed") {
      os::NotificationCenter::defaultCenter().post(kSendNewPostSuccessNotice);
      if (os::ui::NavigationController* nav = navigationController()) nav->popViewController(true);
    } else {
      toast(message ? os::textOf(message->object("messagestr")) : std::string(), 0);
    }
  } else {
    toast(error.value_or(""), 0);
  }
  hidePublishing();
}
