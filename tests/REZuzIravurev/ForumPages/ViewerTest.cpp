// The attachment viewer full screen on a 320 x 480 point window: a cached picture at once, the
// double tap's zoom and the single tap's close, a host that never answers, addresses that are
// not http or https, saving to the photo album, and the photo view's thumbnail form.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "REZuzIravurev/Forum/Pages/KYAttatchImageShowView.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "os/crypto/Md5.h"
#include "os/device/PhotoAlbum.h"
#include "os/input/TouchSource.h"
#include "os/ui/Image.h"
#include "os/ui/Layer.h"
#include "tests/support/fakes/HttpPeer.h"
#include "tests/REZuzIravurev/ForumPages/ForumPagesFixture.h"

namespace {

using os::Ref;

class Viewer : public forumpages::ForumPageTest {
 protected:
  void SetUp() override {
    forumpages::ForumPageTest::SetUp();
    viewer = KYAttatchImageShowView::initWithFrame(os::ui::Rect(0, 0, 320, 480));
    viewer->setHidden(true);
    window->addSubview(viewer);
  }
  void TearDown() override {
    viewer->removeFromSuperview();
    viewer = nullptr;
    forumpages::ForumPageTest::TearDown();
  }
  // Opens `url` and waits until its load ended.
  void load(const std::string& url) {
    viewer->reSetImageWithStringUrl(url);
    viewer->show();
    ASSERT_TRUE(runUntil([&] { return !viewer->scrollViewMain()->lock() && os::waitForDetachedThreads(0); }));
    os::RunLoop::main().runUntilIdle();
  }
  os::ui::ImageView* picture() const { return viewer->scrollViewMain()->imageView(); }

