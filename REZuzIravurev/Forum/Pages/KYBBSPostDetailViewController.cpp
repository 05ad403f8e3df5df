/*
 * Drives one forum thread's page from three sides: taps and links from the view, answers from the
 * requests, and events of the image strip and reply field. One long-lived manager runs the page,
 * favourite and reply requests, with its type telling which is under way; a floor's quote gets a
 * short-lived manager of its own. Both kinds of answer end in loadingSuccess, which tells them
 * apart by the manager's address, clears the busy flag and then feeds the web view. The page index
 * moves on only after posts have arrived, so the next-page link simply asks for the index the
 * manager holds.
 */
#include "REZuzIravurev/Forum/Pages/KYBBSPostDetailViewController.h"

#include <cstdio>

#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoViewController.h"
#include "REZuzIravurev/Screens/KYSDKRootViewController.h"
#include "REZuzIravurev/UI/KYMessageTipView.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "os/values/NumericReading.h"
#include "os/values/Utf16.h"

namespace {

// Serves as menu entry, as placeholder of the reply field and as the mark of a reply to the thread
// itself: sendReplyRequest compares the placeholder with it, so all three must stay the same text.
constexpr const char kReplyThread[] = "回复主题";

// A floor's quote, fetched on a request of its own for the post at `index` of the loaded posts.
class KYBBSQuoteFetch final : public KYBBSPostDetailManager {
 public:
  KYBBSQuoteFetch(std::string url, std::string tid, const os::Ref<os::Array>& posts, std::string fid, int index)
      : KYBBSPostDetailManager(std::move(url), std::move(tid), std::nullopt), fid_(std::move(fid)) {
    // Type and index are set here because the fetch is started with no parameters: all it asks for
    // must be in the manager beforehand.
    setPagePosts(posts);
    setType(kQuote);
    setPageReply(index);
  }

 protected:
  void resetLoaingInfo(os::Dictionary& info) override {
    // The base fills the dictionary first, so the board given here is the one that stands.
    KYBBSPostDetailManager::resetLoaingInfo(info);
    info.setText("fid", fid_);
  }

