/*
 * Keeps the picked images in a row of thumbnails and uploads them one by one. integerLoadingIndex_
 * is the item whose turn it is, -1 when idle; startload sends it from a detached thread and
 * endLoad, back on the main thread, marks the thumbnail and moves on to the next item not yet
 * uploaded. Taps can change the items while an upload runs, so lock_ says that the running reply
 * no longer belongs to the item at the index, and the token tells a reply from before a reset
 * apart.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzNewPostImageShow.h"

#include <functional>

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzWindowViews.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/dispatch/DetachedThread.h"
#include "os/dispatch/MainThread.h"
#include "os/text/TextHelpers.h"

using os::ui::Rect;

// --- Thumbnail.

KYreplyButton::KYreplyButton(const Rect& frame) : os::ui::Button(frame) {}

// Must run before any of the show methods, which use these parts unchecked. The overlay, the retry
// mark and the picture take no touches, so a tap reaches the thumbnail or its badge even though
// the overlay is added above both. For 54 points the picture is 44 x 44, the size of the small
// image.
void KYreplyButton::addViews() {
  const double width = bounds().size.width, height = bounds().size.height;
  imageViewPicture_ = os::ui::ImageView::make(Rect(5, 5, width - 10, height - 10));
  imageViewPicture_->setUserInteractionEnabled(false);
  addSubview(imageViewPicture_);
  buttonClose_ = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(width - 20, 0, 20, 20));
  buttonClose_->setBackgroundImage(KYResourceBundle::image("KyError.png"), os::ui::kControlStateNormal);
  addSubview(buttonClose_);
  viewShow_ = os::ui::View::make(Rect(0, 0, width, height));
  viewShow_->setBackgroundColor(os::ui::Color::white(0.5));
  viewShow_->setAlpha(0.5);
  viewShow_->setHidden(true);
  viewShow_->setUserInteractionEnabled(false);
  addSubview(viewShow_);
  imageViewFailure_ = os::ui::ImageView::make(Rect((width - 19) / 2, (height - 16) / 2, 19, 16),
                                              KYResourceBundle::image("kyDiscuzUpload.png"));
  imageViewFailure_->setHidden(true);
  imageViewFailure_->setUserInteractionEnabled(false);
  addSubview(imageViewFailure_);
  activityViewMain_ = os::ui::ActivityIndicatorView::make(os::ui::ActivityIndicatorStyle::White);
  activityViewMain_->setFrame(Rect((width - 20) / 2, (height - 20) / 2, 20, 20));
  addSubview(activityViewMain_);
  success_ = false;
}

// Sets all parts together, so a thumbnail is loading, failed or done and never a mix. Loading and
// failed both count as not successful, which is what the upload queue goes by; the grey overlay
// goes only when done.
void KYreplyButton::showLook(bool done, bool spinning, bool failed) {
  success_ = done;
  if (spinning)
    activityViewMain_->startAnimating();
  else
    activityViewMain_->stopAnimating();
  imageViewFailure_->setHidden(!failed);
  viewShow_->setHidden(done);
}

void KYreplyButton::showActivity() { showLook(false, true, false); }
void KYreplyButton::showFailure() { showLook(false, false, true); }
void KYreplyButton::showSuccess() { showLook(true, false, false); }

// --- Strip.

KYDiscuzNewPostImageShow::KYDiscuzNewPostImageShow(const Rect& frame, bool replyForm)
    : os::ui::View(Rect(frame.origin.x, frame.origin.y, frame.size.width, kHeight)) {
  const double width = bounds().size.width;
  auto background = os::ui::ImageView::make(
      Rect(0, 0, width, kHeight),
      KYResourceBundle::stretchableImage(replyForm ? "reply-img.png" : "KyDiscuzNewImage.png", 10, 10));
  addSubview(background);
  // The reply form has no add button, so its thumbnails get the full width; in the other form they
  // start at x 64, right of the button that ends at 54.
  if (replyForm) {
    scrollViewMain_ = os::ui::ScrollView::make(Rect(0, 2, width, kHeight - 2));
  } else {
    auto add = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(10, 12, 44, 44));
    add->setImage(KYResourceBundle::image("KyDiscuzNewImageAdd.png"), os::ui::kControlStateNormal);
    add->addTarget(this, [this](os::ui::Control*, unsigned) {
      if (KYDiscuzNewPostImageShowDelegate* d = delegate_.get()) d->addNewImage();
    }, os::ui::kControlEventTouchUpInside);
    addSubview(add);
    scrollViewMain_ = os::ui::ScrollView::make(Rect(64, 2, width - 59, kHeight - 2));
  }
  addSubview(scrollViewMain_);
  addImageShowView(KYCookieStore::sharedCookieStore().isHorizontal());
}

// Without a main view both pointers stay unset, so users of the message view must check it. The
// viewer is looked up by its tag first, so strips on the same main view share one; the main view
// owns it and the strip only points to it weakly.
void KYDiscuzNewPostImageShow::addImageShowView(bool horizontal) {
  os::ui::View* main = KYDiscuzSettingMainView();
  if (!main) return;
  messageViewMain_ = dynamic_cast<KYMessageView*>(main->viewWithTag(kKYDiscuzMessageViewTag));
  auto* viewer = dynamic_cast<KYAttatchImageShowView*>(main->viewWithTag(kKYDiscuzAttachViewerTag));
  if (!viewer) {
    os::Ref<KYAttatchImageShowView> made = KYAttatchImageShowView::initWithFrame(KYDiscuzContainerFrame(main, horizontal));
    made->setHidden(true);
    made->setTag(kKYDiscuzAttachViewerTag);
    main->addSubview(made);
    viewer = made.get();
  }
  arratchShowMain_ = viewer;
}

os::Ref<os::ui::Image> KYDiscuzNewPostImageShow::imageWithImageSimple(const os::ui::Image& image, os::ui::Size size) {
  return KYUIKitHelper::imageWithImageSimple(image, size);
}

// Null for an index outside the list, -1 included; startload relies on this to do nothing when
// there is no item.
KyDiscuzNewPostImageData* KYDiscuzNewPostImageShow::itemAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= arrayMain_->count()) return nullptr;
  return os::as<KyDiscuzNewPostImageData>(arrayMain_->at(static_cast<std::size_t>(index)));
}

// Looked up afresh on each tap, since a removal changes the index of the items after it.
int KYDiscuzNewPostImageShow::indexOf(const std::function<bool(const KyDiscuzNewPostImageData&)>& match) const {
  for (int i = 0; i < static_cast<int>(arrayMain_->count()); ++i)
    if (KyDiscuzNewPostImageData* item = itemAt(i); item && match(*item)) return i;
  return -1;
}

// `end` must not exceed the item count: the items are used without a null check.
void KYDiscuzNewPostImageShow::shiftThumbnails(int end, double dx) {
  for (int i = 0; i < end; ++i) {
    KYreplyButton* button = itemAt(i)->buttonMain.get();
    Rect frame = button->frame();
    frame.origin.x += dx;
    button->setFrame(frame);
  }
}

// Items are stored oldest first but shown newest first: item i of n stands at x 5 + (n - 1 - i) *
// 54. With three images item 0 is at 113, item 1 at 59 and item 2 at 5, and the content is 3 * 54
// + 20 = 182 wide. A null image is ignored.
void KYDiscuzNewPostImageShow::addImage(const os::Ref<os::ui::Image>& image, const std::string& name) {
  if (!image) return;
  auto item = os::make<KyDiscuzNewPostImageData>();
  item->imageMain = image;
  item->imageSmall = imageWithImageSimple(*image, os::ui::Size{44, 44});
  item->stringName = name;
  arrayMain_->add(item);
  const int count = static_cast<int>(arrayMain_->count());
  scrollViewMain_->setContentSize({count * kStep + 20, kStep});

  auto button = KYreplyButton::make(Rect(5, 5, kStep, kStep));
  button->addViews();
  button->imageViewPicture()->setImage(item->imageSmall);
  button->setBackgroundColor(os::ui::Color::clear());
  KYreplyButton* thumbnail = button.get();
  // The handlers capture or receive the button, not an index, because removals would make a stored
  // index point to another item.
  button->addTarget(this, [this, thumbnail](os::ui::Control*, unsigned) { showImageWithButton(thumbnail); },
                    os::ui::kControlEventTouchUpInside);
  button->buttonClose()->addTarget(this, [this](os::ui::Control* badge, unsigned) {
    removeWithButton(dynamic_cast<os::ui::Button*>(badge));
  }, os::ui::kControlEventTouchUpInside);
  scrollViewMain_->addSubview(button);
  item->buttonMain = button;
  // The spinner shows while the image waits as well as while it uploads.
  button->showActivity();
  // The newest at the left: every older thumbnail moves one place right.
  shiftThumbnails(count - 1, kStep);
  // When an upload is already running nothing starts here: endLoad finds the new item when its
  // turn comes.
  if (integerLoadingIndex_ == -1) {
    integerLoadingIndex_ = count - 1;
    startload();
  }
}

os::Ref<os::Dictionary> KYDiscuzNewPostImageShow::resetLoaingInfo(const KyDiscuzNewPostImageData& item) const {
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("filename", item.stringName);
  params->setText("module", "forumupload");
  if (!item.imageMain) return params;
  params->set("Filedata", item.imageMain);
  // The list ends at the first missing value: the player's forum id is never kept, so the
  // fields end at the board (the player still reaches the server in the signed set).
  if (!stringFid_) return params;
  params->setText("fid", *stringFid_);
  return params;
}

// Sends the item at integerLoadingIndex_. The fields, URL and file name are taken here on the main
// thread, so the worker never reads the items, and its reference to the strip keeps it alive until
// the reply is handled.
void KYDiscuzNewPostImageShow::startload() {
  KyDiscuzNewPostImageData* item = itemAt(integerLoadingIndex_);
  if (!item) return;
  os::Ref<os::Dictionary> params = resetLoaingInfo(*item);
  // Tokens count up from 1, so 0 can stand for no running upload, and a number is not given out
  // again after a reset.
  const std::uint64_t token = runningToken_ = ++nextToken_;
  const std::string url = KYForumEntryPoint() + "?module=forumupload";
  const std::string fileName = item->stringName;
  os::Ref<KYDiscuzNewPostImageShow> self(this);
  os::detachThread([self, url, params, fileName, token]() mutable {
    os::Ref<os::Data> reply =
        KYUtil::loadImageDataFormUrl(url, params.get(), KYCookieStore::sharedCookieStore().getCookie(), fileName);
    std::optional<std::string> attach = attachmentId(reply.get());
    // Dropped before endLoad is queued, so the worker's fields no longer hold the image by then.
    params = nullptr;
    // The strip's last reference goes on the main thread.
    os::performOnMain([self = std::move(self), attach = std::move(attach), token] { self->endLoad(attach, token); },
                      false);
  });
}

std::optional<std::string> KYDiscuzNewPostImageShow::attachmentId(const os::Data* reply) {
  if (!reply) return std::nullopt;
  const std::string text = os::text::trimWhitespaceAndNewlines(reply->bytes());
  // The digit test also turns down a sign: " 123\n" gives "123", while "-3", "+5" and an error
  // text give none. An empty text ends at the next test, as do "0" and "000".
  if (!KYUtil::isPureInt(text) || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  if (text.find_first_not_of('0') == std::string::npos) return std::nullopt;  // 0 is no attachment
  return text;
}

void KYDiscuzNewPostImageShow::endLoad(const std::optional<std::string>& attach, std::uint64_t token) {
  if (token != runningToken_) return;  // an upload from before a reset
  runningToken_ = 0;
  const int count = static_cast<int>(arrayMain_->count());
  // Example: item 2 of three is removed while it uploads, so the index is 2 with two items left
  // and the queue goes idle. Had a new image been added before the reply, it would now be item 2,
  // and lock_ below would start it.
  if (integerLoadingIndex_ < 0 || integerLoadingIndex_ >= count) {
    // The upload was of the last item, since removed: nothing is stale any more.
    lock_ = false;
    integerLoadingIndex_ = -1;
    return;
  }
  if (lock_) {
    // The upload was of an item since removed, or an earlier failed item is to go first.
    lock_ = false;
    startload();
    return;
  }
  KyDiscuzNewPostImageData* item = itemAt(integerLoadingIndex_);
  // A failure does not stop the queue. The failed item keeps its place, unmarked as successful,
  // and can be tapped to send it again.
  if (attach) {
    item->stringAttach = attach;
    item->buttonMain->showSuccess();
  } else {
    if (KYMessageView* message = messageViewMain_.get()) message->showImageMessage(kKYDiscuzUploadFailedMessage, kToastSeconds, 0);
    item->buttonMain->showFailure();
  }
  // Told before the index moves on, with a position counted from 1. A delegate that resets the
  // strip here leaves an empty list, so the loop below finds nothing and the queue stays idle.
  if (KYDiscuzNewPostImageShowDelegate* d = delegate_.get()) d->uploadImageSuccess(attach.has_value(), integerLoadingIndex_ + 1);
  // Looks only at later items, so an image that has just failed is not sent again in an endless
  // loop. Items already uploaded are passed over, which matters after a retry of an earlier one.
  for (int i = integerLoadingIndex_ + 1; i < static_cast<int>(arrayMain_->count()); ++i) {
    if (!itemAt(i)->buttonMain->success()) {
      integerLoadingIndex_ = i;
      startload();
      return;
    }
  }
  integerLoadingIndex_ = -1;
}

// Waiting and running thumbnails spin and finished ones are successful, so only a failed one gets
// past the first test.
void KYDiscuzNewPostImageShow::showImageWithButton(KYreplyButton* button) {
  if (!button || button->success() || button->activityViewMain()->isAnimating()) return;
  const int k = indexOf([button](const KyDiscuzNewPostImageData& item) { return item.buttonMain.get() == button; });
  if (k < 0) return;
  button->showActivity();
  // A later item than the running one needs no step here, as endLoad will reach it. For an earlier
  // one the index moves back: if item 3 is uploading and item 1 is tapped, the reply for 3 is
  // dropped, 1 is sent, and 3 is sent again when the queue gets there.
  if (integerLoadingIndex_ == -1) {
    integerLoadingIndex_ = k;
    startload();
  } else if (integerLoadingIndex_ > k) {
    lock_ = true;
    integerLoadingIndex_ = k;
  }
}

void KYDiscuzNewPostImageShow::removeWithButton(os::ui::Button* badge) {
  const int k = indexOf([badge](const KyDiscuzNewPostImageData& item) { return item.buttonMain->buttonClose() == badge; });
  if (k < 0) return;
  // Removing the uploading item leaves the index alone, so it now means the item that slid into
  // its place; lock_ keeps the old reply from marking that one. Removing an earlier item moves the
  // uploading one down, and the index follows it.
  if (k == integerLoadingIndex_)
    lock_ = true;
  else if (k < integerLoadingIndex_)
    --integerLoadingIndex_;
  // Must come before removeAt, after which k is another item or none.
  itemAt(k)->buttonMain->removeFromSuperview();
  arrayMain_->removeAt(static_cast<std::size_t>(k));
  // Older items stand to the right of the gap and close it. With three images, removing item 1 at
  // x 59 moves item 0 from 113 to 59, while item 2 stays at 5.
  shiftThumbnails(k, -kStep);
  scrollViewMain_->setContentSize({static_cast<double>(arrayMain_->count()) * kStep + 20, kStep});
}

void KYDiscuzNewPostImageShow::resetAllViewAndInfoWithFid(std::optional<std::string> fid) {
  stringFid_ = std::move(fid);
  integerLoadingIndex_ = -1;
  // The running upload, if any, is forgotten with the items: its reply is dropped.
  runningToken_ = 0;
  // The forgotten upload's reply returns early in endLoad and would not clear this; left set, it
  // would make the first new reply count as stale.
  lock_ = false;
  // The thumbnails are reached through the items, so they must leave the scroll view before the
  // list is replaced.
  for (const os::Ref<os::Object>& entry : *arrayMain_)
    if (auto* item = os::as<KyDiscuzNewPostImageData>(entry)) item->buttonMain->removeFromSuperview();
  arrayMain_ = os::Array::make();
}
