// The SDK's image caches (the eight-hour icon cache and the avatar cache of image views, loading
// from the account fake) and the {...} markup.
#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "REZuzIravurev/Utility/KYTarVoImageCache.h"
#include "REZuzIravurev/Utility/KYTextMarkup.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/crypto/Md5.h"
#include "os/foundation/Clock.h"
#include "os/foundation/Paths.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Window.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"

namespace vorta::test {
namespace {

// A flat image of one opaque colour.
os::Ref<os::ui::Image> flatImage(std::uint8_t r, std::uint8_t g, std::uint8_t b, int width = 4, int height = 4) {
  // Four bytes go in for each pixel, red, green, blue and alpha, so the default 4 x 4 image takes
  // 64 bytes.
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return os::ui::Image::fromPixels(width, height, std::move(rgba));
}

std::vector<int> firstPixel(const os::ui::Image* image) {
  // A missing image gives an empty vector, so a comparison with four numbers fails instead of
  // reading through null.
  if (!image) return {};
  const auto& p = image->pixels();
  return {p[0], p[1], p[2], p[3]};
}

std::string fileBytes(const std::string& path) {
  std::string bytes;
  os::readFile(path, bytes);
  return bytes;
}

// Dates the file back from os::clock(), which the fixture controls, and not from the system's
// time. A failed assertion here leaves only this helper, and the calling test runs on.
void setAge(const std::string& path, long long seconds) {
  auto now = static_cast<long long>(os::clock().unixTime());
  struct utimbuf times {};
  times.actime = times.modtime = static_cast<time_t>(now - seconds);
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

// Each test gets its own app home and a manual clock. With time standing still, an age set to the
// second stays exact while the cache is asked.
class IconCacheTest : public ::testing::Test {
 protected:
  ScopedAppHome home_;
  ScopedManualClock clock_;
};

TEST_F(IconCacheTest, AnIconIsFreshForEightHoursLessASecondUnderItsCaseFreeName) {
  KYTarVoImageCache& cache = KYTarVoImageCache::sharedInstance();
  cache.setImageCachePath(os::Paths::instance().caches() + "/TarVoSDK/image/");
  const std::string url = "http://img.vorta.example/Icons/Game7.PNG";
  ASSERT_EQ(cache.fetchImageWithString(url), nullptr);  // also makes the folder
  ASSERT_TRUE(cache.imageCacheSaveToFile(url, *flatImage(200, 10, 10)));
  // The name is the MD5 of the address in lower case. The picture was saved under Icons/Game7.PNG,
  // so finding it here shows that the case was folded before hashing.
  const std::string file = cache.imageCachePath() + KYUtil::UtilMD5("http://img.vorta.example/icons/game7.png");
  ASSERT_TRUE(os::fileExists(file));

  os::Ref<os::ui::Image> fetched = cache.fetchImageWithString("HTTP://IMG.VORTA.EXAMPLE/icons/game7.png");
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->pixelWidth(), 4);
  EXPECT_EQ(firstPixel(fetched.get()), (std::vector<int>{200, 10, 10, 255}));

  // Eight hours are 8 * 3600 = 28800 seconds. An age of 28799 is still served and 28800 is not, so
  // the limit itself already counts as stale.
  setAge(file, 28799);
  EXPECT_TRUE(cache.fetchImageWithString(url));
  setAge(file, 28800);
  EXPECT_FALSE(cache.fetchImageWithString(url));
  EXPECT_TRUE(os::fileExists(file));  // stale, not deleted
  // Stored again, it is fresh again with the new picture.
  ASSERT_TRUE(cache.imageCacheSaveToFile(url, *flatImage(10, 200, 10)));
  // The colour has to be checked, since a non-null result alone could still be the old red
  // picture.
  EXPECT_EQ(firstPixel(cache.fetchImageWithString(url).get()), (std::vector<int>{10, 200, 10, 255}));
}

TEST_F(IconCacheTest, OnlyJpgAndPngAddressesAreStoredInTheirFormat) {
  KYTarVoImageCache& cache = KYTarVoImageCache::sharedInstance();
  // No fetch comes first in this test to make the folder, so it is made here before the first
  // save.
  cache.smartMakeCacheDirectory();
  struct Case {
    const char* url;
    bool stored;
    // The first bytes tell the formats apart: FF D8 FF opens a JPEG and 89 followed by "PNG" a
    // PNG. The escape \x89 ends before the P, which is no hex digit.
    std::string magic;
  } cases[] = {{"http://img.vorta.example/a.jpg", true, "\xFF\xD8\xFF"},
               {"http://img.vorta.example/b.JPG", true, "\xFF\xD8\xFF"},
               {"http://img.vorta.example/c.png", true, "\x89PNG"},
               {"http://img.vorta.example/d.png?size=2", false, ""},
               {"http://img.vorta.example/e.jpeg", false, ""},
               {"http://img.vorta.example/f.gif", false, ""},
               {"http://img.vorta.example/icon", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string file = cache.imageCachePath() + KYTarVoImageCache::fileNameForUrl(c.url);
    // The ending is judged on the whole address and without regard to case: b.JPG is stored, while
    // d.png?size=2 is refused because it ends in its query. A refused address must leave no file
    // either.
    EXPECT_EQ(cache.imageCacheSaveToFile(c.url, *flatImage(30, 60, 90)), c.stored);
    EXPECT_EQ(os::fileExists(file), c.stored);
    if (c.stored) {
      EXPECT_EQ(fileBytes(file).substr(0, c.magic.size()), c.magic);
      EXPECT_TRUE(cache.fetchImageWithString(c.url));
    }
  }
}

// Avatar loads run against the account fake, with image views placed in a real window. The tests
// learn that a load has ended from the view's retain count, so the count is noted before the first
// load starts.
class AvatarCacheTest : public AccountServerTest {
 protected:
  void SetUp() override {
    AccountServerTest::SetUp();
    window_ = os::ui::Window::make();
    window_->makeKeyAndVisible();
    server_->serveFile("/avatar/31415.png", flatImage(200, 0, 0)->pngData());
  }

  os::Ref<os::ui::ImageView> avatarView() {
    os::Ref<os::ui::ImageView> view = os::ui::ImageView::make(os::ui::Rect(10, 10, 80, 60));
    window_->addSubview(view);
    // The count is taken before any load can add to it. Every call overwrites held_, so a test
    // with two views copies the number for each.
    held_ = view->retainCount();  // the window's and this one, which the caller takes over
    return view;
  }

  // Runs the loop until every load of `view` has been handed over: each load's worker holds the
  // view until then, above what the view is held by before its loads (`held`).
  static bool handedOver(const os::Ref<os::ui::ImageView>& view, long held) {
    // The counts must be equal, so a reference a test takes to the view after the count was noted,
    // and still keeps, would make this wait fail.
    return runUntil([&] { return view->retainCount() == held; });
  }

  // The log keeps the path apart from the query, so requests with ?size=big and ?t=2 count as
  // loads of the same picture.
  std::size_t loadsOf(const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : server_->log())
      if (request["path"] == path) ++count;
    return count;
  }

  static std::string avatarFile() {
    // Only the path is hashed. Host, port and query play no part, which is why different addresses
    // lead to this one file.
    return os::Paths::instance().caches() + "/ImageCache/" + os::crypto::md5Hex("/avatar/31415.png");
  }

  os::Ref<os::ui::Window> window_;
  long held_ = 0;
  os::Ref<os::ui::Image> placeholder_ = flatImage(0, 0, 200);
};

TEST_F(AvatarCacheTest, AnAvatarLoadsUnderTheSpinnerAndIsSharedByAddressesOfOnePath) {
  os::Ref<os::ui::ImageView> first = avatarView();
  // Kept aside because making the second view further down replaces held_.
  const long firstHeld = held_;
  KYImageViewWebCache::setImageWithURL(*first, server_->url("avatar/31415.png?size=big"), placeholder_, false);
  EXPECT_EQ(first->image(), placeholder_);
  EXPECT_DOUBLE_EQ(first->alpha(), 0.5);
  auto* spinner = dynamic_cast<os::ui::ActivityIndicatorView*>(first->viewWithTag(1001));
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->superview(), first.get());
  EXPECT_EQ(spinner->style(), os::ui::ActivityIndicatorStyle::Gray);
  EXPECT_TRUE(spinner->isAnimating());
  // The centre is in the view's own coordinates: half of 80 x 60 is (40, 30), without the view's
  // origin of (10, 10).
  EXPECT_DOUBLE_EQ(spinner->center().x, 40);
  EXPECT_DOUBLE_EQ(spinner->center().y, 30);

