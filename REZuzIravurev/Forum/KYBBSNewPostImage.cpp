/*
 * Shows picked images as a strip of thumbnails and uploads them one at a time. addImage stores an
 * image with its button and tells queue_, which calls back into startload with an index and a
 * token; a detached thread does the transfer and hands the reply to endLoad on the main thread.
 * endLoad marks the thumbnail, informs the delegate and lets the queue go on. The queue works with
 * positions in arrayMain_, so each addition, removal and reset has to be reported to it.
 */
#include "REZuzIravurev/Forum/KYBBSNewPostImage.h"

#include "REZuzIravurev/Core/KYCookieStore.h"
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/dispatch/DetachedThread.h"
#include "os/dispatch/MainThread.h"
#include "os/ui/ImageContext.h"

using os::ui::Rect;

namespace {

// 71 for the thumbnail plus 5 for the gap. addImage writes the same sum as wholeImageSize_.width +
// 5, so the two must change together.
constexpr double kThumbnailStep = 76;  // a thumbnail and the gap after it

}  // namespace

// --- Thumbnail.

KYReplyButton::KYReplyButton(const Rect& frame) : os::ui::Button(frame) { setBackgroundColor(os::ui::Color::clear()); }

// Must run before the show methods, which use these parts without a null test. Later subviews lie
// on top, so the badge comes last.
void KYReplyButton::addViews() {
  picture_ = os::ui::ImageView::make(Rect(12, 12, 59, 59));
  // Interaction is off for the picture, the overlay and the failure mark, so a tap on them reaches
  // the thumbnail button.
  picture_->setUserInteractionEnabled(false);
  addSubview(picture_);
  viewShow_ = os::ui::View::make(Rect(0, 0, 71, 71));
  viewShow_->setBackgroundColor(os::ui::Color::white(0.5, 0.1));
  viewShow_->setAlpha(0.5);
  viewShow_->setUserInteractionEnabled(false);
  viewShow_->setHidden(true);
  addSubview(viewShow_);
  activityViewMain_ = os::ui::ActivityIndicatorView::make(os::ui::ActivityIndicatorStyle::White);
  // Centred on the picture, not on the whole button: the picture runs from 12 to 71, its middle is
  // 83 / 2 = 41.5, and a spinner 20 wide starts at 31.5.
  activityViewMain_->setFrame(Rect((71 + 12 - 20) / 2.0, (71 + 12 - 20) / 2.0, 20, 20));
  addSubview(activityViewMain_);
  imageViewFailure_ = os::ui::ImageView::make(Rect((71 + 12 - 19) / 2.0, (71 + 12 - 16) / 2.0, 19, 16),
                                              KYResourceBundle::image("bbs_arrow_upload.png"));
  imageViewFailure_->setUserInteractionEnabled(false);
  imageViewFailure_->setHidden(true);
  addSubview(imageViewFailure_);
  buttonClose_ = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(0, 0, 24, 24));
  buttonClose_->setBackgroundImage(KYResourceBundle::image("bbs_upload_delete.png"), os::ui::kControlStateNormal);
  addSubview(buttonClose_);
}

void KYReplyButton::setPicture(const os::Ref<os::ui::Image>& image) {
  if (picture_) picture_->setImage(image);
}

void KYReplyButton::showLook(bool uploaded, bool spinning, bool failed) {
  // The queue's callback reads this flag to tell uploaded images from the rest, so look and upload
  // state change together.
  success_ = uploaded;
  if (spinning)
    activityViewMain_->startAnimating();
  else
    activityViewMain_->stopAnimating();
  activityViewMain_->setHidden(!spinning);
  imageViewFailure_->setHidden(!failed);
  viewShow_->setHidden(uploaded);
}

void KYReplyButton::showActivity() { showLook(false, true, false); }
void KYReplyButton::showFailure() { showLook(false, false, true); }
void KYReplyButton::showSuccess() { showLook(true, false, false); }

// --- Strip.

KYBBSNewPostImage::KYBBSNewPostImage(const Rect& frame)
    : os::ui::View(Rect(frame.origin.x, frame.origin.y, frame.size.width, 71)) {
  const double width = bounds().size.width;
  auto background = os::ui::ImageView::make(Rect(0, 0, width, 64), KYResourceBundle::resizableImage(
                                                                         "KyDiscuzNewImage.png", {10, 10, 10, 10}));
  addSubview(background);
  addButton_ = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(0, 12, imageSize_.width, imageSize_.height));
  addButton_->setImage(KYResourceBundle::image("bbs_newpost_imageadd.png"), os::ui::kControlStateNormal);
  addButton_->addTarget(this, [this](os::ui::Control*, unsigned) {
    // The delegate is held weakly, so it is fetched at each use and the call is skipped once it is
    // gone.
    if (KYBBSNewPostImageDelegate* d = delegate_.get()) d->addNewImage();
  }, os::ui::kControlEventTouchUpInside);
  addSubview(addButton_);
  scrollViewMain_ = os::ui::ScrollView::make(Rect(64, 0, width - imageSize_.width, wholeImageSize_.height));
  addSubview(scrollViewMain_);
}

