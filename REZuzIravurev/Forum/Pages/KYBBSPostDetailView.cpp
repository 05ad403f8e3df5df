/*
 * Shows a thread as a web page between a top bar and a reply bar whose image strip can be slid
 * into sight. Its HTML comes in through setupWebViewWithHtml, and links with the bridge schemes go
 * out to the delegate instead of being loaded. Buttons, the top bar and the "more" menu end in the
 * same delegate as numeric codes. The device forms differ in the measures they give to place and
 * in the slide distance. place always sets the lowered position, so it also resets isBottomShow_.
 */
#include "REZuzIravurev/Forum/Pages/KYBBSPostDetailView.h"

#include <cstdio>

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/ui/Animation.h"

namespace {

using os::ui::Rect;

// The page's bridge schemes, by kind.
int bridgeKind(const std::string& url) {
  // The position in this table is the code the delegate receives, so the order matters:
  // "userinfo:42" gives 2. The match is exact and case-sensitive.
  static const char* const kSchemes[] = {"nextpage", "imageindex", "userinfo", "replyindex"};
  std::size_t colon = url.find(':');
  std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
  for (int kind = 0; kind < 4; ++kind)
    if (scheme == kSchemes[kind]) return kind;
  // -1 lets the web view load, as for "about:blank"; -2 stands for any other address, including
  // one without a colon, and is blocked.
  return scheme == "about" ? -1 : -2;
}

}  // namespace

os::Ref<KYBBSPostDetailView> KYBBSPostDetailView::kyPostDetailView() {
  // A starting frame for both forms; the phone's constructor resizes it at once.
  const Rect frame(0, 0, 650, 550);
  if (KYUIKitHelper::deviceIsIPad()) return os::make<KYBBSPostDetailViewIPad>(frame);
  return os::make<KYBBSPostDetailViewIPhone>(frame);
}

// Creates and nests the controls but places none of them; the subclass constructor does that once
// its slide distance is set.
KYBBSPostDetailView::KYBBSPostDetailView(const Rect& frame) : KYBaseView(frame) {
  topBar_ = KYProTopBar::kyProTopBar();
  topBar_->setTool(true);
  topBar_->setIsBackbutton(true);
  topBar_->setTitle("帖子详细");
  if (topBar_->titleIcon()) topBar_->titleIcon()->setHidden(true);
  topBar_->setDelegate(this);

  webView_ = os::ui::WebView::make();
  webView_->setBackgroundColor(os::ui::Color::white(1));
  webView_->setOpaque(false);
  webView_->setDelegate(this);

  bottomView_ = os::ui::View::make();
  replyBackground_ = os::ui::View::make();
  replyBackground_->setBackgroundColor(os::ui::Color::white(0.95));
  uploadButton_ = os::ui::Button::make();
  uploadButton_->setTag(kTagBase);
  uploadButton_->setImage(KYResourceBundle::image("bbs_reply_upload_normal.png"), os::ui::kControlStateNormal);
  uploadButton_->setImage(KYResourceBundle::image("bbs_reply_upload_highlighted.png"), os::ui::kControlStateHighlighted);
  // place reads the button's size to put it and the field beside it, so the size has to be settled
  // here.
  uploadButton_->sizeToFit();
  uploadButton_->addTarget(this, [this](os::ui::Control*, unsigned) { buttonTapped(0); }, os::ui::kControlEventTouchUpInside);
  replyTextField_ = KYUIGenerator::kyUIGenerator()->kyBorderedTextFieldWithFrame(Rect());
  replyTextField_->setClearButtonMode(1);
  replyTextField_->setPlaceholder("回复主题");
  sendButton_ = KYUIGenerator::kyUIGenerator()->kyTypeButtonWithFrame(Rect(), 0, "回 复");
  sendButton_->setTag(kTagBase + 2);
  sendButton_->addTarget(
      this,
      [this](os::ui::Control*, unsigned) {
        setBottomShow(false);
        buttonTapped(2);
      },
      os::ui::kControlEventTouchUpInside);
  uploadImageScrollView_ = KYBBSNewPostImage::initWithFrame(Rect());

  addSubview(webView_);
  addSubview(bottomView_);
  bottomView_->addSubview(replyBackground_);
  replyBackground_->addSubview(uploadButton_);
  replyBackground_->addSubview(replyTextField_);
  replyBackground_->addSubview(sendButton_);
  bottomView_->addSubview(uploadImageScrollView_);
  addSubview(topBar_);
  bottomBackgroundLayer_ = os::ui::Layer::make();
  bottomBackgroundLayer_->setBackgroundColor(os::ui::Color::white(1));
  bottomBackgroundLayer_->setBorderWidth(1);
  bottomBackgroundLayer_->setBorderColor(os::ui::Color::white(0.91));
  // Index 0 puts the white, bordered layer beneath the reply bar and the strip.
  bottomView_->layer()->insertSublayer(bottomBackgroundLayer_, 0);
}