  ASSERT_TRUE(handedOver(first, firstHeld));
  EXPECT_EQ(first->viewWithTag(1001), nullptr);
  EXPECT_DOUBLE_EQ(first->alpha(), 1);
  EXPECT_EQ(firstPixel(first->image().get()), (std::vector<int>{200, 0, 0, 255}));
  EXPECT_EQ(fileBytes(avatarFile()), flatImage(200, 0, 0)->pngData());
  EXPECT_EQ(KYImageViewWebCache::cachePathForKey(std::string("/avatar/31415.png")), avatarFile());

  // Another query, another host name of the same server: the same file, no load.
  os::Ref<os::ui::ImageView> second = avatarView();
  const long secondHeld = held_;
  std::string other = "http://localhost:" + std::to_string(server_->port()) + "/avatar/31415.png?t=2";
  KYImageViewWebCache::setImageWithURL(*second, other);
  EXPECT_EQ(second->viewWithTag(1001), nullptr);
  EXPECT_EQ(firstPixel(second->image().get()), (std::vector<int>{200, 0, 0, 255}));
  // Still the one load from the first view, so the second picture came from the file.
  EXPECT_EQ(loadsOf("/avatar/31415.png"), 1u);

  // A forced update loads again and overwrites the file; two loads share the one spinner.
  server_->serveFile("/avatar/31415.png", flatImage(0, 200, 0)->pngData());
  KYImageViewWebCache::setImageWithURL(*second, other, placeholder_, true);
  KYImageViewWebCache::setImageWithURL(*second, other, placeholder_, true);
  // The placeholder is back although the file exists, since a forced update doesn't show the
  // cached picture first.
  EXPECT_EQ(second->image(), placeholder_);
  int spinners = 0;
  // The subviews are counted one by one because viewWithTag returns a single match and would hide
  // a second spinner.
  for (const auto& subview : second->subviews()) spinners += subview->tag() == 1001;
  EXPECT_EQ(spinners, 1);
  ASSERT_TRUE(handedOver(second, secondHeld));
  EXPECT_EQ(second->viewWithTag(1001), nullptr);
  // One load for the first view and two forced ones make three, so the second forced call is not
  // merged with the first.
  EXPECT_EQ(loadsOf("/avatar/31415.png"), 3u);
  EXPECT_EQ(firstPixel(second->image().get()), (std::vector<int>{0, 200, 0, 255}));
  EXPECT_EQ(fileBytes(avatarFile()), flatImage(0, 200, 0)->pngData());