void KYBBSNewPostImage::layoutSubviews() {
  // The area left of 64 belongs to the add button. A strip 320 wide leaves 320 - 64 = 256 for the
  // thumbnails.
  scrollViewMain_->setFrame(Rect(64, 0, bounds().size.width - 64, wholeImageSize_.height));
}

os::Ref<os::ui::Image> KYBBSNewPostImage::imageWithImageSimple(const os::ui::Image& image, os::ui::Size size) {
  os::ui::ImageContext context(size, image.scale());
  context.canvas().drawImage(image, Rect(0, 0, size.width, size.height));
  return context.image();
}

// The sign is tested before the cast, which would turn -1 into a huge index. The loops in this
// class stay below the count and use the result without a null test.
KyBBSNewPostImageData* KYBBSNewPostImage::imageAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= arrayMain_->count()) return nullptr;
  return os::as<KyBBSNewPostImageData>(arrayMain_->at(static_cast<std::size_t>(index)));
}

void KYBBSNewPostImage::addImage(const os::Ref<os::ui::Image>& image, const std::string& name) {
  if (!image) return;
  auto data = os::make<KyBBSNewPostImageData>();
  data->imageMain = image;
  data->imageSmall = imageWithImageSimple(*image, imageSize_);
  data->stringName = name;
  arrayMain_->add(data);
  const double count = static_cast<double>(arrayMain_->count());
  // The count includes the image just added: three images need 3 * 76 = 228.
  scrollViewMain_->setContentSize({count * (wholeImageSize_.width + 5), wholeImageSize_.height});

  auto button = KYReplyButton::make(Rect(0, 0, wholeImageSize_.width, wholeImageSize_.height));
  button->addViews();
  button->setPicture(data->imageSmall);
  // The handler captures a plain pointer. A counted reference held by the button's own handler
  // would keep the button alive for good.
  KYReplyButton* thumbnail = button.get();
  button->addTarget(this, [this, thumbnail](os::ui::Control*, unsigned) { showImageWithButton(thumbnail); },
                    os::ui::kControlEventTouchUpInside);
  button->buttonClose()->addTarget(this, [this](os::ui::Control* badge, unsigned) {
    removeWithButton(dynamic_cast<os::ui::Button*>(badge));
  }, os::ui::kControlEventTouchUpInside);
  scrollViewMain_->addSubview(button);
  data->buttonMain = button;
  // The spinner starts even if the upload has to wait its turn, and showImageWithButton ignores a
  // thumbnail whose spinner runs, so a waiting image cannot be queued twice by a tap.
  button->showActivity();

  // The newest at the left: every older thumbnail moves one place right.
  for (std::size_t i = 0; i + 1 < arrayMain_->count(); ++i) {
    // The loop stops short of the new entry, which stays at x = 0. After three additions the
    // positions in array order are 152, 76 and 0.
    KYReplyButton* older = imageAt(static_cast<int>(i))->buttonMain.get();
    Rect frame = older->frame();
    frame.origin.x += kThumbnailStep;
    older->setFrame(frame);
  }
  // Comes last because the queue may start the upload at once, and startload then looks the image
  // up in arrayMain_.
  queue_.added();
}

void KYBBSNewPostImage::resetAllViewAndInfoWithFid(std::optional<std::string> fid) {
  stringFid_ = std::move(fid);
  // From here on a reply still under way is refused by accept in endLoad, before that method looks
  // up an image.
  queue_.reset();
  for (const os::Ref<os::Object>& item : *arrayMain_)
    if (auto* data = os::as<KyBBSNewPostImageData>(item)) data->buttonMain->removeFromSuperview();
  arrayMain_ = os::Array::make();
}

// Copies the values the transfer needs on the main thread, so the worker reads no member of the
// strip. An index without an image starts nothing.
void KYBBSNewPostImage::startload(int index, std::uint64_t token) {
  KyBBSNewPostImageData* data = imageAt(index);
  if (!data) return;
  os::Ref<os::Dictionary> params = os::Dictionary::make();
  params->setText("filename", data->stringName);
  params->setText("module", "forumupload");
  params->set("Filedata", data->imageMain);
  if (stringFid_) params->setText("fid", *stringFid_);
  const std::string url = KYForumEntryPoint() + "?module=forumupload&version=2";
  const std::string name = data->stringName;
  // This reference keeps the strip alive until the reply has been handled, even if its page closes
  // meanwhile.
  os::Ref<KYBBSNewPostImage> self(this);
  // Taken at sending time, so endLoad can tell whether the session changed while the upload ran.
  const std::uint64_t session = KYCookieStore::sharedCookieStore().sessionNumber();
  os::detachThread([self, url, params, name, token, session]() mutable {
    os::Ref<os::Data> bytes =
        KYUtil::loadImageDataFormUrl(url, params.get(), KYCookieStore::sharedCookieStore().getCookie(), name);
    os::Ref<os::Object> reply = KYUtil::ParseJSONData(bytes.get(), false, {});
    // The parameters refer to the full-size image; the worker lets go of them as soon as the
    // transfer is over.
    params = nullptr;
    // The strip's last reference goes on the main thread.
    os::performOnMain([self = std::move(self), reply = std::move(reply), token, session] {
      self->endLoad(reply, token, session);
    }, false);
  });
}

