// The web view trusts what the client trusts: a page over HTTPS whose certificate chains to the
// client's CA file ("net.caFile") loads as one load; one the client does not trust fails as
// before, and every failed page leaves one log line naming its host and the cause, never the
// address's path or query.
#include <string>
#include <vector>

#include "tests/os/web/WebTestSupport.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/fakes/PatchServer.h"
#include "tests/support/fakes/TestCertificate.h"

namespace {

const char* kPayPage =
    "<html><head><title>Pay</title></head><body><p id='what'>cashier</p></body></html>";

// The log lines of the web view's page failures.
std::vector<std::string> failureLines(const vorta::test::ScopedLogCapture& logs) {
  std::vector<std::string> out;
  for (const std::string& line : logs.lines())
    if (line.find("WebView: the page from") != std::string::npos) out.push_back(line);
  return out;
}

class TlsPages : public webtest::WebTest {};

TEST_F(TlsPages, APageUnderTheClientsCaFileLoadsAndAnUntrustedOneFailsWithOneLine) {
  vorta::test::TempDir dir;
  const auto other = vorta::test::makeTestCertificate(dir.path(), "other", "IP:127.0.0.1");
  const std::string query = "?sign=5EC8E7A1&access_token=tok-77";

  enum class Trust { None, Other, Own };
  struct Case {
    const char* name;
    const char* subjectAltName;
    Trust trust;
    bool loads;
    const char* cause;  // of the failure line; none: the engine may end that handshake its own way
  };
  // Each case its own server and certificate: the engine remembers a host's refused handshake
  // and a certificate it was told to allow.
  const Case cases[] = {
      {"no CA file", "IP:127.0.0.1", Trust::None, false, "certificate not trusted"},
      {"another CA", "IP:127.0.0.1", Trust::Other, false, "certificate not trusted"},
      {"the CA's certificate names another host", "DNS:other.example", Trust::Own, false, nullptr},
      {"the CA file holds the chain", "IP:127.0.0.1", Trust::Own, true, nullptr},
  };
  // The engine's first handshake of a process is at times broken off before it asks about the
  // certificate (its TLS back end still starting): one refused load first, whatever it says.
  {
    const auto warm = vorta::test::makeTestCertificate(dir.path(), "warm", "IP:127.0.0.1");
    vorta::test::HttpPeer server(warm.certFile, warm.keyFile);
    web->loadRequest(os::net::Request(server.base() + "/page/none"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(marker());
  }
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cert = vorta::test::makeTestCertificate(dir.path(), "server" + std::to_string(++n), c.subjectAltName);
    vorta::test::HttpPeer server(cert.certFile, cert.keyFile);
    server.servePage("pay", kPayPage);
    vorta::test::ScopedSetting ca("net.caFile", c.trust == Trust::None    ? std::string()
                                                : c.trust == Trust::Other ? other.certFile
                                                                          : cert.certFile);
    vorta::test::ScopedLogCapture logs;
    recorder->log.clear();
    recorder->base = server.base();
    web->loadRequest(os::net::Request(server.base() + "/page/pay" + query));
    ASSERT_TRUE(settle());
    os::RunLoop::main().runUntilIdle();
    if (c.loads) {
      EXPECT_EQ(recorder->log, (webtest::Log{"should /page/pay" + query + " 5", "start", "finish /page/pay" + query}));
      EXPECT_EQ(web->evaluateScript("document.getElementById('what').textContent"), "cashier");
      EXPECT_TRUE(failureLines(logs).empty());
      continue;
    }
    ASSERT_EQ(recorder->log.size(), 3u);
    EXPECT_EQ(recorder->log[0], "should /page/pay" + query + " 5");
    EXPECT_EQ(recorder->log[1], "start");
    EXPECT_EQ(recorder->log[2].rfind("fail ", 0), 0u) << recorder->log[2];
    const std::vector<std::string> lines = failureLines(logs);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("127.0.0.1"), std::string::npos) << lines[0];
    if (c.cause) {
      EXPECT_NE(lines[0].find(c.cause), std::string::npos) << lines[0];
    }
    for (const char* hidden : {"/page", "pay", "5EC8E7A1", "tok-77"})
      EXPECT_EQ(logs.text().find(hidden), std::string::npos) << hidden;
    // A plain page between the cases: the engine is done with the refused one.
    recorder->base = peer.base();
    ASSERT_TRUE(marker());
  }
}

// Each kind of failure names its cause once; a page the server answers with an error status loads
// (its body is shown) and says so once too.
TEST_F(TlsPages, EveryFailedPageLeavesOneLineWithItsHostAndCause) {
  struct Case {
    const char* name;
    std::string url;
    const char* cause;
  };
  const Case cases[] = {
      {"connection refused", "http://127.0.0.1:" + std::to_string(vorta::test::closedPort()) + "/page/x?token=tok-77",
       "connection refused"},
      {"an error status", url("/status/500?token=tok-77"), "HTTP status 500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vorta::test::ScopedLogCapture logs;
    web->loadRequest(os::net::Request(c.url));
    ASSERT_TRUE(settle());
    os::RunLoop::main().runUntilIdle();
    const std::vector<std::string> lines = failureLines(logs);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("127.0.0.1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.cause), std::string::npos) << lines[0];
    EXPECT_EQ(logs.text().find("tok-77"), std::string::npos);
  }
  // A page that loads, and one the delegate refuses, leave none.
  vorta::test::ScopedLogCapture logs;
  peer.servePage("fine", kPayPage);
  web->loadRequest(os::net::Request(url("/page/fine")));
  ASSERT_TRUE(settle());
  recorder->refuse = "refused";
  web->loadRequest(os::net::Request(url("/page/refused")));
  os::RunLoop::main().runUntilIdle();
  ASSERT_TRUE(marker());
  EXPECT_TRUE(failureLines(logs).empty());
}

}  // namespace
