#pragma once
// The picture of a temporary account's UID and recovery code, drawn over the kit's background
// with the explanation near the bottom, and its saving to the photo album. One shared instance.
// The recovery code is a credential: it is kept only until the picture has been handed to the
// album, and never logged. Main thread only.
#include <optional>
#include <string>

#include "os/ui/Image.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

// Told once the album has saved the picture (no error) or failed to.
class KYRestoreImageSaveTarget {
 public:
  virtual ~KYRestoreImageSaveTarget() = default;
  virtual void savedPhotoImage(const os::Ref<os::ui::Image>& image, const os::Ref<os::Error>& error) = 0;
};

class KYRestoreImageManager {
 public:
  static constexpr double kWidth = 320, kHeight = 480;
  static constexpr double kUidTop = 214, kCodeTop = 326;

  static KYRestoreImageManager& sharedInstance();
  KYRestoreImageManager(const KYRestoreImageManager&) = delete;
  KYRestoreImageManager& operator=(const KYRestoreImageManager&) = delete;

  // {"uid", "restoreId", "appName"}: stored, drawn and saved; `callBack` hears the outcome.
  void saveRestoreImageToPhotoAlbumWithInfo(const os::Dictionary& info, KYRestoreImageSaveTarget* callBack);
  void saveRestoreImageToPhotoAlbumWithRestoreID(const std::string& restoreId, const std::string& uid,
                                                 const std::string& appName);
  // The picture of the stored values, 320 x 480 points at the screen's scale.
  os::Ref<os::ui::Image> createRestoreImage() const;

  const std::optional<std::string>& uid() const { return uid_; }
  void setUid(std::optional<std::string> uid) { uid_ = std::move(uid); }
  const std::optional<std::string>& restoreId() const { return restoreId_; }
  void setRestoreId(std::optional<std::string> code) { restoreId_ = std::move(code); }
  void setRestoreID(std::optional<std::string> code) { restoreId_ = std::move(code); }
  const std::optional<std::string>& appName() const { return appName_; }
  void setAppName(std::optional<std::string> name) { appName_ = std::move(name); }

 private:
  KYRestoreImageManager() = default;
  void save(KYRestoreImageSaveTarget* callBack, bool report);

  std::optional<std::string> uid_, restoreId_, appName_;
};