// Stacks the web view and the reply bar under the 56 high top bar. On the upright phone the first
// two measures and the bar fill the page, 56 + 349 + 41 = 446; on the tablet 56 + 429 + 65 = 550.
// The strip starts 11 below that edge, out of sight until the slide.
void KYBBSPostDetailView::place(const Measures& m) {
  const double width = bounds().size.width;
  topBar_->setFrame(Rect(0, 0, width, 56));
  webView_->setFrame(Rect(0, 56, width, m.webHeight));
  bottomView_->setFrame(Rect(0, 56 + m.webHeight, width, 180));
  // One point larger on every side, so the border runs around the bottom view instead of over its
  // content.
  bottomBackgroundLayer_->setFrame(Rect(-1, -1, width + 2, 182));
  replyBackground_->setFrame(Rect(0, 0, width, m.barHeight));
  os::ui::Size picture = uploadButton_->frame().size;
  uploadButton_->setCenter(os::ui::Point{picture.width / 2 + m.pictureX, m.barHeight / 2});
  const double fieldX = uploadButton_->frame().maxX() + m.gap;
  replyTextField_->setFrame(Rect(fieldX, m.fieldY, m.fieldWidth, m.fieldHeight));
  sendButton_->setFrame(Rect(replyTextField_->frame().maxX() + m.gap, m.fieldY, m.sendWidth, m.fieldHeight));
  // A strip width of 0 means "as far as the send button": the strip starts at x 35, so with that
  // button at x 240 it becomes 205 wide and ends at 240.
  double strip = m.stripWidth > 0 ? m.stripWidth : sendButton_->frame().origin.x - 35;
  uploadImageScrollView_->setFrame(Rect(35, m.barHeight + 11, strip, 71));
  relocateMorePopoverCenter();
  isBottomShow_ = false;
}

// The button's frame is in the top bar's coordinates, which match this view's because the bar sits
// at its origin. Without a button the point falls back to (0, 10).
void KYBBSPostDetailView::relocateMorePopoverCenter() {
  os::ui::Rect more = topBar_->moreButton() ? topBar_->moreButton()->frame() : Rect();
  morePopoverCenter_ = os::ui::Point{more.midX(), more.midY() + 10};
}

// Empty here, so a form that does not override it, such as the tablet's, keeps its one layout.
void KYBBSPostDetailView::layoutWithInterfaceOrientation(int) {}

void KYBBSPostDetailView::setupWebViewWithHtml(const std::optional<std::string>& html) {
  if (!html) return;
  // Each new page may report its finish and its failure once more. Null text returns earlier and
  // leaves both the shown page and the flags alone.
  finishTold_ = failTold_ = false;
  webView_->loadHTMLString(*html);
}

std::string KYBBSPostDetailView::bbsWebViewJavascipt(const std::string& script) {
  return webView_->evaluateScript(script);
}

// Hands the text to a function of the page already loaded, so there is no reload and the finish
// and fail flags keep their state.
void KYBBSPostDetailView::loadWebViewMoreDataWithHtml(const std::optional<std::string>& html) {
  if (!html) return;
  bbsWebViewJavascipt("data=\"" + *html + "\";setdata(true);");
}

void KYBBSPostDetailView::setBottomShow(bool show) {
  // The move is relative; repeating it for the same state would shift the bar a second time.
  if (show == isBottomShow_) return;
  isBottomShow_ = show;
  uploadButton_->setEnabled(false);
  const double move = show ? -bottomDistance_ : bottomDistance_;
  // The completion block holds this reference, so the view outlives the animation.
  os::Ref<KYBBSPostDetailView> keep(this);
  os::ui::animate(
      kSlideSeconds,
      [this, move] {
        os::ui::Point c = bottomView_->center();
        bottomView_->setCenter(os::ui::Point{c.x, c.y + move});
        Rect bar = topBar_->frame(), web = webView_->frame();
        // The web view changes its height by the same step, so its lower edge stays on the reply
        // bar: raising the bar by 100 makes the page 100 shorter.
        webView_->setFrame(Rect(bar.minX(), bar.maxY(), web.size.width, web.size.height + move));
      },
      [keep](bool) { keep->uploadButton_->setEnabled(true); });
}

// Null keeps the present items, while an empty list removes them and with them the menu.
void KYBBSPostDetailView::setMorePopoverArray(const std::vector<std::string>* items) {
  if (items) morePopoverArray_ = *items;
}

void KYBBSPostDetailView::buttonTapped(int code) {
  if (KYBBSPostDetailViewDelegate* d = delegate()) d->kyPostDetailButtonDidTapped(code);
}