 private:
  std::string fid_;
};

// A list entry's "tid" wins over a favourite's "id"; with no entry at all the id is empty.
std::string threadId(const os::Dictionary* thread) {
  if (!thread) return {};
  if (os::Ref<os::Object> tid = thread->object("tid")) return os::textOf(tid);
  return os::textOf(thread->object("id"));
}

// The value of a bridge link: what follows its first "//", up to a further "//" (`whole`: to its
// end, for the picture links whose addresses may hold one).
std::string bridgeValue(const std::string& link, bool whole) {
  std::size_t at = link.find("//");
  if (at == std::string::npos) return {};
  std::string rest = link.substr(at + 2);
  std::size_t next = whole ? std::string::npos : rest.find("//");
  return next == std::string::npos ? rest : rest.substr(0, next);
}

// A picture link's address: the page writes it without the scheme, which is the forum root's
// (http or https); none for a root of another scheme.
std::optional<std::string> pictureAddress(const std::string& value) {
  const std::string root = KYForumRootAddress();
  const std::string scheme = root.substr(0, root.find("://"));
  // The separator is tested too, because without one the substr above returns the entire root, and
  // a bare "http" would pass as a scheme.
  if (root.find("://") == std::string::npos || (scheme != "http" && scheme != "https")) return std::nullopt;
  return scheme + "://" + value;
}

// The thread's board as text: none for a missing or null one.
std::optional<std::string> boardOf(const KYBBSPostDetailManager& manager) {
  const os::Ref<os::Object>& fid = manager.stringFid();
  if (!fid || os::as<os::Null>(fid)) return std::nullopt;
  std::string text = os::textOf(fid);
  // An empty board counts as none, so callers have a single case to test before they send a reply
  // or offer pictures.
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

bool endsWith(const std::string& text, const std::string& end) {
  // The size test comes first: for a text shorter than the ending the unsigned subtraction would
  // wrap round.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

KYBBSPostDetailViewController::KYBBSPostDetailViewController(const os::Ref<os::Dictionary>& thread,
                                                             const std::optional<std::string>& title)
    : topBarTitle_(title), dictionaryNowThreadInfo_(thread) {
  dataManager_ = KYBBSPostDetailManager::initWithUrl(KYForumEntryPoint(), threadId(thread.get()), title);
  dataManager_->setDelegate(this);
  // The order is fixed by the switch in kyMorePopoverViewDidTapped, and slot 2 is rewritten by
  // triggerPopoverOrderTitle; a new entry must be matched in both.
  morePopoverArray_ = {"刷新本帖", "收藏本帖", "倒序查看", kReplyThread};
}

// Cuts the way back from the managers and the image strip, so that one outliving this page does
// not call into it. The view is null when the page was never shown.
KYBBSPostDetailViewController::~KYBBSPostDetailViewController() {
  dataManager_->setDelegate(nullptr);
  if (quoteManager_) quoteManager_->setDelegate(nullptr);
  if (postDetailView_) postDetailView_->uploadImageScrollView()->setDelegate(nullptr);
}

void KYBBSPostDetailViewController::viewDidLoad() {
  KYBaseViewController::viewDidLoad();
  postDetailView_ = KYBBSPostDetailView::kyPostDetailView();
  postDetailView_->setDelegate(this);
  if (topBarTitle_) postDetailView_->topBar()->setTitle(*topBarTitle_);
  postDetailView_->replyTextField()->setDelegate(this);
  postDetailView_->uploadImageScrollView()->setDelegate(this);
  postDetailView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
  view()->addSubview(postDetailView_);
  // The count is capped here, lowered in deleteImage and zeroed after a successful reply, which
  // keeps it between 0 and kMaxImages.
  picking_ = os::make<KYBBSImagePicking>(postDetailView_.get(), postDetailView_->uploadImageScrollView(), [this] {
    if (uploadImageCount_ < KYBBSImagePicking::kMaxImages) ++uploadImageCount_;
  });

  // The full-screen picture hangs on the root container's view, not on this page's, so it can
  // cover more than the page. Without a container it is still made, with an empty frame, but added
  // nowhere.
  KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
  os::ui::View* over = container ? container->view() : nullptr;
  attatchImageView_ = KYAttatchImageShowView::initWithFrame(over ? over->frame() : os::ui::Rect());
  attatchImageView_->setHidden(true);
  if (over) over->addSubview(attatchImageView_);

  dataManager_->setPageIndex(1);
  sendPostDetailRequest();
}

void KYBBSPostDetailViewController::deviceOrientationDidChange() {
  KYBaseViewController::deviceOrientationDidChange();
  // A rotation may be reported before viewDidLoad has made the view.
  if (postDetailView_)
    postDetailView_->layoutWithInterfaceOrientation(os::ui::Application::shared().statusBarOrientation());
}

bool KYBBSPostDetailViewController::online() const {
  return KYUtil::currentNetworkStatus() != os::net::Reachability::Status::NotReachable;
}

// Common start of the page, favourite and reply requests. The type must be set before the start,
// since loadingSuccess reads it back to know what was answered; the flag too, so that an answer
// arriving inside the start call would find it set and clear it.
void KYBBSPostDetailViewController::startPage(int type, const os::Dictionary* params) {
  // A quote still on its way belongs to what the player did before: it is dropped.
  if (quoteManager_) {
    quoteManager_->setDelegate(nullptr);
    quoteManager_ = nullptr;
  }
  requestLock_ = true;
  dataManager_->setType(type);
  dataManager_->startLoadWithDictionary(params);
}

void KYBBSPostDetailViewController::showOverlay() { os::ui::ProgressOverlay::showOn(postDetailView_.get(), true); }

// Loads whichever page the manager's index names: 1 after viewDidLoad, later the one after the
// last page that arrived. Offline it does nothing, without a message.
void KYBBSPostDetailViewController::sendPostDetailRequest() {
  if (!online()) return;
  startPage(KYBBSPostDetailManager::kView, nullptr);
  showOverlay();
}

void KYBBSPostDetailViewController::sendRefreshData(bool order) {
  // Tested before order and index are touched, so an offline tap leaves the manager matching the
  // page on show.
  if (!online()) return;
  dataManager_->setOrdertype(order);
  dataManager_->setPageIndex(1);
  startPage(KYBBSPostDetailManager::kView, nullptr);
  showOverlay();
}

void KYBBSPostDetailViewController::sendFavorRequest() {
  if (!online()) return;
  startPage(KYBBSPostDetailManager::kFavourite, nullptr);
  showOverlay();
}

// Fetches the quote of the floor in pageReply, which the caller must have set. No overlay is
// shown, so the reply can be typed while the quote is on its way.
void KYBBSPostDetailViewController::sendReplyContent() {
  // The quote of a floor tapped before is no longer wanted: its answer goes nowhere.
  if (quoteManager_) quoteManager_->setDelegate(nullptr);
  requestLock_ = true;
  quoteManager_ = os::make<KYBBSQuoteFetch>(KYForumEntryPoint(), dataManager_->stringTid(), dataManager_->pagePosts(),
                                            boardOf(*dataManager_).value_or(""), dataManager_->pageReply());
  quoteManager_->setDelegate(this);
  quoteManager_->startLoadWithDictionary(nullptr);
}

void KYBBSPostDetailViewController::endReplyEditing() {
  KYBorderedTextField* field = postDetailView_->replyTextField();
  field->resignFirstResponder();
  KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(field);
}

// The checks run from cheap to final and each returns before the send button is disabled, so a
// refused text leaves it usable.
void KYBBSPostDetailViewController::sendReplyRequest() {
  if (!online()) return;
  KYBorderedTextField* field = postDetailView_->replyTextField();
  if (field->isFirstResponder()) endReplyEditing();
  std::string text = field->text();
  // Spaces are dropped for counting only; the text is sent as typed. Going byte by byte is sound
  // in UTF-8, where no byte of a longer character equals a space.
  std::string bare;
  for (char c : text)
    if (c != ' ') bare += c;
  // Lengths are UTF-16 units, and 5 to 100000 pass: "a b c d" counts 4 and is refused, "a b c d e"
  // counts 5 and goes out. A character outside the basic plane, such as most emoji, counts as two.
  std::size_t units = os::utf16Length(bare);
  if (units == 0) {
    field->setText("");
    return showError(std::string("输入不能为空"));
  }
  if (units >= 100001) return showError(std::string("内容不能超过100000个字的长度"));
  if (units <= 4) return showError(std::string("至少5个字长度"));
  if (!boardOf(*dataManager_)) return showError(std::string("请刷新帖子后,再回复"));
  // Enabled again by loadingSuccess once the reply is answered, whether it succeeded or not.
  postDetailView_->sendButton()->setEnabled(false);
  const std::string placeholder = field->placeholder();
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("message", text);
  // A reply to a floor is headed by its placeholder: "回复3楼" becomes "回复3楼：" and a line break. A
  // reply to the thread has an empty heading.
  params->setText("messageInfo", placeholder == kReplyThread ? std::string() : placeholder + "：\r\n");
  // An image takes part only once it has an attachment id; id 42 adds the field
  // "attachnew[42][description]" with the value "42".
  for (const os::Ref<os::Object>& item : *postDetailView_->uploadImageScrollView()->arrayMain())
    if (auto* image = os::as<KyBBSNewPostImageData>(item); image && image->stringAttach)
      params->setText("attachnew[" + *image->stringAttach + "][description]", *image->stringAttach);
  startPage(KYBBSPostDetailManager::kReply, params.get());
  showOverlay();
}

// Index 0 stands for the thread itself. Setting it also disowns a floor's quote still under way:
// loadingSuccess finds another index than the quote's and drops it.
void KYBBSPostDetailViewController::replyLandlord() {
  dataManager_->setDictionaryReply(nullptr);
  dataManager_->setPageReply(0);
  postDetailView_->replyTextField()->setPlaceholder(kReplyThread);
  postDetailView_->replyTextField()->becomeFirstResponder();
}

// Acts once per answered page; loadingSuccess clears the flag. For page 1 the call comes from
// kyWebFinishLoad, since the button exists only once the document has loaded; later pages are
// added by script without a load, so loadingSuccess calls it directly.
void KYBBSPostDetailViewController::setupWebNextPageButton() {
  if (isWebNextButtonSetted_) return;
  postDetailView_->bbsWebViewJavascipt(isLoadAllData_ ? "get('nextpagebtnbox').style.display='none';"
                                                      : "get('nextpagebtnbox').style.display='block';");
  isWebNextButtonSetted_ = true;
}

void KYBBSPostDetailViewController::triggerPopoverOrderTitle() {
  // Holds the order the menu would switch to, not the one on show: with ordertype false it becomes
  // true, the entry offers "倒序查看", and a tap on it requests true.
  isOrderDesc_ = !dataManager_->ordertype();
  morePopoverArray_[2] = isOrderDesc_ ? "倒序查看" : "正序查看";
}

// The address must end in the extension, so one with a query after it, such as "a.jpg?x=1", is
// refused.
bool KYBBSPostDetailViewController::judgeImageUrl(const std::string& url) {
  for (const char* end : {".jpg", ".png", ".jpeg", ".gif"})
    if (endsWith(url, end)) return true;
  return false;
}

// ---- the view ----

void KYBBSPostDetailViewController::kyMorePopoverViewDidTapped(int index) {
  switch (index) {
    // A plain reload keeps the present order, while entry 2 passes the opposite one.
    case 0: return sendRefreshData(dataManager_->ordertype());
    case 1: return sendFavorRequest();
    case 2: return sendRefreshData(isOrderDesc_);
    case 3: return replyLandlord();
    default: return;
  }
}

void KYBBSPostDetailViewController::kyPostDetailButtonDidTapped(int code) {
  switch (code) {
    case 0:
      postDetailView_->setBottomShow(!postDetailView_->isBottomShow());
      endReplyEditing();
      return;
    case 2:
      // The keyboard goes down even when offline, where the typed text stays in the field.
      endReplyEditing();
      if (!online()) return;
      return sendReplyRequest();
    case 3: return sendRefreshData(dataManager_->ordertype());
    case 4: return back();
    case 5: return postDetailView_->setMorePopoverArray(&morePopoverArray_);
    default: return;
  }
}

void KYBBSPostDetailViewController::kyWebViewControlDidTapped(int kind, const std::string& param) {
  // Only a picture's address may contain a further "//"; the other kinds are cut there.
  const std::string value = bridgeValue(param, kind == 1);
  switch (kind) {
    case 0: return sendPostDetailRequest();
    case 1: {
      if (!online()) return;
      const std::optional<std::string> address = pictureAddress(value);
      if (!address || !judgeImageUrl(*address)) return;
      attatchImageView_->reSetImageWithStringUrl(*address);
      attatchImageView_->show();
      return;
    }
    case 2: {
      if (value.empty()) return;
      os::Ref<KYBBSInfoViewController> profile = os::make<KYBBSInfoViewController>();
      profile->setStringUserId(value);
      if (os::ui::NavigationController* navigation = navigationController()) navigation->pushViewController(profile, true);
      return;
    }
    case 3: {
      // The value reads "floor:index": "3:2" shows floor 3 in the placeholder and quotes the post
      // at index 2. Without a colon the index is 0, which means the thread.
      std::size_t colon = value.find(':');
      int floor = os::intValue(value.substr(0, colon));
      int index = colon == std::string::npos ? 0 : os::intValue(value.substr(colon + 1));
      if (index == 0) return replyLandlord();
      // Tapping the same floor again keeps the quote already held or under way. For a new floor
      // the index is set first, because sendReplyContent reads it.
      if (index != dataManager_->pageReply()) {
        dataManager_->setPageReply(index);
        dataManager_->setDictionaryReply(nullptr);
        // Only another floor's quote may be under way: this floor's takes its place.
        if (!requestLock_ || quoteManager_) sendReplyContent();
      }
      postDetailView_->replyTextField()->setPlaceholder("回复" + std::to_string(floor) + "楼");
      KYSDKRootViewController* container = KYSDKRootViewController::currentSDKRootViewController();
      KYRootHitTestView* hit = container ? container->hitTestView() : nullptr;
      // Focus is taken only when the keyboard is not known to be up; with no container to ask, it
      // is taken.
      if (!hit || !hit->keyboardShowing()) postDetailView_->replyTextField()->becomeFirstResponder();
      return;
    }
    default: return;
  }
}

void KYBBSPostDetailViewController::kyWebFinishLoad(os::ui::WebView*) {
  os::ui::ProgressOverlay::hideAllOn(postDetailView_.get(), false);
  setupWebNextPageButton();
}

void KYBBSPostDetailViewController::kyWebFailLoad(os::ui::WebView*, const os::Ref<os::Error>&) {
  os::ui::ProgressOverlay::hideAllOn(postDetailView_.get(), false);
}

// ---- the requests ----

void KYBBSPostDetailViewController::loadingSuccess(KYBBSBaseDataManager& manager, bool success,
                                                   const os::Ref<os::Dictionary>& result,
                                                   const std::optional<std::string>& error) {
  // Keeps the page alive to the end of the method, should a call below release the last other
  // reference.
  os::Ref<KYBBSPostDetailViewController> keep(this);
  // Must be worked out before quoteManager_ is cleared below. An answer from neither manager, such
  // as a replaced quote fetch, returns without touching the flag or the overlay.
  const bool quote = &manager == quoteManager_.get();
  if (!quote && &manager != dataManager_.get()) return;
  requestLock_ = false;
  os::ui::ProgressOverlay::hideAllOn(postDetailView_.get(), false);
  if (quote) quoteManager_ = nullptr;
  const int type = quote ? KYBBSPostDetailManager::kQuote : dataManager_->type();
  if (type == KYBBSPostDetailManager::kReply) postDetailView_->sendButton()->setEnabled(true);
  if (!success) {
    // A message from the server opens an alert whose dismissal leaves the page; without one, the
    // error is shown as a passing tip and the page stays.
    const os::Ref<os::Dictionary>& message = dataManager_->messageDic();
    if (message && message->count() > 0) {
      os::Ref<os::ui::AlertView> alert = os::ui::AlertView::make(
          "提 示", os::textOf(message->object("messagestr")), this, std::string("返 回"), {});
      alert->setTag(kLeaveAlertTag);
      alert->show();
    } else {
      KYMessageTipView::showHUDAddedTo(postDetailView_.get(), error);
    }
    return;
  }
  if (type == KYBBSPostDetailManager::kFavourite) return;
  if (type == KYBBSPostDetailManager::kQuote) {
    // The quote is the floor's still being answered, or nothing.
    if (static_cast<KYBBSPostDetailManager&>(manager).pageReply() != dataManager_->pageReply()) return;
    if (os::Dictionary* variables = result ? KYForumVariablesOf(*result) : nullptr)
      dataManager_->setDictionaryReply(os::cast<os::Dictionary>(variables->object("notice")));
    return;
  }
  if (type == KYBBSPostDetailManager::kReply) return replied(*result);

  const os::Ref<os::Array>& posts = dataManager_->arrayMain();
  if (!posts || posts->count() == 0) {
    // The delayed step holds the page weakly, so a page closed within the two seconds is neither
    // kept alive nor sent back again.
    os::Weak<os::Object> self(this);
    os::RunLoop::main().after(kEmptyThreadSeconds, [self] {
      os::Ref<os::Object> alive = self.lock();
      if (auto* page = static_cast<KYBBSPostDetailViewController*>(alive.get())) page->back();
    });
    return;
  }
  triggerPopoverOrderTitle();
  // The board is read here because it is known only once posts have been answered.
  postDetailView_->uploadImageScrollView()->setStringFid(boardOf(*dataManager_));
  isWebNextButtonSetted_ = false;
  const int page = dataManager_->pageIndex();
  if (page == 1) {
    // A page rebuilt from its start (a reload, the order switched) indexes its floors anew: the
    // quote held for a floor of the page before is let go.
    dataManager_->setDictionaryReply(nullptr);
    dataManager_->setPageReply(0);
    postDetailView_->setupWebViewWithHtml(dataManager_->htmlContent());
  } else {
    // Further pages go to the document's own setdata, which leaves the posts already shown in
    // place.
    postDetailView_->bbsWebViewJavascipt("data=\"" + dataManager_->htmlContent() + "\";setdata(true);");
  }
  const unsigned loaded = static_cast<unsigned>(posts->count());
  // Despite its name pageNumber is compared with a count of posts. With 20 a page and 45 in all,
  // 20 loaded posts leave the button visible and 45 hide it; a thread with just 12 is complete at
  // once by the first test.
  isLoadAllData_ = loaded < static_cast<unsigned>(dataManager_->pageEveryNumber()) ||
                   loaded >= static_cast<unsigned>(dataManager_->pageNumber());
  if (page >= 2) setupWebNextPageButton();
  // Reached only after success, so a page that failed is asked for again by the next tap.
  dataManager_->setPageIndex(page + 1);
}

void KYBBSPostDetailViewController::replied(const os::Dictionary& reply) {
  os::Dictionary* message = KYForumMessageOf(reply);
  const std::string value = message ? os::textOf(message->object("messageval")) : std::string();
  const std::optional<std::string> text =
      message ? std::optional<std::string>(os::textOf(message->object("messagestr"))) : std::nullopt;
  // No reply permission: the request frame has closed the pages and started the login again.
  if (value == "replyperm_login_nopermission//1") return;
  // On a refusal the text and pictures stay in place, so the reply can be sent again.
  if (value != "post_reply_succeed") return showError(text);
  KYBorderedTextField* field = postDetailView_->replyTextField();
  if (field->isFirstResponder()) endReplyEditing();
  // The count goes back together with the strip, as it is what addNewImage passes to the picker.
  uploadImageCount_ = 0;
  field->setText("");
  postDetailView_->uploadImageScrollView()->resetAllViewAndInfoWithFid(boardOf(*dataManager_));
  os::Dictionary* variables = KYForumVariablesOf(reply);
  auto* list = variables ? os::as<os::Array>(variables->object("postlist")) : nullptr;
  if (list && list->count() > 0) {
    if (os::Ref<KYBBSThread> post = KYBBSThread::initWithDictionary(os::as<os::Dictionary>(list->at(0)))) {
      // The manager renders the new post into its html content, which is then appended the same
      // way as a further page.
      dataManager_->setupWebViewReplyWithThread(*post);
      postDetailView_->bbsWebViewJavascipt("data=\"" + dataManager_->htmlContent() + "\";setdata(true);");
      // Measured after the post is added. Scrolling by the full height, say 3200, reaches the end
      // from any position, since the browser stops at the bottom.
      int height = os::intValue(postDetailView_->bbsWebViewJavascipt("document.body.offsetHeight;"));
      postDetailView_->bbsWebViewJavascipt("window.scrollBy(0, " + std::to_string(height) + ");");
      os::ui::ScrollView* scroll = postDetailView_->webScrollView();
      // Only the width is set, to this view's; the height the web view worked out is kept.
      scroll->setContentSize(os::ui::Size{view()->bounds().size.width, scroll->contentSize().height});
    }
  }
  KYBBSBaseDataManager::setNeedRefresh(true);
  showError(text);
}

// ---- the image strip ----

void KYBBSPostDetailViewController::addNewImage() {
  if (!online()) return;
  // Pictures are offered only with a known board, as the strip is given its board from the same
  // value.
  if (!boardOf(*dataManager_)) return;
  picking_->offer(uploadImageCount_);
}

void KYBBSPostDetailViewController::deleteImage(int) {
  // The floor at zero keeps a removal that was never counted from making the count negative.
  if (uploadImageCount_ > 0) --uploadImageCount_;
}

void KYBBSPostDetailViewController::uploadImageFailed(const std::string& text) {
  KYMessageTipView::showHUDAddedTo(postDetailView_.get(), text);
}

// ---- the reply field and the leaving alert ----

bool KYBBSPostDetailViewController::textFieldShouldReturn(os::ui::TextField*) {
  sendReplyRequest();
  return true;
}

void KYBBSPostDetailViewController::alertViewDidDismissWithButtonIndex(os::ui::AlertView* alert, int) {
  // Only the alert raised for a server message carries this tag; others close and leave the page
  // open.
  if (alert && alert->tag() == kLeaveAlertTag) back();
}