  // The file was first stored through the other host name, and clearing by this address still
  // finds it, as both share the path.
  KYImageViewWebCache::clear(other);
  EXPECT_FALSE(os::fileExists(avatarFile()));
  KYImageViewWebCache::clear(std::nullopt);
}

TEST_F(AvatarCacheTest, WithoutAnAddressOrAPictureThePlaceholderStays) {
  EXPECT_EQ(KYImageViewWebCache::cachePathForKey(std::nullopt), std::nullopt);
  EXPECT_EQ(KYImageViewWebCache::cachePathForKey(std::string()), std::nullopt);

  os::Ref<os::ui::ImageView> view = avatarView();
  // Even with the forced flag set, no address means no load: the placeholder is set and no spinner
  // appears.
  KYImageViewWebCache::setImageWithURL(*view, std::nullopt, placeholder_, true);
  EXPECT_EQ(view->image(), placeholder_);
  EXPECT_EQ(view->viewWithTag(1001), nullptr);

  // A failed load: the placeholder stays, the spinner goes and nothing is stored.
  auto failsToLoad = [&] {
    // The update is not forced, so a file left behind by an earlier failure would be shown instead
    // of the placeholder. The check for no file at the end therefore also guards the next round.
    KYImageViewWebCache::setImageWithURL(*view, server_->url("avatar/31415.png"), placeholder_, false);
    ASSERT_TRUE(handedOver(view, held_));
    EXPECT_EQ(view->image(), placeholder_);
    EXPECT_EQ(view->viewWithTag(1001), nullptr);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    EXPECT_FALSE(os::fileExists(avatarFile()));
  };
  // The connection closes without an answer.
  server_->setSwitch("avatar/31415.png", {{"drop", true}}, 1);
  failsToLoad();
  // A picture past the kit's picture limit: a real PNG padded after its end, which a decoder
  // would show.
  std::string padded = flatImage(200, 0, 0)->pngData();
  // Shows that bytes after the PNG's end don't trouble the decoder, so the failure below must come
  // from the size and not from a broken picture.
  ASSERT_TRUE(os::ui::Image::fromData(padded + std::string(64, '\0')));
  // One byte past the limit is the smallest size that has to be refused.
  padded.resize(KYImageViewWebCache::kMaxImageBytes + 1, '\0');
  server_->serveFile("/avatar/31415.png", padded);
  failsToLoad();

  // A reply that is no picture leaves the placeholder too.
  KYImageViewWebCache::setImageWithURL(*view, server_->url("avatar/none.png"), placeholder_, false);
  ASSERT_TRUE(handedOver(view, held_));
  EXPECT_EQ(view->image(), placeholder_);
  EXPECT_DOUBLE_EQ(view->alpha(), 1);
}

int modeOf(const std::string& path) {
  struct stat st {};
  // Only the permission bits are kept, and a path that can't be read gives -1, which equals no
  // mode a test expects.
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// What the kit keeps of the player on disk is the player's alone: files 0600 in 0700 folders,
// also a folder an older run made with the default mode.
TEST_F(AvatarCacheTest, CachedPicturesAndTheJsonStoreArePrivateFiles) {
  ::mkdir((os::Paths::instance().caches() + "/ImageCache").c_str(), 0755);
  os::Ref<os::ui::ImageView> view = avatarView();
  KYImageViewWebCache::setImageWithURL(*view, server_->url("avatar/31415.png"), placeholder_, false);
  ASSERT_TRUE(handedOver(view, held_));
  ASSERT_TRUE(os::fileExists(avatarFile()));
  EXPECT_EQ(modeOf(avatarFile()), 0600);
  // The folder was made with 0755 above, so 0700 here means the cache narrowed an existing folder
  // and did not just create a new one properly.
  EXPECT_EQ(modeOf(os::Paths::instance().caches() + "/ImageCache"), 0700);

  KYTarVoImageCache& icons = KYTarVoImageCache::sharedInstance();
  icons.setImageCachePath(os::Paths::instance().caches() + "/TarVoSDK/image/");
  const std::string icon = "http://img.vorta.example/icons/game7.png";
  // The miss is wanted for its side effect: it makes the folder that the save on the next line
  // writes into.
  ASSERT_EQ(icons.fetchImageWithString(icon), nullptr);
  ASSERT_TRUE(icons.imageCacheSaveToFile(icon, *flatImage(1, 2, 3)));
  EXPECT_EQ(modeOf(icons.imageCachePath() + KYTarVoImageCache::fileNameForUrl(icon)), 0600);
  EXPECT_EQ(modeOf(os::Paths::instance().caches() + "/TarVoSDK/image"), 0700);

  // With the documents folder gone, StorageInfo has to make it again, so the mode checked below is
  // the one the kit itself gives.
  os::removePath(os::Paths::instance().documents());
  KYUtil::StorageInfo(os::String::make("draft").get(), "draft");
  EXPECT_EQ(modeOf(os::Paths::instance().documents() + "/draft"), 0600);
  EXPECT_EQ(modeOf(os::Paths::instance().documents()), 0700);
}

TEST(TextMarkupTest, MarkedTextIsBlackAndTheRestGrey) {
  struct Run {
    std::string text;
    bool marked;
    bool operator==(const Run&) const = default;
  };
  // The expected runs set the rules for odd markup. Text before a closing brace is marked even
  // without an opening one, as in "A}B". In "{B}C}D" the text after the second closing brace is
  // dropped. Empty pieces stay as runs, so "{B}" gives three.
  struct Case {
    const char* markup;
    std::vector<Run> runs;
  } cases[] = {
      {"A{B}C", {{"A", false}, {"B", true}, {"C", false}}},
      {"{B}", {{"", false}, {"B", true}, {"", false}}},
      {"A}B", {{"A", true}, {"B", false}}},
      {"{B}C}D", {{"", false}, {"B", true}, {"C", false}}},
      {"恢复码：{12345678}", {{"恢复码：", false}, {"12345678", true}, {"", false}}},
      {"plain", {{"plain", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    os::ui::StyledText styled = KYTextMarkup::attrStringFromMarkup(c.markup);
    EXPECT_DOUBLE_EQ(styled.lineSpacing(), 4);
    std::vector<Run> runs;
    for (const auto& run : styled.runs()) {
      // The colour is optional, so it must be present before the next line reads it.
      ASSERT_TRUE(run.color);
      bool marked = *run.color == os::ui::Color::rgba(0, 0, 0, 1);
      if (marked) {
        // A marked run carries only its colour and leaves the font unset, while a grey one brings
        // its own font.
        EXPECT_FALSE(run.font);
      } else {
        EXPECT_EQ(*run.color, os::ui::Color::rgba(0.46, 0.46, 0.46, 1));
        EXPECT_EQ(run.font, os::ui::Font::named("Helvetica", 12));
      }
      // The run's bounds are byte offsets into the UTF-8 text. The four characters before the code
      // take three bytes each, so the marked digits run from 12 to 20.
      runs.push_back({styled.text().substr(run.begin, run.end - run.begin), marked});
    }
    EXPECT_EQ(runs, c.runs);
  }
}

}  // namespace
}  // namespace vorta::test
