#pragma once
// The older pages' image strip: a 64-point row of 54-point thumbnails of the images picked for a
// post or a reply, newest at the left. Each image uploads to the forum (module "forumupload",
// the older form: no version, the board and the player's id in the fields, a bare attachment id
// as the reply) as soon as it is added, one at a time in the order added. A failed thumbnail
// shows the retry mark and retries when tapped; its badge removes it. The strip also makes sure
// the settings window holds the attachment viewer. Main thread only.
//
// Each upload carries a token: a reply whose token is not the running upload's (one from before
// a reset) is dropped, so it never lands on a newer image. The reply counts only as a decimal
// integer above 0.
#include <cstdint>
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/Pages/KYAttatchImageShowView.h"
#include "REZuzIravurev/UI/KYMessageView.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

inline constexpr const char kKYDiscuzUploadFailedMessage[] = "图片上传失败，请点击重发。";

// A thumbnail: the picture, the remove badge at the top right, and over the picture the grey
// overlay, the retry mark and the spinner.
class KYreplyButton : public os::ui::Button {
 public:
  static os::Ref<KYreplyButton> make(const os::ui::Rect& frame) { return os::make<KYreplyButton>(frame); }
  explicit KYreplyButton(const os::ui::Rect& frame);

  // Builds the parts for the button's frame (a 54 x 54 thumbnail).
  void addViews();
  void showActivity();
  void showFailure();
  void showSuccess();

  os::ui::ImageView* imageViewPicture() const { return imageViewPicture_.get(); }
  os::ui::Button* buttonClose() const { return buttonClose_.get(); }
  os::ui::ActivityIndicatorView* activityViewMain() const { return activityViewMain_.get(); }
  os::ui::View* viewShow() const { return viewShow_.get(); }
  os::ui::ImageView* imageViewFailure() const { return imageViewFailure_.get(); }
  bool success() const { return success_; }
  void setSuccess(bool success) { success_ = success; }

 private:
  void showLook(bool done, bool spinning, bool failed);

  os::Ref<os::ui::ImageView> imageViewPicture_;
  os::Ref<os::ui::Button> buttonClose_;
  os::Ref<os::ui::ActivityIndicatorView> activityViewMain_;
  os::Ref<os::ui::View> viewShow_;
  os::Ref<os::ui::ImageView> imageViewFailure_;
  bool success_ = false;
};

class KyDiscuzNewPostImageData : public os::Object {
 public:
  os::Ref<os::ui::Image> imageMain;         // the picked image, as sent
  os::Ref<os::ui::Image> imageSmall;        // drawn at 44 x 44
  std::string stringName;                   // the upload's file name
  std::optional<std::string> stringAttach;  // the attachment id once uploaded
  os::Ref<KYreplyButton> buttonMain;
};

class KYDiscuzNewPostImageShowDelegate {
 public:
  virtual ~KYDiscuzNewPostImageShowDelegate() = default;
  virtual void addNewImage() {}
  // An upload ended: its outcome and the item's index + 1.
  virtual void uploadImageSuccess(bool, int) {}
};

class KYDiscuzNewPostImageShow : public os::ui::View {
 public:
  static constexpr double kHeight = 64;
  static constexpr double kStep = 54;  // a thumbnail's place in the row
  static constexpr int kToastSeconds = 3;

  // The new-post form, with its add button.
  static os::Ref<KYDiscuzNewPostImageShow> initWithFrame(const os::ui::Rect& frame) {
    return os::make<KYDiscuzNewPostImageShow>(frame, false);
  }
  // The reply form.
  static os::Ref<KYDiscuzNewPostImageShow> initWithReplyFrame(const os::ui::Rect& frame) {
    return os::make<KYDiscuzNewPostImageShow>(frame, true);
  }
  // Always 64 high.
  KYDiscuzNewPostImageShow(const os::ui::Rect& frame, bool replyForm);

  // Finds the settings window's message view and attachment viewer (the viewer is made hidden
  // when the window has none) in the window's frame, turned when horizontal.
  void addImageShowView(bool horizontal);
  // Appends an item at the left of the row; the queue starts with it when idle.
  void addImage(const os::Ref<os::ui::Image>& image, const std::string& name);
  // A tap on a thumbnail: retries a failed image.
  void showImageWithButton(KYreplyButton* button);
  // A tap on a thumbnail's badge: removes its image.
  void removeWithButton(os::ui::Button* badge);
  // Empties the strip for a board: no thumbnail, no item, and the running upload forgotten.
  void resetAllViewAndInfoWithFid(std::optional<std::string> fid);
  // `image` drawn into `size` (the aspect is not kept).
  static os::Ref<os::ui::Image> imageWithImageSimple(const os::ui::Image& image, os::ui::Size size);
  // The attachment id in an upload's reply: a decimal integer above 0, surrounding white space
  // left out; none for anything else.
  static std::optional<std::string> attachmentId(const os::Data* reply);

  KYDiscuzNewPostImageShowDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYDiscuzNewPostImageShowDelegate* delegate) { delegate_ = delegate; }
  const os::Ref<os::Array>& arrayMain() const { return arrayMain_; }
  KyDiscuzNewPostImageData* itemAt(int index) const;
  const std::optional<std::string>& stringFid() const { return stringFid_; }
  void setStringFid(std::optional<std::string> fid) { stringFid_ = std::move(fid); }
  int integerLoadingIndex() const { return integerLoadingIndex_; }
  bool lock() const { return lock_; }
  os::ui::ScrollView* scrollViewMain() const { return scrollViewMain_.get(); }
  os::ui::Button* buttonAdd() const { return buttonAdd_.get(); }
  KYMessageView* messageViewMain() const { return messageViewMain_.get(); }
  KYAttatchImageShowView* arratchShowMain() const { return arratchShowMain_.get(); }

 private:
  void startload();
  os::Ref<os::Dictionary> resetLoaingInfo(const KyDiscuzNewPostImageData& item) const;
  void endLoad(const std::optional<std::string>& attach, std::uint64_t token);
  // Moves the thumbnails of items [0, end) by `dx`.
  void shiftThumbnails(int end, double dx);
  int indexOf(const std::function<bool(const KyDiscuzNewPostImageData&)>& match) const;

  os::ui::WeakPointer<KYAttatchImageShowView> arratchShowMain_;
  std::optional<std::string> stringFid_;
  os::Ref<os::ui::ScrollView> scrollViewMain_;
  os::Ref<os::Array> arrayMain_ = os::Array::make();
  int integerLoadingIndex_ = -1;
  os::Ref<os::ui::Button> buttonAdd_;
  os::ui::WeakPointer<KYDiscuzNewPostImageShowDelegate> delegate_;
  os::ui::WeakPointer<KYMessageView> messageViewMain_;
  bool lock_ = false;
  std::uint64_t runningToken_ = 0;
  std::uint64_t nextToken_ = 0;
};