// Translates the bar's own indexes into the delegate's codes: 1 becomes 4, 2 becomes 3 and 3
// becomes 5. Any other index is dropped.
void KYBBSPostDetailView::kyTopBarButtonDidTapped(int index) {
  if (index == 1) return buttonTapped(4);
  if (index == 2) return buttonTapped(3);
  if (index != 3) return;
  // Told before the items are looked at, so a delegate can still supply them through
  // setMorePopoverArray for this very opening.
  buttonTapped(5);
  if (morePopoverArray_.empty()) return;
  morePopover_ = os::ui::PopoverList::make(morePopoverArray_);
  morePopover_->setDelegate(this);
  morePopover_->setArrowMargin(80);
  morePopover_->showAtPoint(morePopoverCenter_, this);
}

void KYBBSPostDetailView::popoverListDidChooseIndex(os::ui::PopoverList* list, int index) {
  // The list stays alive through the delegate's call and its own dismissal, even if the member is
  // cleared meanwhile.
  os::Ref<os::ui::PopoverList> keep(list);
  if (KYBBSPostDetailViewDelegate* d = delegate()) d->kyMorePopoverViewDidTapped(index);
  list->dismiss(false);
}

bool KYBBSPostDetailView::webViewShouldStartLoad(os::ui::WebView*, const os::net::Request& request,
                                                 os::ui::WebNavigationType) {
  // Bridge addresses are reported and then refused, so the thread stays on screen; unknown ones
  // are refused without a word.
  int kind = bridgeKind(request.url);
  if (kind == -1) return true;
  if (kind >= 0)
    if (KYBBSPostDetailViewDelegate* d = delegate()) d->kyWebViewControlDidTapped(kind, request.url);
  return false;
}

void KYBBSPostDetailView::webViewDidFinishLoad(os::ui::WebView* web) {
  char viewport[200];
  // Fits the page to the view and fixes its scale: a web view 300 wide yields "width=300.000000,
  // ...". The script below leaves a page without a viewport tag as it is.
  std::snprintf(viewport, sizeof viewport,
                "width=%f, initial-scale=1.0, minimum-scale=1.0, maximum-scale=1.0, user-scalable=no",
                web->bounds().size.width);
  web->evaluateScript(std::string("(function(){var m=document.getElementsByName('viewport')[0];if(m)m.content='") +
                      viewport + "';})();");
  web->evaluateScript("document.documentElement.style.webkitUserSelect='none';");
  web->evaluateScript("document.documentElement.style.webkitTouchCallout='none';");
  // The scripts above run on every finish, but the delegate hears only of the first one per
  // setupWebViewWithHtml.
  if (finishTold_) return;
  finishTold_ = true;
  if (KYBBSPostDetailViewDelegate* d = delegate()) d->kyWebFinishLoad(web);
}

void KYBBSPostDetailView::webViewDidFailLoad(os::ui::WebView* web, const os::Ref<os::Error>& error) {
  // Has a flag of its own, so a failure is still reported after a finish.
  if (failTold_) return;
  failTold_ = true;
  if (KYBBSPostDetailViewDelegate* d = delegate()) d->kyWebFailLoad(web, error);
}

// Touches claimed by a subview are returned unchanged. Only one that lands on this view itself is
// tried against the 40 by 40 square, and elsewhere null lets it go.
os::ui::View* KYBBSPostDetailView::hitTest(os::ui::Point point) {
  os::ui::View* hit = KYBaseView::hitTest(point);
  if (hit != this) return hit;
  // A larger target for the small picture button.
  Rect button = uploadButton_->convertRectTo(uploadButton_->bounds(), this);
  Rect square(button.midX() - 20, button.midY() - 20, 40, 40);
  if (square.contains(point) && !isHidden()) return uploadButton_.get();
  return nullptr;
}

// ---- device forms ----

KYBBSPostDetailViewIPhone::KYBBSPostDetailViewIPhone(const Rect& frame) : KYBBSPostDetailView(frame) {
  setClipsToBounds(true);
  // Brings the strip from y 457 to 357 of the upright page, so its 71 points end at 428, above the
  // lower edge at 446.
  bottomDistance_ = 100;
  layoutWithInterfaceOrientation(1);
}

void KYBBSPostDetailViewIPhone::layoutWithInterfaceOrientation(int orientation) {
  const bool landscape = orientation == 3 || orientation == 4;
  // The frame has to come first, because place takes its width from the bounds.
  setFrame(Rect(frame().origin.x, frame().origin.y, landscape ? 446 : 300, landscape ? 300 : 446));
  if (landscape)
    place({203, 44, 344, 30, 50, 5, 5, 0, 10});
  else
    place({349, 41, 200, 30, 50, 5, 5, 0, 10});
  // The bar moves its more button for the new width: the menu's point follows it.
  topBar()->layoutWithInterfaceOrientation(orientation);
  // place computed this point before the bar's own layout ran, so it is worked out again here.
  relocateMorePopoverCenter();
}

KYBBSPostDetailViewIPad::KYBBSPostDetailViewIPad(const Rect& frame) : KYBBSPostDetailView(frame) {
  // The strip moves from y 561 to 436, and its lower edge comes to 507 of 550.
  bottomDistance_ = 125;
  place({429, 65, 465, 35, 90, 15, 15, 470, 20});
}
