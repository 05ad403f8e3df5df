// Pages from text without an address of their own: they load the bundle's and the caches' files
// (images, scripts) yet read no file from a script, are offered and reported as about:blank;
// pages from the network load no file at all.
#include <gtest/gtest.h>

#include <string>

#include "os/foundation/Paths.h"
#include "tests/os/web/WebTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using webtest::Log;

class FilePages : public webtest::WebTest {
 protected:
  void SetUp() override {
    webtest::WebTest::SetUp();
    previousRoot = os::Paths::instance().bundleRoot();
    os::Paths::instance().setBundleRoot(bundle.path());
    // A 1 x 1 PNG in the bundle and a script elsewhere on disk (the caches' page script).
    static const unsigned char png[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                                        0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06,
                                        0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44,
                                        0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00,
                                        0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e,
                                        0x44, 0xae, 0x42, 0x60, 0x82};
    image = bundle.write("images/dot.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
    script = caches.write("page.js", "window.scriptRan = 'yes';");
    secret = caches.write("secret.txt", "top-secret-text");
  }
  void TearDown() override {
    os::Paths::instance().setBundleRoot(previousRoot);
    webtest::WebTest::TearDown();
  }
  // The page's tags for the two files and a script that tries to read the third.
  std::string page() const {
    return "<html><body><script src=\"file://" + script + "\"></script><img id=\"dot\" src=\"file://" + image +
           "\"><img id=\"bad\" src=\"nowhere.png\" onerror=\"window.seen = typeof cc; try { var x = new "
           "XMLHttpRequest(); x.open('GET', 'file://" +
           secret + "', false); x.send(); window.read = x.responseText; } catch (e) { window.read = 'refused'; }\">"
                    "</body></html>";
  }
  bool loaded(const std::string& id) {
    return os::RunLoop::main().runUntil(
        [&] { return web->evaluateScript("document.getElementById('" + id + "').complete") == "true"; }, 10);
  }

  vorta::test::TempDir bundle, caches;
  std::string previousRoot, image, script, secret;
};

TEST_F(FilePages, APageFromTextLoadsFilesButItsScriptsReadNone) {
  web->loadHTMLString(page());
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->log, (Log{"should about:blank 5", "start", "finish about:blank"}));
  EXPECT_EQ(web->currentURL(), "about:blank");
  EXPECT_EQ(web->evaluateScript("window.scriptRan"), "yes");
  ASSERT_TRUE(loaded("dot"));
  EXPECT_EQ(web->evaluateScript("document.getElementById('dot').naturalWidth"), "1");
  ASSERT_TRUE(loaded("bad"));
  EXPECT_EQ(web->evaluateScript("window.seen"), "undefined");
  std::string read = web->evaluateScript("window.read");
  EXPECT_EQ(read.find("top-secret"), std::string::npos) << read;
  // A page given an address keeps it.
  web->loadHTMLString("<p>x</p>", url("/page/named"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(web->currentURL(), url("/page/named"));
}

TEST_F(FilePages, APageFromTheNetworkLoadsNoFile) {
  peer.servePage("files", page());
  web->loadRequest(os::net::Request(url("/page/files")));
  ASSERT_TRUE(settle());
  ASSERT_EQ(recorder->log.back(), "finish /page/files");
  EXPECT_EQ(web->evaluateScript("String(window.scriptRan)"), "undefined");
  ASSERT_TRUE(loaded("dot"));
  EXPECT_EQ(web->evaluateScript("document.getElementById('dot').naturalWidth"), "0");
  ASSERT_TRUE(loaded("bad"));
  std::string read = web->evaluateScript("window.read");
  EXPECT_EQ(read.find("top-secret"), std::string::npos) << read;
}

}  // namespace