// Integer 123 and text "123" both give "123". A negative or non-integer number, an empty text and
// "12a" give nullopt, which endLoad treats as a failed upload.
std::optional<std::string> KYBBSNewPostImage::decimalAid(const os::Ref<os::Object>& aid) {
  if (os::as<os::Null>(aid)) return std::string("0");
  if (auto* number = os::as<os::Number>(aid)) {
    if (number->kind() != os::Number::Kind::Integer || number->integerValue() < 0) return std::nullopt;
    return std::to_string(number->integerValue());
  }
  std::string text = os::stringOf(aid);
  // Eighteen digits stay below 10^18, so an accepted text fits a signed 64-bit integer. Leading
  // zeros are kept.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return text;
}

void KYBBSNewPostImage::endLoad(const os::Ref<os::Object>& reply, std::uint64_t token, std::uint64_t session) {
  // Has to precede the lookup: after a refused token the queue's index may belong to another
  // image.
  if (!queue_.accept(token)) return;
  const int index = queue_.index();
  KyBBSNewPostImageData* data = imageAt(index);
  KYCookieStore& store = KYCookieStore::sharedCookieStore();
  // With the session gone the answer is dropped as a whole, so variables and message are null and
  // the failure branch runs.
  auto* answer = store.holdsSession(session) ? os::as<os::Dictionary>(reply) : nullptr;
  auto* variables = answer ? os::as<os::Dictionary>(answer->object("Variables")) : nullptr;
  auto* message = answer ? os::as<os::Dictionary>(answer->object("Message")) : nullptr;
  // Stays empty unless both sections, the success text and an aid key are present. Testing for the
  // key separates an absent aid from a null one, which decimalAid accepts.
  std::optional<std::string> aid;
  // A reply without an aid names no attachment: the upload failed.
  if (variables && message && os::stringOf(message->object("messageval")) == "upload_succeed" &&
      variables->contains("aid"))
    aid = decimalAid(variables->object("aid"));
  if (aid) {
    data->stringAttach = aid;
    data->buttonMain->showSuccess();
    // Positions told to the delegate start at 1, so index 0 is reported as 1.
    if (KYBBSNewPostImageDelegate* d = delegate_.get()) d->uploadImageSuccess(true, index + 1);
  } else {
    data->buttonMain->showFailure();
    if (KYBBSNewPostImageDelegate* d = delegate_.get()) d->uploadImageFailed(kKYUploadFailedMessage);
  }
  // The cookie is passed on after a failed upload too, as long as the reply had variables.
  if (variables) {
    KYCookieStore::ReplyItems items;
    items.cookie = variables->object("cookie");
    store.takeReplyItems(session, items);
  }
  // Called after success and failure alike, so a failed image does not hold up those behind it. It
  // comes last because it may move the index and start the next upload.
  queue_.next();
}

void KYBBSNewPostImage::showImageWithButton(KYReplyButton* button) {
  // Only a failed image gets past this test: an uploaded one has success set, and a waiting or
  // running one has its spinner on.
  if (!button || button->success() || button->activityViewMain()->isAnimating()) return;
  int position = -1;
  for (int i = 0; i < static_cast<int>(arrayMain_->count()); ++i)
    if (imageAt(i)->buttonMain.get() == button) position = i;
  if (position < 0) return;
  // The spinner goes on before the retry, so a second tap is ignored by the test above.
  button->showActivity();
  queue_.retry(position);
}

void KYBBSNewPostImage::removeWithButton(os::ui::Button* badge) {
  int position = -1;
  for (int i = 0; i < static_cast<int>(arrayMain_->count()); ++i)
    if (imageAt(i)->buttonMain->buttonClose() == badge) position = i;
  if (position < 0) return;
  // The queue is told while position still names this image; after removeAt the same number names
  // the next one.
  queue_.removed(position);
  imageAt(position)->buttonMain->removeFromSuperview();
  arrayMain_->removeAt(static_cast<std::size_t>(position));
  // Earlier entries lie further right and close the gap, later ones stay. With x at 152, 76 and 0,
  // removing index 1 moves only index 0, from 152 to 76.
  for (int i = 0; i < position; ++i) {
    KYReplyButton* older = imageAt(i)->buttonMain.get();
    Rect frame = older->frame();
    frame.origin.x -= kThumbnailStep;
    older->setFrame(frame);
  }
  scrollViewMain_->setContentSize({static_cast<double>(arrayMain_->count()) * kThumbnailStep, wholeImageSize_.height});
  // The delegate gets the queue's index after the removal, plus one, not the place of the removed
  // image.
  if (KYBBSNewPostImageDelegate* d = delegate_.get()) d->deleteImage(queue_.index() + 1);
}
