// The payment page over HTTPS: the account server and its cashier behind a TLS front whose
// certificate only the client's CA file ("net.caFile") trusts. Under that file the charge road
// and the cashier load and the result arrives; without it the page is refused and says why in
// one log line that holds neither the charge address's path nor its signed query.
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "tests/REZuzIravurev/Pages/PageTestSupport.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/TestCertificate.h"

namespace {

using os::Ref;

// HTTPS in front of a plain loopback server: every request goes on as it came, and the plain
// server's own addresses in a reply (its redirects, the cashier's form) come back as the
// front's.
class TlsFront {
 public:
  TlsFront(const std::string& certFile, const std::string& keyFile, int backPort)
      : server_(certFile.c_str(), keyFile.c_str()), backPort_(backPort) {
    server_.set_keep_alive_max_count(1);
    auto forward = [this](const httplib::Request& req, httplib::Response& res) {
      httplib::Client back("127.0.0.1", backPort_);
      httplib::Headers headers;
      for (const auto& [name, value] : req.headers)
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT" &&
            name != "Content-Length")
          headers.emplace(name, value);
      const std::string target = req.target;
      const std::string type = req.get_header_value("Content-Type");
      httplib::Result r = req.method == "POST" ? back.Post(target, headers, req.body, type) : back.Get(target, headers);
      if (!r) {
        res.status = 502;
        return;
      }
      const std::string plain = "http://" + req.get_header_value("Host"), secure = "https://" + req.get_header_value("Host");
      auto secured = [&](std::string text) {
        for (std::size_t at = text.find(plain); at != std::string::npos; at = text.find(plain, at + secure.size()))
          text.replace(at, plain.size(), secure);
        return text;
      };
      res.status = r->status;
      for (const auto& [name, value] : r->headers)
        if (name != "Content-Length" && name != "Transfer-Encoding" && name != "Connection" && name != "Content-Type")
          res.set_header(name, secured(value));
      res.set_content(secured(r->body), r->get_header_value("Content-Type"));
    };
    server_.Get(".*", forward);
    server_.Post(".*", forward);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~TlsFront() {
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path = "") const { return "https://127.0.0.1:" + std::to_string(port_) + "/" + path; }

 private:
  httplib::SSLServer server_;
  int backPort_;
  int port_ = 0;
  std::thread thread_;
};

class HttpsPayment : public pagetest::PageTest {
 protected:
  void SetUp() override {
    pagetest::PageTest::SetUp();
    certificate = vorta::test::makeTestCertificate(dir.path(), "cashier", "IP:127.0.0.1");
    front = std::make_unique<TlsFront>(certificate.certFile, certificate.keyFile, server->port());
    accountServer.reset();
    cashier.reset();
    accountServer.emplace("platform.accountServer", front->url());
    cashier.emplace("platform.cashierPrefix", front->url("cashier/"));
    results = os::NotificationCenter::defaultCenter().observe(
        kKyCPBuyResultNotification, nullptr, [this](const os::Notification& n) { posted.push_back(n.object); });
  }
  void TearDown() override {
    front.reset();
    pagetest::PageTest::TearDown();
  }
  os::ui::ViewController* pay() {
    Ref<KyBuyInfo> info = KyBuyInfo::make();
    info->setCooOrderSerial(std::string("ORD-4096"));
    info->setProductPrice(600);
    EXPECT_EQ(ReZuzIravurev::defaultPlatform().KyUniPay(info), 0);
    return game->presentedViewController();
  }
  std::size_t loadsOf(const std::string& prefix) {
    std::size_t n = 0;
    for (const auto& request : server->log()) n += request["path"].get<std::string>().rfind(prefix, 0) == 0;
    return n;
  }

  vorta::test::TempDir dir;
  vorta::test::TestCertificate certificate;
  std::unique_ptr<TlsFront> front;
  os::Subscription results;
  std::vector<nlohmann::ordered_json> posted;
};

TEST_F(HttpsPayment, AnUntrustedCashierIsRefusedWithOneLineAndTheClientsCaFileLetsItLoad) {
  // The engine keeps a certificate it allowed for the rest of the process: the refusal first.
  {
    os::ui::ViewController* page = pay();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runUntil([&] {
      for (const std::string& line : logs.lines())
        if (line.find("WebView: the page from") != std::string::npos) return true;
      return false;
    }));
    os::ui::Driver::advance(0.5);
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(loadsOf("/m/charge/wap"), 0u);  // nothing went past the handshake
    EXPECT_TRUE(posted.empty());
    std::size_t lines = 0;
    for (const std::string& line : logs.lines()) {
      if (line.find("WebView: the page from") == std::string::npos) continue;
      ++lines;
      EXPECT_NE(line.find("127.0.0.1"), std::string::npos) << line;
      // The process's first handshake the engine may break off before it asks (its TLS back end
      // still starting); either way the cashier was refused for its certificate.
      EXPECT_TRUE(line.find("certificate not trusted") != std::string::npos ||
                  line.find("connection closed during the handshake") != std::string::npos)
          << line;
      for (const char* hidden : {"charge", "ORD-4096", "sign", "token", "/m/"})
        EXPECT_EQ(line.find(hidden), std::string::npos) << hidden;
    }
    EXPECT_EQ(lines, 1u);
    page->dismissViewController(false);
    os::ui::Driver::advance(3);
  }
  // Closing the refused page reported a cancel; the trusted one starts afresh.
  os::RunLoop::main().runUntilIdle();
  posted.clear();
  vorta::test::ScopedSetting ca("net.caFile", certificate.certFile);
  logs.clear();
  os::ui::ViewController* page = pay();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(runUntil([&] { return !posted.empty(); }));
  EXPECT_EQ(posted[0]["result"], "1");
  EXPECT_EQ(posted[0]["buyInfo"]["cooOrderSerial"], "ORD-4096");
  EXPECT_EQ(loadsOf("/m/charge/wap"), 1u);
  EXPECT_EQ(loadsOf("/cashier/"), 1u);
  const std::vector<std::string> texts = os::ui::Driver::shownTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "您成功支付了6.00元。"), texts.end());
  EXPECT_FALSE(logs.contains("WebView: the page from"));
  page->dismissViewController(false);
  os::ui::Driver::advance(3);
}

}  // namespace
