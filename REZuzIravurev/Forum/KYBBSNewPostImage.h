#pragma once
// The strip of images attached to a post or a reply: an add button and one thumbnail per image,
// newest at the left. Images upload one at a time as soon as they are added (module
// "forumupload"); the server's attachment id ("aid") of each is kept for the post. A failed
// image retries when its thumbnail is tapped; the badge removes an image. Main thread.
//
// Each upload carries a token: a reply whose token is not the running upload's is dropped, so a
// reply from before a reset never lands on a new image. Only a decimal aid counts (a JSON null
// reads "0"); any other is a failed upload.
#include <cstdint>
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYImageUploadQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

inline constexpr const char kKYUploadFailedMessage[] = "图片上传失败，请点击重发。";

// A thumbnail: the picture at the bottom right, the delete badge at the top left, the spinner
// and the failure mark over the picture, and a grey overlay while not uploaded.
class KYReplyButton : public os::ui::Button {
 public:
  static os::Ref<KYReplyButton> make(const os::ui::Rect& frame) { return os::make<KYReplyButton>(frame); }
  explicit KYReplyButton(const os::ui::Rect& frame);

  // Builds the parts on a 71 x 71 thumbnail.
  void addViews();
  void setPicture(const os::Ref<os::ui::Image>& image);
  void showActivity();
  void showFailure();
  void showSuccess();

  os::ui::Button* buttonClose() const { return buttonClose_.get(); }
  os::ui::ActivityIndicatorView* activityViewMain() const { return activityViewMain_.get(); }
  os::ui::View* viewShow() const { return viewShow_.get(); }
  os::ui::ImageView* imageViewFailure() const { return imageViewFailure_.get(); }
  os::ui::ImageView* picture() const { return picture_.get(); }
  bool success() const { return success_; }

 private:
  // Uploaded or not, the spinner running, the failure mark shown; the overlay while not uploaded.
  void showLook(bool uploaded, bool spinning, bool failed);

  os::Ref<os::ui::Button> buttonClose_;
  os::Ref<os::ui::ActivityIndicatorView> activityViewMain_;
  os::Ref<os::ui::View> viewShow_;
  os::Ref<os::ui::ImageView> imageViewFailure_;
  os::Ref<os::ui::ImageView> picture_;
  bool success_ = false;
};

class KyBBSNewPostImageData : public os::Object {
 public:
  os::Ref<os::ui::Image> imageMain;   // the picked image
  os::Ref<os::ui::Image> imageSmall;  // drawn at exactly 59 x 59
  std::string stringName;             // Unix seconds when picked
  std::optional<std::string> stringAttach;  // the server's attachment id once uploaded
  os::Ref<KYReplyButton> buttonMain;
};

class KYBBSNewPostImageDelegate {
 public:
  virtual ~KYBBSNewPostImageDelegate() = default;
  virtual void addNewImage() {}
  virtual void deleteImage(int) {}
  virtual void uploadImageSuccess(bool, int) {}
  virtual void uploadImageFailed(const std::string&) {}
};

class KYBBSNewPostImage : public os::ui::View {
 public:
  static os::Ref<KYBBSNewPostImage> initWithFrame(const os::ui::Rect& frame) { return os::make<KYBBSNewPostImage>(frame); }
  // Always 71 high.
  explicit KYBBSNewPostImage(const os::ui::Rect& frame);

  void addImage(const os::Ref<os::ui::Image>& image, const std::string& name);
  // Empties the strip for a board: no thumbnail, no image, no upload.
  void resetAllViewAndInfoWithFid(std::optional<std::string> fid);
  // `image` redrawn into `size` (the aspect is not kept).
  static os::Ref<os::ui::Image> imageWithImageSimple(const os::ui::Image& image, os::ui::Size size);

  // A tap on a thumbnail: retries a failed image.
  void showImageWithButton(KYReplyButton* button);
  // A tap on a thumbnail's badge: removes its image.
  void removeWithButton(os::ui::Button* badge);

  const os::Ref<os::Array>& arrayMain() const { return arrayMain_; }
  const std::optional<std::string>& stringFid() const { return stringFid_; }
  void setStringFid(std::optional<std::string> fid) { stringFid_ = std::move(fid); }
  KYBBSNewPostImageDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYBBSNewPostImageDelegate* delegate) { delegate_ = delegate; }
  int integerLoadingIndex() const { return queue_.index(); }
  bool lock() const { return queue_.lock(); }
  os::ui::ScrollView* scrollViewMain() const { return scrollViewMain_.get(); }
  os::ui::Button* addButton() const { return addButton_.get(); }

  void layoutSubviews() override;

 private:
  KyBBSNewPostImageData* imageAt(int index) const;
  void startload(int index, std::uint64_t token);
  // `session`: the forum session the upload was sent under. An answer that comes after it ended
  // gives no attachment and nothing to the session store: the image shows the failure mark, so
  // a tap sends it again under the session that holds.
  void endLoad(const os::Ref<os::Object>& reply, std::uint64_t token, std::uint64_t session);
  static std::optional<std::string> decimalAid(const os::Ref<os::Object>& aid);

  os::Ref<os::ui::ScrollView> scrollViewMain_;
  os::Ref<os::ui::Button> addButton_;
  os::Ref<os::Array> arrayMain_ = os::Array::make();
  os::ui::WeakPointer<KYBBSNewPostImageDelegate> delegate_;
  std::optional<std::string> stringFid_;
  KYImageUploadQueue queue_{{[this] { return static_cast<int>(arrayMain_->count()); },
                              [this](int i) { return imageAt(i)->buttonMain->success(); },
                              [this](int i, std::uint64_t token) { startload(i, token); }}};
  const os::ui::Size wholeImageSize_{71, 71};
  const os::ui::Size imageSize_{59, 59};
  const os::ui::Size deleteSize_{24, 24};
};
