/*
 * Shows a thread in a web view and runs the replies, favourites, quotes and profile links around
 * it. Requests go out through the data manager with lock_ set, and loadingSuccess clears the lock
 * and handles the answer by the manager's type. The first page is loaded as a whole document;
 * later pages and the player's own reply are handed to the page's script. Taps come back as web
 * addresses that webViewShouldStartLoad sorts out. The reply bar and the picture viewer belong to
 * the settings window and are shared between pages, so the bar is claimed on every appearance.
 */
#include "REZuzIravurev/Forum/Older/KYDisuzThreadViewController.h"

#include <algorithm>
#include <cstdlib>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Forum/KYBBSRequestFrame.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzWindowViews.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Clock.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"

using os::Ref;
using os::ui::Rect;

namespace {

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool endsWith(const std::string& text, const std::string& end) {
  // The size is compared first, since a shorter text would make the unsigned subtraction wrap
  // round.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The integer at the start of `text` ("3/" is 3), and whether there was one.
std::optional<int> leadingInt(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  long value = std::strtol(begin, &end, 10);
  // Text without a leading number, such as "abc", leaves end at begin. The range also catches
  // numbers too large for long, which strtol returns as its limits, and keeps the cast to int
  // exact.
  if (end == begin || value < -1000000 || value > 1000000) return std::nullopt;
  return static_cast<int>(value);
}

std::string threadId(const os::Dictionary* row) {
  if (!row) return {};
  // "tid" wins over "id" when the row has both; without a row the id is empty.
  if (os::Ref<os::Object> tid = row->object("tid")) return os::textOf(tid);
  return os::textOf(row->object("id"));
}

bool webAddress(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return url.find(':') != std::string::npos && (scheme == "http" || scheme == "https");
}

}  // namespace

// One function shared by all thread pages, returned by reference so that it can be set from
// outside. While it is empty, openProfile opens nothing.
KYDisuzThreadViewController::ProfilePage& KYDisuzThreadViewController::personalPage() {
  static ProfilePage page;
  return page;
}

KYDisuzThreadViewController::KYDisuzThreadViewController(const Ref<os::Dictionary>& row, std::string name)
    : dictionaryNowThreadInfo_(row), stringName_(std::move(name)) {}

KYDisuzThreadViewController::~KYDisuzThreadViewController() {
  picking_ = nullptr;
  // The bar is the window's and may already serve the page now on screen: only what still points
  // at this page is let go.
  if (replyViewMain_) {
    if (os::ui::TextField* field = replyViewMain_->textFieldMain();
        field && field->delegate() == static_cast<os::ui::TextFieldDelegate*>(this)) {
      // The typed text is cleared together with the delegate; once another page has claimed the
      // field, its text is left alone.
      field->setText("");
      field->setDelegate(nullptr);
    }
    if (replyViewMain_->delegate() == static_cast<KYReplyViewDelegate*>(this)) replyViewMain_->setDelegate(nullptr);
  }
  // The manager and the web view may be held elsewhere for longer than the page, and a late answer
  // must not reach a destroyed delegate.
  if (dataManagerDiscuzPosts_) dataManagerDiscuzPosts_->setDelegate(nullptr);
  if (webViewMain_) webViewMain_->setDelegate(nullptr);
}

void KYDisuzThreadViewController::viewDidLoad() {
  KYDiscuzBasicViewController::viewDidLoad();
  // Also starts the first request, so the page is loading before the title and menu are in place.
  addWebView();
  topViewMain()->setTitle(stringName_);
  // The order matters: rightTouchDown chooses by the entry's tag, and the third text is replaced
  // later through changeButtonAtIndex with kOrder.
  const std::vector<std::string> menu = {"刷新本帖", "收藏本页", "倒序查看", kReplyThread};
  topViewMain()->addRightButton(true, &menu);
  topViewMain()->addLeftButtonSetting(false);
}

// Takes the reply bar and the picture viewer from the main view by tag and makes them when they
// are not there, then builds the web view and asks for page 1. Without a main view the new bar and
// viewer are held by this page but put into no view.
void KYDisuzThreadViewController::addWebView() {
  os::ui::View* main = settingMainView();
  auto* box = dynamic_cast<KYOlderBoxController*>(navigationController());
  const Rect container = KYDiscuzContainerFrame(main, box && box->isHorizontal());

  auto* bar = main ? dynamic_cast<KYReplyView*>(main->viewWithTag(kReplyBarTag)) : nullptr;
  if (bar) {
    replyViewMain_ = Ref<KYReplyView>(bar);
  } else {
    // Starts right under the container's lower edge, out of sight: in a container 480 high its top
    // is at 480.
    replyViewMain_ = KYReplyView::initWithFrame(Rect(0, container.size.height, container.size.width, kReplyBarHeight));
    replyViewMain_->setTag(kReplyBarTag);
    if (main) {
      // insertSubviewBelow needs a sibling, so the message view's parent is checked; placed this
      // way, messages cover the bar.
      if (messageViewMain()->superview() == main)
        main->insertSubviewBelow(replyViewMain_, messageViewMain());
      else
        main->addSubview(replyViewMain_);
    }
  }
  claimReplyBar();
  // The callbacks may run after the page is gone. They hold it weakly, and lock then gives null,
  // which leaves the keyboard alone; a strong reference would tie the page to its own picking_.
  os::Weak<os::Object> self(this);
  auto keyboardBack = [self] {
    Ref<os::Object> alive = self.lock();
    auto* page = static_cast<KYDisuzThreadViewController*>(alive.get());
    if (os::ui::TextField* field = page ? page->replyViewMain_->textFieldMain() : nullptr) field->becomeFirstResponder();
  };
  picking_ = os::make<KYDiscuzImagePicking>(view(), replyViewMain_->imageShowMain(), keyboardBack, keyboardBack);

  auto* viewer = main ? dynamic_cast<KYAttatchImageShowView*>(main->viewWithTag(kAttachmentViewerTag)) : nullptr;
  if (viewer) {
    arratchShowMain_ = Ref<KYAttatchImageShowView>(viewer);
  } else {
    arratchShowMain_ = KYAttatchImageShowView::initWithFrame(container);
    arratchShowMain_->setHidden(true);
    arratchShowMain_->setTag(kAttachmentViewerTag);
    if (main) main->addSubview(arratchShowMain_);
  }

  const Rect page = view()->bounds();
  // On a page 480 high the web view takes 432 from 46 down, which leaves 2 at the bottom.
  webViewMain_ = os::ui::WebView::make(Rect(0, 46, page.size.width, page.size.height - 48));
  webViewMain_->setDelegate(this);
  webViewMain_->setBackgroundColor(os::ui::Color::clear());
  webViewMain_->setOpaque(false);
  view()->addSubview(webViewMain_);

  dataManagerDiscuzPosts_ = KYDiscuzThreadDataManager::initWithUrl(KYForumEntryPoint());
  dataManagerDiscuzPosts_->setPageEveryNumber(KYDiscuzThreadDataManager::kDefaultPostsPerPage);
  dataManagerDiscuzPosts_->setStringTid(threadId(dictionaryNowThreadInfo_.get()));
  dataManagerDiscuzPosts_->setPageIndex(1);
  // Set before the load, so that the answer finds its receiver.
  dataManagerDiscuzPosts_->setDelegate(this);
  dataManagerDiscuzPosts_->setPageIndex(1);
  load(KYDiscuzThreadDataManager::kPage);
  messageViewMain()->showZNTActivityWithMessage(kLoading);
}

// The bar has two delegates, one for its text field and one for itself, and both must point at the
// same page. The destructor lets go of them one by one for the same reason.
void KYDisuzThreadViewController::claimReplyBar() {
  if (!replyViewMain_) return;
  if (os::ui::TextField* field = replyViewMain_->textFieldMain()) field->setDelegate(this);
  replyViewMain_->setDelegate(this);
}

void KYDisuzThreadViewController::viewWillAppear(bool animated) {
  KYDiscuzBasicViewController::viewWillAppear(animated);
  if (!replyViewMain_) return;
  // Another thread page may have used the window's bar meanwhile: it serves this page again.
  claimReplyBar();
  // Undoes the lock that viewWillDisappear put on the shared bar.
  replyViewMain_->setLock(false);
}

void KYDisuzThreadViewController::viewWillDisappear(bool animated) {
  KYDiscuzBasicViewController::viewWillDisappear(animated);
  if (!replyViewMain_) return;
  // The bar stays in the window after the page has gone, so it is hidden and locked here and the
  // keyboard is sent away.
  replyViewMain_->setHidden(true);
  replyViewMain_->setLock(true);
  endReplyEditing();
}

// Does not look at lock_ itself, so callers test it first; a second start would change the type
// under the request still running. The type must be set before the start, because the manager
// chooses its fields by it and loadingSuccess its handling.
void KYDisuzThreadViewController::load(int type) {
  lock_ = true;
  dataManagerDiscuzPosts_->setType(type);
  dataManagerDiscuzPosts_->startLoadWithDictionary(nullptr);
}

void KYDisuzThreadViewController::toast(const std::string& text, int type) {
  messageViewMain()->showImageMessage(text, kToastSeconds, type);
}

void KYDisuzThreadViewController::endReplyEditing() {
  os::ui::TextField* field = replyViewMain_ ? replyViewMain_->textFieldMain() : nullptr;
  if (!field) return;
  field->resignFirstResponder();
  KYUtil::postKeyboardNeedHideNofificationWithFirstResponder(field);
}

void KYDisuzThreadViewController::fitContentWidth() {
  // Gives the content the page's width so that it does not scroll sideways, and keeps its height.
  // Called again after each change of the content.
  os::ui::ScrollView* scroll = webViewMain_->scrollView();
  scroll->setContentSize(os::ui::Size{view()->bounds().size.width, scroll->contentSize().height});
}

bool KYDisuzThreadViewController::online() const {
  return KYUtil::currentNetworkStatus() != os::net::Reachability::Status::NotReachable;
}

bool KYDisuzThreadViewController::judgeImageUrl(const std::string& url) {
  // The ending must match in lower case at the very end: "a.png" is a picture, "a.png?x=1" is an
  // ordinary link.
  return endsWith(url, ".jpg") || endsWith(url, ".png") || endsWith(url, ".jpeg");
}

// ---- the requests ----

void KYDisuzThreadViewController::loadingSuccess(KYDiscuzBasicDataManager&, bool success, const Ref<os::Dictionary>& result,
                                                 const std::optional<std::string>& error) {
  // Keeps the page alive to the end, as the calls below may release the last other reference.
  Ref<KYDisuzThreadViewController> keep(this);
  // Cleared before success is looked at, so a failed request does not block the next one.
  lock_ = false;
  messageViewMain()->stopActivity();
  if (refreshViewTop_) refreshViewTop_->dataSourceDidFinishLoading(scrollViewOfWebView(webViewMain_.get()));
  KYDiscuzThreadDataManager& data = *dataManagerDiscuzPosts_;
  const int type = data.type();
  if (!success) {
    // A failed quote notice stays silent: the user did not ask for it directly, and the reply can
    // still be sent without it.
    if (type != KYDiscuzThreadDataManager::kQuoteNotice) toast(error.value_or(kKYForumNetworkError), 0);
    return;
  }
  os::Dictionary* message = result ? KYForumMessageOf(*result) : nullptr;
  const std::string messageval = message ? os::textOf(message->object("messageval")) : std::string();
  const std::string messagestr = message ? os::textOf(message->object("messagestr")) : std::string();
  switch (type) {
    case KYDiscuzThreadDataManager::kReply:
      // The transfer succeeding is not enough, as the forum may still refuse the post. Then its
      // message is shown and the reply field keeps its text and its keyboard.
      if (messageval != "post_reply_succeed") return toast(messagestr, 0);
      endReplyEditing();
      toast(messagestr, 1);
      // result cannot be null here, since messageval would have been empty without it.
      return replied(*result);
    case KYDiscuzThreadDataManager::kFavourite:
      return toast(messagestr, messageval == "favorite_do_success" ? 1 : 0);
    case KYDiscuzThreadDataManager::kQuoteNotice:
      if (os::Dictionary* variables = result ? KYForumVariablesOf(*result) : nullptr)
        data.setDictionaryReply(os::cast<os::Dictionary>(variables->object("notice")));
      return;
    default:
      break;
  }
  // For page 1 the manager's check has built a whole new document in stringContext, which takes
  // the place of the old one.
  if (data.pageIndex() <= 1) {
    replyViewMain_->resetAllInfoWithFid(data.stringFid());
    webViewMain_->loadHTMLString(data.stringContext());
    return;
  }
  // Page number and rows are left in script variables before setdata is called. The rows were
  // escaped by the manager, so they can stand between the double quotes.
  webViewMain_->evaluateScript("page=" + std::to_string(data.pageIndex()) + ";");
  webViewMain_->evaluateScript("data=\"" + data.stringLastData() + "\";");
  webViewMain_->evaluateScript("setdata(true);");
  fitContentWidth();
}

void KYDisuzThreadViewController::replied(const os::Dictionary& reply) {
  KYDiscuzThreadDataManager& data = *dataManagerDiscuzPosts_;
  // Done first, so the bar is reset even when the answer brings no post to show.
  replyViewMain_->resetAllInfoWithFid(data.stringFid());
  os::Dictionary* variables = KYForumVariablesOf(reply);
  auto* posts = variables ? os::as<os::Array>(variables->object("postlist")) : nullptr;
  auto* first = posts && posts->count() > 0 ? os::as<os::Dictionary>(posts->at(0)) : nullptr;
  if (!first) return;
  Ref<KYDiscuzThreadStore> store = KYDiscuzThreadStore::make();
  store->updateWithDictionary(*first);
  // The new post is kept apart from arrayMain_, so the indexes in the rows already shown stay
  // right.
  data.setThreadStoreReply(store);
  webViewMain_->evaluateScript("data=\"" + data.getHtmlReplyDataForm(*store) + "\";");
  webViewMain_->evaluateScript("setdata(true);");
  // The whole body's height is at least the way left to the bottom, so scrolling by it ends at the
  // new row. A result that is no number scrolls by 0.
  const int height = leadingInt(webViewMain_->evaluateScript("document.body.offsetHeight;")).value_or(0);
  webViewMain_->evaluateScript("window.scrollBy(0, " + std::to_string(height) + ");");
  fitContentWidth();
}

// ---- the top bar's menu ----

void KYDisuzThreadViewController::rightTouchDown(os::ui::Button* entry) {
  if (!entry) return;
  const int index = entry->tag();
  // These entries send a request and do nothing when offline. Replying to the thread just opens
  // the field, so it may go on.
  if (index >= kRefresh && index <= kOrder && !online()) return;
  KYDiscuzThreadDataManager& data = *dataManagerDiscuzPosts_;
  switch (index) {
    case kRefresh:
      return refresh();
    case kFavourite:
      if (lock_) return;
      return load(KYDiscuzThreadDataManager::kFavourite);
    case kOrder:
      if (lock_) return;
      data.setOrdertype(!data.ordertype());
      // The entry names what the next tap will do: with the newest first it offers "正序查看", the
      // oldest first.
      topViewMain()->changeButtonAtIndex(kOrder, data.ordertype() ? "正序查看" : "倒序查看");
      // The held posts are in the other order, so the list starts again; page 1 replaces them.
      data.setPageIndex(1);
      messageViewMain()->showZNTActivityWithMessage(kLoading);
      return load(KYDiscuzThreadDataManager::kPage);
    case kReplyToThread:
      if (data.arrayMain()->count() == 0) return toast("当前无主题", 2);
      return replyTo(0);
    default:
      return;
  }
}

// Shared by the menu and the pull-down view, which both check the network first. While a request
// runs it does nothing.
void KYDisuzThreadViewController::refresh() {
  if (lock_) return;
  dataManagerDiscuzPosts_->setPageIndex(1);
  messageViewMain()->showZNTActivityWithMessage(kLoading);
  load(KYDiscuzThreadDataManager::kPage);
}

void KYDisuzThreadViewController::replyTo(int index) {
  KYDiscuzThreadDataManager& data = *dataManagerDiscuzPosts_;
  os::ui::TextField* field = replyViewMain_->textFieldMain();
  buttonKeyboard()->setHidden(false);
  if (index != 0) {
    // Choosing the same post again keeps its notice and sends nothing. For another post the old
    // notice is dropped before the new one is asked for, so that a failed request cannot leave the
    // reply quoting the wrong post.
    if (index != data.pageReply()) {
      data.setDictionaryReply(nullptr);
      data.setPageReply(index);
      if (!lock_) load(KYDiscuzThreadDataManager::kQuoteNotice);
    }
    // Indexes start at 0 and floors at 1, so index 2 shows "回复3楼". textFieldShouldReturn later
    // sends this text as the reply's first line.
    if (field) field->setPlaceholder("回复" + std::to_string(index + 1) + "楼");
  } else {
    data.setPageReply(0);
    // The exact text matters: textFieldShouldReturn compares the placeholder with kReplyThread to
    // leave out the floor line.
    if (field) field->setPlaceholder(kReplyThread);
    data.setDictionaryReply(nullptr);
  }
  if (field) field->becomeFirstResponder();
}

void KYDisuzThreadViewController::openProfile(int index) {
  std::optional<std::string> uid;
  // A negative index stands for the player, as in the avatar link of the player's own reply row.
  // An index without a post opens nothing.
  if (index < 0)
    uid = ReZuzIravurev::loginUin();
  else if (KYDiscuzThreadStore* post = dataManagerDiscuzPosts_->storeAt(index))
    uid = post->stringUid;
  else
    return;
  if (!personalPage()) return;
  Ref<os::ui::ViewController> profile = personalPage()(uid);
  if (os::ui::NavigationController* nav = navigationController(); nav && profile) nav->pushViewController(profile, true);
}

// ---- the reply field and the keyboard button ----

bool KYDisuzThreadViewController::textFieldShouldReturn(os::ui::TextField* field) {
  if (lock_ || !field) return false;
  const std::string text = field->text();
  if (text.empty()) {
    toast("回复不能为空", 2);
    return false;
  }
  // Does the work of load by hand, because this request carries fields of its own.
  lock_ = true;
  KYDiscuzThreadDataManager& data = *dataManagerDiscuzPosts_;
  data.setType(KYDiscuzThreadDataManager::kReply);
  const std::string placeholder = field->placeholder();
  Ref<os::Dictionary> fields = os::Dictionary::make();
  fields->setText("message", text);
  // For "回复3楼" the line is "回复3楼：\r\n". The manager puts it before the message when it holds no
  // quote notice.
  fields->setText("messageInfo", placeholder == kReplyThread ? std::string() : placeholder + "：\r\n");
  if (KYDiscuzNewPostImageShow* strip = replyViewMain_->imageShowMain())
    for (const Ref<os::Object>& item : *strip->arrayMain())
      if (auto* image = os::as<KyDiscuzNewPostImageData>(item); image && image->stringAttach)
        fields->setText("attachnew[" + *image->stringAttach + "][description]", *image->stringAttach);
  messageViewMain()->showZNTActivityWithMessage(kLoading);
  data.startLoadWithDictionary(fields.get());
  return true;
}

void KYDisuzThreadViewController::buttonForKeyboard(os::ui::Button*) {
  endReplyEditing();
  buttonKeyboard()->setHidden(true);
}

// ---- the web view ----

bool KYDisuzThreadViewController::webViewShouldStartLoad(os::ui::WebView*, const os::net::Request& request,
                                                         os::ui::WebNavigationType) {
  // The page's own links look like web addresses, so they are tested before the general ones;
  // otherwise they would be opened as outside links. Nearly every branch returns false, which
  // keeps the thread's document in the web view.
  const std::string& url = request.url;
  KYDiscuzThreadDataManager& data = *dataManagerDiscuzPosts_;
  const int held = static_cast<int>(data.arrayMain()->count());
  if (startsWith(url, kNextPageURL)) {
    // The page may ask again while its rows are still on the way; those calls are dropped.
    if (lock_) return false;
    lock_ = true;
    // pageNumber is the thread's number of posts, so with 10 held of 25 there is more to fetch.
    if (held < data.pageNumber()) {
      const unsigned perPage = static_cast<unsigned>(std::max(1, data.pageEveryNumber()));
      // Limits the step to the page after the posts held: 10 held at 10 a page give 9 / 10 + 2 =
      // 2. If page 2 failed, pageIndex is already 2, and the limit makes the next try ask for page
      // 2 again instead of 3. With none held at that size, the unsigned -1 gives a huge limit and
      // the plain next page is taken.
      const unsigned last = static_cast<unsigned>(held - 1) / perPage + 2;
      data.setPageIndex(static_cast<int>(std::min(static_cast<unsigned>(data.pageIndex() + 1), last)));
      messageViewMain()->showZNTActivityWithMessage(kLoading);
      load(KYDiscuzThreadDataManager::kPage);
    } else {
      lock_ = false;
    }
    return false;
  }
  if (startsWith(url, kReplyIndexPrefix)) {
    std::optional<int> k = leadingInt(url.substr(std::string(kReplyIndexPrefix).size()));
    // Post bodies are HTML and may hold such a link too, so the index is checked against the posts
    // held.
    if (k && *k >= 0 && *k < held) replyTo(*k);
    return false;
  }
  if (startsWith(url, kImageIndexPrefix)) {
    std::optional<int> k = leadingInt(url.substr(std::string(kImageIndexPrefix).size()));
    // No lower bound here, as -1 means the player's own profile.
    if (k && *k < held) openProfile(*k);
    return false;
  }
  if (webAddress(url) && judgeImageUrl(url)) {
    arratchShowMain_->reSetImageWithStringUrl(url);
    arratchShowMain_->show();
    return false;
  }
  // The one address the web view may load by itself.
  if (url == "about:blank") return true;
  // Other schemes are dropped without being opened.
  if (webAddress(url)) os::ui::Application::shared().openURL(url);
  return false;
}

void KYDisuzThreadViewController::webViewDidFinishLoad(os::ui::WebView*) {
  // Switches off text selection and the long-press menu. The styles belong to the document, so
  // each newly loaded one needs them again.
  webViewMain_->evaluateScript("document.documentElement.style.webkitUserSelect='none';");
  webViewMain_->evaluateScript("document.documentElement.style.webkitTouchCallout='none';");
  fitContentWidth();
}

// ---- the badge and the refresh view ----

os::ui::ScrollView* KYDisuzThreadViewController::scrollViewOfWebView(os::ui::WebView* web) {
  if (!web) return nullptr;
  if (os::ui::ScrollView* scroll = web->scrollView()) return scroll;
  // Without a scroll view of its own to offer, the web view's subviews are searched from the
  // topmost down.
  const auto& subviews = web->subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
    if (auto* scroll = dynamic_cast<os::ui::ScrollView*>(it->get())) return scroll;
  return nullptr;
}

void KYDisuzThreadViewController::addPageIndex() {
  os::ui::View* over = navigationView();
  if (!over) return;
  const Rect bounds = view()->bounds();
  Ref<os::ui::ImageView> badge = os::ui::ImageView::make(
      Rect(bounds.size.width - 60, bounds.size.height - 22, 62, 24), KYResourceBundle::image("KYDisuzPageIndex.png"));
  labelNowIndex_ = os::ui::Label::make(Rect(6, 5, 55, 12));
  labelNowIndex_->setFont(os::ui::Font::system(11));
  labelNowIndex_->setTextAlignment(os::ui::TextAlignment::Center);
  labelNowIndex_->setTextColor(os::ui::Color::rgba(56 / 255.0, 57 / 255.0, 61 / 255.0));
  labelNowIndex_->setBackgroundColor(os::ui::Color::clear());
  badge->addSubview(labelNowIndex_);
  over->addSubview(badge);
}

void KYDisuzThreadViewController::addRefreshView() {
  os::ui::ScrollView* scroll = scrollViewOfWebView(webViewMain_.get());
  if (!scroll) return;
  constexpr double kRefreshHeight = 650;
  // Lies wholly above the content, from -650 to 0, so it comes into sight when the content is
  // pulled down.
  refreshViewTop_ = os::ui::PullRefreshView::make(Rect(0, -kRefreshHeight, scroll->bounds().size.width, kRefreshHeight),
                                                  os::ui::PullRefreshKind::Header);
  refreshViewTop_->setDelegate(this);
  refreshViewTop_->statusLabel()->setFont(os::ui::Font::system(11));
  refreshViewTop_->statusLabel()->setTextColor(os::ui::Color::rgba(0, 0, 0));
  scroll->addSubview(refreshViewTop_);
  // The page becomes the scroll view's delegate in order to pass scrolling and the end of a drag
  // on to the refresh view.
  scroll->setDelegate(this);
}

void KYDisuzThreadViewController::scrollViewDidScroll(os::ui::ScrollView* scrollView) {
  if (refreshViewTop_) refreshViewTop_->scrollViewDidScroll(scrollView);
}

void KYDisuzThreadViewController::scrollViewDidEndDragging(os::ui::ScrollView* scrollView, bool) {
  if (refreshViewTop_) refreshViewTop_->scrollViewDidEndDragging(scrollView);
}

void KYDisuzThreadViewController::pullRefreshViewDidTriggerRefresh(os::ui::PullRefreshView*) {
  if (!online()) return;
  refresh();
}

std::optional<double> KYDisuzThreadViewController::pullRefreshViewLastUpdated(os::ui::PullRefreshView*) {
  return os::clock().unixTime();
}

// ---- pictures for the reply ----

void KYDisuzThreadViewController::addNewImage() {
  // picking_ is made in addWebView, so before the view has loaded this does nothing.
  if (picking_) picking_->addNewImage();
}

// ---- the unused post cell ----

KYDisuzThreadCell::KYDisuzThreadCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : os::ui::TableViewCell(style, std::move(reuseIdentifier)) {
  auto label = [this](const Rect& frame) {
    Ref<os::ui::Label> l = os::ui::Label::make(frame);
    l->setFont(os::ui::Font::system(13));
    l->setBackgroundColor(os::ui::Color::clear());
    contentView()->addSubview(l);
    return l;
  };
  imageViewMessageBG_ = os::ui::ImageView::make(Rect(0, 41, bounds().size.width, 300),
                                                KYResourceBundle::stretchableImage("KYDisuzMessageBg.png", 25, 20));
  // Added first, so that the avatar and the labels lie above the message background.
  contentView()->addSubview(imageViewMessageBG_);
  imageViewAvatar_ = os::ui::ImageView::make(Rect(0, 0, 36, 36), KYResourceBundle::image("KYDiscuzAvatar.png"));
  contentView()->addSubview(imageViewAvatar_);
  labelName_ = label(Rect(40, 0, 175, 14));
  labelTime_ = label(Rect(40, 22, 200, 14));
  labelTime_->setTextColor(os::ui::Color::rgba(0.4, 0.4, 0.4));
  labelPlies_ = label(Rect(252, 0, 25, 14));
}

void KYDisuzThreadCell::updateWithStore(const KYDiscuzThreadStore& store) {
  // Takes numberHeight and numberPlies as the store holds them. updateWithDictionary fills
  // neither, so both must be set separately; a height of 100 makes the background 103 high.
  imageViewMessageBG_->setFrame(Rect(0, 41, 280, store.numberHeight + 3));
  labelPlies_->setText(std::to_string(store.numberPlies) + "#");
  labelName_->setText(store.stringAuther.value_or(""));
  labelTime_->setText("发表于：" + store.stringDate.value_or(""));
}