  Ref<KYAttatchImageShowView> viewer;
};

TEST_F(Viewer, ACachedPictureShowsAtOnceAndURLsOfOnePathShareItsFile) {
  // The fake's picture, fetched once under one query...
  load(server->url("data/attachment/forum/a.jpg?size=1"));
  ASSERT_NE(picture()->image(), nullptr);
  std::optional<std::string> file = KYImageViewWebCache::cachePathForKey(std::string("/data/attachment/forum/a.jpg"));
  ASSERT_TRUE(file && os::fileExists(*file));
  EXPECT_EQ(file->substr(file->rfind('/') + 1), os::crypto::md5Hex("/data/attachment/forum/a.jpg"));
  viewer->hidden();
  os::ui::Driver::advance(0.5);
  EXPECT_EQ(picture()->image(), nullptr);
  // ...shows under another at once: the overlay is gone in the same turn, nothing is asked for.
  const std::size_t asked = server->log().size();
  viewer->reSetImageWithStringUrl(server->url("data/attachment/forum/a.jpg?size=2"));
  EXPECT_NE(picture()->image(), nullptr);
  EXPECT_TRUE(os::ui::ProgressOverlay::overlaysOf(viewer.get()).empty());
  EXPECT_FALSE(viewer->scrollViewMain()->lock());
  os::waitForDetachedThreads(5);
  EXPECT_EQ(server->log().size(), asked);
}

TEST_F(Viewer, ADoubleTapZoomsIntoTheCornerAndASingleTapClosesHalfASecondLater) {
  load(server->url("data/pic.jpg"));
  os::ui::Driver::advance(0.5);
  ASSERT_FALSE(viewer->isHidden());
  KYFGalleryPhotoView* photo = viewer->scrollViewMain();
  os::input::TouchSource::shared().tap(319, 479, 1);
  os::ui::Driver::advance(0.2);
  os::input::TouchSource::shared().tap(319, 479, 2);
  os::ui::Driver::advance(1);
  // The rectangle (213.3, 320, 106.7, 160): a third of the view, kept inside it.
  EXPECT_TRUE(photo->isZoomed());
  EXPECT_DOUBLE_EQ(photo->zoomScale(), 3.0);
  EXPECT_NEAR(photo->contentOffset().x, 213.333 * 3, 0.1);
  EXPECT_NEAR(photo->contentOffset().y, 320.0 * 3, 0.1);
  EXPECT_FALSE(viewer->isHidden()) << "a double tap closed the viewer";
  // A double tap while zoomed goes back.
  os::input::TouchSource::shared().tap(160, 240, 2);
  os::ui::Driver::advance(1);
  EXPECT_FALSE(photo->isZoomed());
  EXPECT_DOUBLE_EQ(photo->zoomScale(), 1.0);

  os::input::TouchSource::shared().tap(100, 100, 1);
  os::ui::Driver::advance(0.45);
  EXPECT_FALSE(viewer->isHidden());
  os::ui::Driver::advance(0.1 + KYAttatchImageShowView::kFadeSeconds);
  EXPECT_TRUE(viewer->isHidden());
  EXPECT_EQ(picture()->image(), nullptr);
}

// A loopback port that takes connections and never answers.
class SilentHost {
 public:
  SilentHost() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~SilentHost() { ::close(fd_); }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST_F(Viewer, AHostThatNeverAnswersEndsAsAFailedLoadAndTheNextLoadWorks) {
  vorta::test::ScopedSetting timeout{"forum.imageTimeout", 0.5};
  SilentHost silent;
  viewer->reSetImageWithStringUrl(silent.url("/stalled.jpg"));
  viewer->show();
  EXPECT_TRUE(viewer->scrollViewMain()->lock());
  // While it loads there is nothing to save.
  viewer->storeImage();
  EXPECT_TRUE(shows("保存失败"));
  os::ui::Driver::advance(2.5);
  ASSERT_TRUE(runUntil([&] { return !viewer->scrollViewMain()->lock(); }));
  EXPECT_TRUE(shows("图片加载失败"));
  EXPECT_EQ(picture()->image(), nullptr);
  EXPECT_TRUE(os::device::PhotoAlbum::list().empty());
  os::ui::Driver::advance(2.5);
  load(server->url("data/next.jpg"));
  ASSERT_NE(picture()->image(), nullptr);
  EXPECT_FALSE(shows("图片加载失败"));
}

// A picture larger than the kit's picture limit ends as a failed load (the same words as any
// other) and leaves no file; a picture within it is kept in a private file.
TEST_F(Viewer, APicturePastThePictureLimitFailsLikeAnyFailedLoad) {
  vorta::test::HttpPeer pictures;
  std::string jpeg = os::ui::Image::fromPixels(4, 4, std::vector<std::uint8_t>(64, 200))->jpegData(0.8);
  std::string padded = jpeg;
  padded.resize(KYImageViewWebCache::kMaxImageBytes + 1, '\0');
  ASSERT_TRUE(os::ui::Image::fromData(padded));  // a decoder would show it
  pictures.servePage("big.jpg", padded);
  pictures.servePage("small.jpg", jpeg);

  load(pictures.base() + "/page/big.jpg");
  EXPECT_TRUE(shows("图片加载失败"));
  EXPECT_EQ(picture()->image(), nullptr);
  EXPECT_FALSE(os::fileExists(*KYImageViewWebCache::cachePathForKey(std::string("/page/big.jpg"))));

  os::ui::Driver::advance(2.5);
  load(pictures.base() + "/page/small.jpg");
  ASSERT_NE(picture()->image(), nullptr);
  const std::string file = *KYImageViewWebCache::cachePathForKey(std::string("/page/small.jpg"));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(file.substr(0, file.rfind('/')).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Viewer, SavingGivesThePictureToTheAlbumAndARefusedSaveSaysItFailed) {
  load(server->url("data/pic.jpg"));
  os::device::PhotoAlbum::failNextSave();
  viewer->storeImage();
  ASSERT_TRUE(runUntil([&] { return shows("保存失败"); }));
  EXPECT_TRUE(os::device::PhotoAlbum::list().empty());
  os::ui::Driver::advance(2.5);
  ASSERT_TRUE(os::ui::Driver::tap(viewer->buttonStore()));
  ASSERT_TRUE(runUntil([&] { return shows("保存成功"); }));
  ASSERT_EQ(os::device::PhotoAlbum::list().size(), 1u);
  Ref<os::ui::Image> saved = os::ui::Image::fromFile(os::device::PhotoAlbum::list()[0]);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->pixelWidth(), 16);
}

TEST_F(Viewer, AnAddressThatIsNotHttpEndsItsLoadAndTheViewerLetsGo) {
  // A relative picture under the page's file base, an about: and a data: address.
  for (const std::string& address : {std::string("file://") + os::Paths::instance().bundleRoot() + "/pic.jpg",
                                     std::string("about:blank#x.png"), std::string("data:image/png;base64,AA==,x.png"),
                                     std::string("ftp://127.0.0.1/x.jpg"), std::string("http:///x.jpg")}) {
    SCOPED_TRACE(address);
    viewer->show();
    viewer->reSetImageWithStringUrl(address);
    EXPECT_FALSE(loadingOn(viewer.get()));
    EXPECT_FALSE(viewer->scrollViewMain()->lock());
    EXPECT_TRUE(shows("图片加载失败"));
    EXPECT_EQ(picture()->image(), nullptr);
    // The toast goes and a single tap closes the viewer.
    os::ui::Driver::advance(2.5);
    os::input::TouchSource::shared().tap(100, 100, 1);
    os::ui::Driver::advance(0.6 + KYAttatchImageShowView::kFadeSeconds);
    EXPECT_TRUE(viewer->isHidden());
  }
  for (const auto& request : server->log()) EXPECT_NE(request["module"], nullptr) << "a refused address was fetched";
}

TEST_F(Viewer, ThePhotosThumbnailFormFillsItsFrameAndItsButtonRunsTheAction) {
  int taps = 0;
  os::Ref<KYFGalleryPhotoView> thumb = KYFGalleryPhotoView::initWithFrame(
      os::ui::Rect(20, 30, 60, 40), nullptr, [&taps](os::ui::Control*, unsigned) { ++taps; });
  window->addSubview(thumb);
  EXPECT_EQ(thumb->imageView()->contentMode(), os::ui::ContentMode::ScaleAspectFill);
  EXPECT_FALSE(thumb->isScrollEnabled());
  EXPECT_DOUBLE_EQ(thumb->layer()->borderWidth(), 1.0);
  ASSERT_NE(thumb->button(), nullptr);
  EXPECT_EQ(thumb->button()->frame(), os::ui::Rect(0, 0, 60, 40));
  ASSERT_TRUE(os::ui::Driver::tap(thumb->button()));
  EXPECT_EQ(taps, 1);
  // A new frame: the button covers it, its highlight the frame's size in black at alpha 0.4.
  thumb->setFrame(os::ui::Rect(0, 0, 30, 20));
  EXPECT_EQ(thumb->button()->frame(), os::ui::Rect(0, 0, 30, 20));
  Ref<os::ui::Image> highlight = KYFGalleryPhotoView::createHighlightImageWithFrame(os::ui::Rect(5, 5, 30, 20));
  ASSERT_NE(highlight, nullptr);
  EXPECT_EQ(highlight->pixelWidth(), 30);
  EXPECT_EQ(highlight->pixelHeight(), 20);
  const std::uint8_t* px = highlight->pixels().data();
  EXPECT_EQ(px[0] + px[1] + px[2], 0);
  EXPECT_EQ(px[3], 102);
  EXPECT_EQ(KYFGalleryPhotoView::createHighlightImageWithFrame(os::ui::Rect(0, 0, 0, 20)), nullptr);
  thumb->removeFromSuperview();

  // The viewer form has no button; its indicator can be let go for good, and a frame after that
  // still lays the view out.
  KYFGalleryPhotoView* photo = viewer->scrollViewMain();
  EXPECT_EQ(photo->button(), nullptr);
  ASSERT_NE(photo->activity(), nullptr);
  photo->killActivityIndicator();
  EXPECT_EQ(photo->activity(), nullptr);
  photo->setFrame(os::ui::Rect(0, 0, 320, 480));
  // What the page keeps on the photo view.
  photo->setContainH(120, true);
  EXPECT_EQ(photo->containH(), 120);
  EXPECT_TRUE(photo->needSetH());
  EXPECT_FALSE(viewer->isZoomed());
}

}  // namespace
