/*
 * Runs the new-thread page: it fetches the board's thread types, checks the form, publishes it and
 * reacts to the answer. Both requests go through one data manager and return to loadingSuccess,
 * which tells them apart by the manager's type, 0 for the publish and another value for the types.
 * A publish must therefore not start before the types' answer is in; typesPending_ and
 * publishWaiting_ hold it back and let it through afterwards. The image count is kept here, raised
 * by the picker and lowered by the strip.
 */
#include "REZuzIravurev/Forum/Pages/KYBBSNewPostViewController.h"

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "os/values/Utf16.h"

namespace {

// Drops only the plain space character; tabs and line breaks stay. Comparing bytes is enough for
// UTF-8, where no byte of a multi-byte character equals a space.
std::string withoutSpaces(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

// The types are asked for before the page's view is built. Select index 0 is what a board without
// types keeps; showTypes replaces it with -1 when there is something to choose.
KYBBSNewPostViewController::KYBBSNewPostViewController(std::string fid) : fid_(std::move(fid)) {
  dataManager_ = KYBBSNewPostDataManager::initWithUrl(KYForumEntryPoint());
  dataManager_->setDelegate(this);
  dataManager_->setSelectIndex(0);
  dataManager_->setStringFid(fid_);
  dataManager_->setType(1);
  // Set before the request starts, so no answer can find the flag still down.
  typesPending_ = true;
  dataManager_->startLoadWithDictionary(nullptr);
}

// The manager and the strip are reference-counted and could outlive the page, so both are cut off
// from it.
KYBBSNewPostViewController::~KYBBSNewPostViewController() {
  dataManager_->setDelegate(nullptr);
  if (bbsNewPostView_) bbsNewPostView_->uploadImageScrollView()->setDelegate(nullptr);
}

void KYBBSNewPostViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  bbsNewPostView_ = KYBBSNewPostView::kyBBSNewPostView();
  bbsNewPostView_->setDelegate(this);
  bbsNewPostView_->topBar()->setIsBackbutton(true);
  bbsNewPostView_->contentTextView()->setDelegate(this);
  bbsNewPostView_->uploadImageScrollView()->setStringFid(fid_);
  view()->addSubview(bbsNewPostView_);
  // The phone form is built upright; this brings it to the present orientation.
  bbsNewPostView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
  // The count goes up through this callback and stops at kMaxImages, while deleteImage stops at 0,
  // so the number handed to offer stays within that range.
  picking_ = os::make<KYBBSImagePicking>(bbsNewPostView_.get(), bbsNewPostView_->uploadImageScrollView(), [this] {
    if (uploadImageCount_ < KYBBSImagePicking::kMaxImages) ++uploadImageCount_;
  });
  picking_->setNamesMissingSources(true);
}

void KYBBSNewPostViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  if (bbsNewPostView_)
    bbsNewPostView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

// Stops at the first broken rule, in the order title, body, type, so one tap gives one toast. A
// field holding nothing but spaces is emptied as well.
bool KYBBSNewPostViewController::checkForm() {
  KYBorderedTextField* titleField = bbsNewPostView_->titleTextField();
  KYPlaceHolderTextView* body = bbsNewPostView_->contentTextView();
  auto refuse = [this](const std::string& text) {
    KYMessageTipView::showHUDAddedTo(bbsNewPostView_.get(), text);
    return false;
  };
  const std::string title = withoutSpaces(titleField->text());
  if (title.empty()) {
    titleField->setText("");
    return refuse("标题不能为空");
  }
  // Length is counted in UTF-16 units without the spaces: 100 pass and 101 are refused. A
  // character outside the basic plane counts as two, so 50 such emoji fit and 51 do not.
  if (os::utf16Length(title) > kMaxTitle) return refuse("标题不能超过" + std::to_string(kMaxTitle) + "个字的长度");
  const std::string content = withoutSpaces(body->text());
  if (content.empty()) {
    body->setText("");
    return refuse("帖子内容不能为空");
  }
  if (os::utf16Length(content) >= kMaxContent + 1)
    return refuse("内容不能超过" + std::to_string(kMaxContent) + "个字的长度");
  // Applies only when names were offered; -1 means that none has been chosen yet.
  if (!bbsNewPostView_->popoverInfo().empty() && dataManager_->selectIndex() < 0) return refuse("类别不能为空");
  return true;
}

void KYBBSNewPostViewController::sendNewPost() {
  // While a publish is already waiting, further taps are ignored before the form is checked again.
  if (publishWaiting_ || !checkForm()) return;
  if (typesPending_) {
    // loadingSuccess clears this flag and calls sendNewPost again. If the answer brought types,
    // the select index is then -1 and the form asks for a choice instead of posting.
    publishWaiting_ = true;
    resignEditing();
    os::ui::ProgressOverlay::showOn(bbsNewPostView_.get(), true);
    return;
  }
  // Marks the coming answer as the publish's; it must be set before the request starts.
  dataManager_->setType(0);
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  // The text goes out as typed; the copies without spaces serve only the checks.
  params->setText("subject", bbsNewPostView_->titleTextField()->text());
  params->setText("message", bbsNewPostView_->contentTextView()->text());
  // An image counts only once it has an attachment id. With the id 12, the entry is
  // "attachnew[12][description]" with the value "12".
  for (const os::Ref<os::Object>& item : *bbsNewPostView_->uploadImageScrollView()->arrayMain())
    if (auto* image = os::as<KyBBSNewPostImageData>(item); image && image->stringAttach)
      params->setText("attachnew[" + *image->stringAttach + "][description]", *image->stringAttach);
  dataManager_->startLoadWithDictionary(params.get());
  resignEditing();
  os::ui::ProgressOverlay::showOn(bbsNewPostView_.get(), true);
}

void KYBBSNewPostViewController::resignEditing() {
  // The casts bring both fields to one pointer type for the conditional. When neither is being
  // edited, no notice is posted.
  os::ui::View* first = bbsNewPostView_->titleTextField()->isFirstResponder()
                            ? static_cast<os::ui::View*>(bbsNewPostView_->titleTextField())
                        : bbsNewPostView_->contentTextView()->isFirstResponder()
                            ? static_cast<os::ui::View*>(bbsNewPostView_->contentTextView())
                            : nullptr;
  if (first) {
    first->resignFirstResponder();
    KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(first);
  }
}

void KYBBSNewPostViewController::showTypes(bool success) {
  KYDropdownButton* types = bbsNewPostView_->dropdownButton();
  // The manager's one list of types: the names offered are the entries a choice sends.
  categoryInfo_ = success ? dataManager_->arrayLists() : os::Array::make();
  // Stands only if the list has entries; for an empty one the "无分类" below replaces it.
  if (success) types->setTitle(std::string("请选择"), os::ui::kControlStateNormal);
  if (success && categoryInfo_->count() > 0) {
    // Forces a choice: checkForm refuses until bbsNewPostChangeCategory sets an index of 0 or
    // more.
    dataManager_->setSelectIndex(-1);
    std::vector<std::string> names;
    for (const os::Ref<os::Object>& item : *categoryInfo_)
      if (auto* type = os::as<os::Dictionary>(item)) names.push_back(os::textOf(type->object("typename")));
    bbsNewPostView_->setPopoverInfo(std::move(names));
    return;
  }
  // A failed request ends here too. The names stay empty and the index stays 0, so the form can be
  // published without a type.
  types->setTitle(std::string("无分类"), os::ui::kControlStateNormal);
  types->setEnabled(false);
}

void KYBBSNewPostViewController::bbsNewPostChangeCategory(int index) {
  const auto& types = bbsNewPostView_->popoverInfo();
  if (index < 0 || static_cast<std::size_t>(index) >= types.size()) return;
  dataManager_->setSelectIndex(index);
  bbsNewPostView_->dropdownButton()->setTitle(types[static_cast<std::size_t>(index)], os::ui::kControlStateNormal);
}

void KYBBSNewPostViewController::bbsNewPostButtonDidTapped(int code) {
  // Code 1 needs no answer, as the view slides its form by itself.
  if (code == 0) sendNewPost();
}

void KYBBSNewPostViewController::kyTopBarButtonDidTapped(int index) {
  if (index == 1) back();
}

void KYBBSNewPostViewController::addNewImage() {
  // Without a network the tap is dropped silently.
  if (KYUtil::currentNetworkStatus() == os::net::Reachability::Status::NotReachable) return;
  picking_->offer(uploadImageCount_);
}

void KYBBSNewPostViewController::deleteImage(int) {
  if (uploadImageCount_ > 0) --uploadImageCount_;
}

void KYBBSNewPostViewController::uploadImageFailed(const std::string& text) {
  KYMessageTipView::showHUDAddedTo(bbsNewPostView_.get(), text);
}

void KYBBSNewPostViewController::loadingSuccess(KYBBSBaseDataManager&, bool success, const os::Ref<os::Dictionary>& result,
                                                const std::optional<std::string>& error) {
  // Keeps the page alive while the calls below run, even if one of them releases its last outside
  // reference.
  os::Ref<KYBBSNewPostViewController> keep(this);
  view();  // the page's view exists when an answer comes
  os::ui::ProgressOverlay::hideAllOn(bbsNewPostView_.get(), false);
  // The first branch is the types' answer; it must return, or its result would be read as a
  // publish message.
  if (dataManager_->type() != 0) {
    typesPending_ = false;
    showTypes(success);
    // A publish tapped while the types were asked for goes now, through the form's rules.
    if (publishWaiting_) {
      publishWaiting_ = false;
      sendNewPost();
    }
    return;
  }
  if (!success) {
    KYMessageTipView::showHUDAddedTo(bbsNewPostView_.get(), error);
    return;
  }
  os::Dictionary* message = result ? KYForumMessageOf(*result) : nullptr;
  const std::string value = message ? os::textOf(message->object("messageval")) : std::string();
  // No permission: the request frame has closed the pages and started the login again.
  if (value == "replyperm_login_nopermission//1") return;
  if (value == "post_newthread_succeed") {
    // The page may be closed within these two seconds; the weak reference then yields null and
    // back() is not called.
    os::Weak<os::Object> self(this);
    os::RunLoop::main().after(kLeaveSeconds, [self] {
      os::Ref<os::Object> alive = self.lock();
      if (auto* page = static_cast<KYBBSNewPostViewController*>(alive.get())) page->back();
    });
  }
  showError(message ? std::optional<std::string>(os::textOf(message->object("messagestr"))) : std::nullopt);
  uploadImageCount_ = 0;
  KYBBSBaseDataManager::setNeedRefresh(true);
}
