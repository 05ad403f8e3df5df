/*
 * Draws a recovery picture from three stored texts and hands it to the photo album. The public
 * save calls store the texts, then go through save, which draws, drops the code and starts the
 * saving. The album answers through a callback, which is passed on only for the call that takes a
 * target. The texts live in the shared instance, so each save replaces those of the one before.
 */
#include "REZuzIravurev/Screens/Login/KYRestoreImageManager.h"

#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYTextMarkup.h"
#include "os/device/PhotoAlbum.h"
#include "os/gfx/ImageCodec.h"
#include "os/ui/Canvas.h"
#include "os/ui/ImageContext.h"
#include "os/ui/Screen.h"

using os::Ref;
using os::ui::Rect;

KYRestoreImageManager& KYRestoreImageManager::sharedInstance() {
  static KYRestoreImageManager* manager = new KYRestoreImageManager();  // lives as long as the process
  return *manager;
}

Ref<os::ui::Image> KYRestoreImageManager::createRestoreImage() const {
  const os::ui::Font font = os::ui::Font::system(20);
  // An absent text measures 0 and is skipped when the texts are drawn below.
  const double uidWidth = uid_ ? os::ui::measureText(*uid_, font).width : 0;
  const double codeWidth = restoreId_ ? os::ui::measureText(*restoreId_, font).width : 0;
  // The size is in points: at a scale of 2 the picture has 640 x 960 pixels.
  os::ui::ImageContext context(os::ui::Size{kWidth, kHeight}, os::ui::Screen::main().scale, false);
  os::ui::Canvas& canvas = context.canvas();

  // The background upright over the whole picture, copied in; the explanation in its band 18 to
  // 58 points above the bottom edge (the drawing space here runs top-down already).
  canvas.save();
  canvas.setCopyBlend(true);
  if (Ref<os::ui::Image> background = KYResourceBundle::image("recover_background.png"))
    canvas.drawImage(*background, Rect(0, 0, kWidth, kHeight));
  // Copying must end before any text is drawn, so that the text is blended over the background.
  canvas.setCopyBlend(false);
  const std::string text =
      "此图为塔沃游戏平台临时账号的恢复码，用于恢复你在{" + appName_.value_or("") + "}中创建的临时账号。";
  canvas.drawStyledText(KYTextMarkup::attrStringFromMarkup(text), Rect(36, kHeight - 58, 268, 40));
  canvas.restore();

  const os::ui::Color black = os::ui::Color::rgba(0, 0, 0, 1);
  // Centred by the measured width: a text 100 points wide starts at (320 - 100) / 2 = 110. The
  // extra point of width is slack for rounding.
  if (uid_) canvas.drawText(*uid_, Rect((kWidth - uidWidth) / 2, kUidTop, uidWidth + 1, 40), font, black);
  if (restoreId_)
    canvas.drawText(*restoreId_, Rect((kWidth - codeWidth) / 2, kCodeTop, codeWidth + 1, 40), font, black);
  return context.image();
}

void KYRestoreImageManager::saveRestoreImageToPhotoAlbumWithInfo(const os::Dictionary& info,
                                                                 KYRestoreImageSaveTarget* callBack) {
  auto text = [&](const char* key) -> std::optional<std::string> {
    Ref<os::Object> value = info.object(key);
    if (!value || os::as<os::Null>(value)) return std::nullopt;
    return os::textOf(value);
  };
  // A missing or null entry clears the stored value, so nothing from an earlier call gets into the
  // new picture.
  uid_ = text("uid");
  restoreId_ = text("restoreId");
  appName_ = text("appName");
  save(callBack, true);
}

void KYRestoreImageManager::saveRestoreImageToPhotoAlbumWithRestoreID(const std::string& restoreId,
                                                                      const std::string& uid,
                                                                      const std::string& appName) {
  uid_ = uid;
  restoreId_ = restoreId;
  appName_ = appName;
  save(nullptr, false);
}

void KYRestoreImageManager::save(KYRestoreImageSaveTarget* callBack, bool report) {
  // Drawing reads restoreId_, so it has to come before the reset.
  Ref<os::ui::Image> image = createRestoreImage();
  // Drawn: the code is not kept any longer than that.
  restoreId_.reset();
  os::gfx::Bitmap bitmap;
  bitmap.width = image->pixelWidth();
  bitmap.height = image->pixelHeight();
  bitmap.hasAlpha = true;
  bitmap.premultiplied = true;
  bitmap.rgba = image->pixels();
  // Held weakly because the target may be gone by the time the album answers; the callback then
  // does nothing.
  os::ui::WeakPointer<KYRestoreImageSaveTarget> target(callBack);
  os::device::PhotoAlbum::save(bitmap, [target, image, report](const std::string&, const Ref<os::Error>& error) {
    if (!report) return;
    if (KYRestoreImageSaveTarget* t = target.get()) t->savedPhotoImage(image, error);
  });
}
