/*
 * Drives KYRequest against a loopback server and checks both directions of a call: what goes out
 * (query, multipart body, headers) and what comes back. The asynchronous tests hand a
 * RecordingDelegate to the request, spin the main run loop until "end" is the last event, and then
 * compare the whole event list, so order and repetition count as well as content. Other tests
 * cover lifetime when the delegate or the owner goes away early, the synchronous form, the nesting
 * bound of the JSON reader, and the address helpers, which need no server.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "REZuzIravurev/Core/KYRequest.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/crypto/Base64.h"
#include "os/net/Request.h"
#include "os/ui/Image.h"
#include "os/values/ValueConversion.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"
#include "tests/support/ScopedSetting.h"

namespace {

using vorta::test::AccountServerTest;
using vorta::test::ScopedSetting;

// Records every callback in order, as "response", "raw", "result <code>", "error <domain> <code>
// <description>" and "end".
class RecordingDelegate : public KYRequestDelegate {
 public:
  void requestDidReceiveResponse(KYRequest&, const os::net::Response& response) override {
    events.push_back("response " + std::to_string(response.status));
  }
  // The body goes to its own field and leaves only the word "raw" in the list, so the expected
  // lists stay the same whatever the body holds.
  void requestDidReceiveRawData(KYRequest&, const std::string& data) override {
    events.push_back("raw");
    raw = data;
  }
  void requestDidFailWithError(KYRequest&, const os::Ref<os::Error>& error) override {
    // The description is added only for KRSDKErrorDomain, where the tests compare the exact text.
    // An error of another domain is recorded by domain and code alone.
    events.push_back("error " + error->domain() + " " + std::to_string(error->code()) +
                     (error->domain() == KRSDKErrorDomain ? " " + error->localizedDescription() : std::string()));
    lastError = error;
  }
  void requestDidFinishLoadingWithResult(KYRequest&, const os::Ref<os::Dictionary>& result) override {
    // A reply without a code gives an empty text here, so the event is "result " with its trailing
    // space, as the "no code" row expects.
    events.push_back("result " + os::textOf(result->object("code")));
  }
  void requestDidEnd(KYRequest&) override { events.push_back("end"); }

  // Looks at the last event only: a callback that came after "end" would turn this false again,
  // and a second "end" shows up when the lists are compared.
  bool ended() const { return !events.empty() && events.back() == "end"; }

  std::vector<std::string> events;
  std::string raw;
  os::Ref<os::Error> lastError;
};

using KYRequestTest = AccountServerTest;

TEST_F(KYRequestTest, RepliesAreRoutedByStatusAndCodeAndTheEndComesLastOnce) {
  using Events = std::vector<std::string>;
  struct Case {
    const char* name;
    nlohmann::json reply;
    Events events;
  };
  const std::string parseError = "error KRSDKErrorDomain 200 Data parse error";
  // Rows 10000 and 10011 are the neighbours of the accepted range and must become errors that
  // carry the reply's msg. A 500 is still routed by its code just like a 200, while a 404 stops
  // after the raw data even with code 0 in its body. An empty array is valid JSON but brings
  // neither a result nor an error.
  const Case cases[] = {
      {"code 0", {{"json", {{"code", 0}}}}, {"response 200", "raw", "result 0", "end"}},
      {"no code", {{"json", {{"msg", "ok"}}}}, {"response 200", "raw", "result ", "end"}},
      {"code 1", {{"json", {{"code", 1}}}}, {"response 200", "raw", "result 1", "end"}},
      {"code 10001", {{"json", {{"code", 10001}}}}, {"response 200", "raw", "result 10001", "end"}},
      {"code 10004 as text", {{"json", {{"code", "10004"}}}}, {"response 200", "raw", "result 10004", "end"}},
      {"code 10010", {{"json", {{"code", 10010}}}}, {"response 200", "raw", "result 10010", "end"}},
      {"code 2", {{"json", {{"code", 2}, {"msg", "错误"}}}},
       {"response 200", "raw", "error KRSDKErrorDomain 2 错误", "end"}},
      {"code 10000", {{"json", {{"code", 10000}, {"msg", "no"}}}},
       {"response 200", "raw", "error KRSDKErrorDomain 10000 no", "end"}},
      {"code 10011", {{"json", {{"code", 10011}, {"msg", "busy"}}}},
       {"response 200", "raw", "error KRSDKErrorDomain 10011 busy", "end"}},
      {"404 with a JSON body", {{"status", 404}, {"json", {{"code", 0}}}}, {"response 404", "raw", "end"}},
      {"an empty array", {{"json", nlohmann::json::array()}}, {"response 200", "raw", "end"}},
      {"not JSON", {{"body", "<html>"}}, {"response 200", "raw", parseError, "end"}},
      {"500 with an accepted code", {{"status", 500}, {"json", {{"code", 0}}}}, {"response 500", "raw", "result 0", "end"}},
      {"500 with another code", {{"status", 500}, {"json", {{"code", 7}, {"msg", "down"}}}},
       {"response 500", "raw", "error KRSDKErrorDomain 7 down", "end"}},
  };
  for (const Case& c : cases) {
    server_->setSwitch("m/api/route", c.reply, 1);
    RecordingDelegate delegate;
    KYRequest::requestWithURL(server_->url("m/api/route"), "GET", nullptr, &delegate)->connect();
    ASSERT_TRUE(runUntil([&] { return delegate.ended(); })) << c.name;
    // Drains what is still queued after the first "end", so that a late or repeated callback lands
    // in the list before it is compared.
    os::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate.events, c.events) << c.name;
  }

  // The error of a refused code carries the whole reply.
  server_->setSwitch("m/api/route", {{"json", {{"code", 10011}, {"msg", "busy"}}}}, 1);
  // A fresh delegate is needed, since the one in the loop is local to each pass and its error is
  // gone with it.
  RecordingDelegate delegate;
  KYRequest::requestWithURL(server_->url("m/api/route"), "GET", nullptr, &delegate)->connect();
  ASSERT_TRUE(runUntil([&] { return delegate.ended(); }));
  ASSERT_TRUE(delegate.lastError);
  EXPECT_EQ(os::toJson(delegate.lastError->userInfo()->object("error").get()),
            nlohmann::ordered_json({{"code", 10011}, {"msg", "busy"}}));
}

TEST_F(KYRequestTest, ATransportFailureReachesTheDelegateAsTheLoadersError) {
  server_->setSwitch("m/api/drop", {{"drop", true}});
  RecordingDelegate delegate;
  KYRequest::requestWithURL(server_->url("m/api/drop"), "GET", nullptr, &delegate)->connect();
  ASSERT_TRUE(runUntil([&] { return delegate.ended(); }));
  ASSERT_EQ(delegate.events.size(), 2u);
  // Only the start of the event is compared, because the loader's error code follows the domain.
  // With two events in total, no response or raw data was reported before the failure.
  EXPECT_EQ(delegate.events[0].rfind(std::string("error ") + os::net::kErrorDomain, 0), 0u) << delegate.events[0];
  EXPECT_EQ(delegate.events[1], "end");
}

TEST_F(KYRequestTest, ATextOnlyPostCarriesItsParametersInTheQueryAndAnOpenPrelude) {
  // The value "a b&c" holds a space and an ampersand: unescaped, the ampersand would split the
  // query into another parameter. It must travel as a%20b%26c, and the integer 3 as plain text.
  os::Ref<os::Dictionary> params =
      os::Dictionary::make({{"user_account", os::String::make("a b&c")}, {"n", os::Number::integer(3)}});
  RecordingDelegate delegate;
  KYRequest::requestWithURL(server_->url("m/api/login"), "POST", params, &delegate)->connect();
  ASSERT_TRUE(runUntil([&] { return delegate.ended(); }));

  nlohmann::json request = requests().at(0);
  EXPECT_EQ(request["raw_target"], "/m/api/login?user_account=a%20b%26c&n=3");
  EXPECT_EQ(paramsFrom(request, "query"), (nlohmann::json{{"user_account", "a b&c"}, {"n", "3"}}));
  // The same parameters are also found as multipart parts in the body, although the Content-Type
  // checked next does not announce multipart.
  EXPECT_EQ(paramsFrom(request, "multipart"), (nlohmann::json{{"user_account", "a b&c"}, {"n", "3"}}));
  EXPECT_EQ(request["headers"]["Content-Type"].get<std::string>().find("multipart/"), std::string::npos);
  std::string body = *os::crypto::base64Decode(request["body_base64"].get<std::string>());
  const std::string open = std::string("--") + KYRequest::boundary() + "\r\n";
  ASSERT_GE(body.size(), open.size());
  // The body must end with a boundary line that opens a further part, not with the closing form
  // that has two more dashes after the boundary.
  EXPECT_EQ(body.substr(body.size() - open.size()), open);
}

TEST_F(KYRequestTest, AnImagePartBringsTheMultipartType) {
  // Four opaque red pixels of four bytes each, which makes the 16 bytes of a 2 by 2 image.
  std::vector<std::uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  os::Ref<os::ui::Image> image = os::ui::Image::fromPixels(2, 2, red);
  os::Ref<os::Dictionary> params = os::Dictionary::make({{"kind", os::String::make("head")}, {"img", image}});
  RecordingDelegate delegate;
  KYRequest::requestWithURL(server_->url("m/api/upload"), "POST", params, &delegate)->connect();
  ASSERT_TRUE(runUntil([&] { return delegate.ended(); }));

  nlohmann::json request = requests().at(0);
  // Only the text parameter is repeated in the query. The image travels in the body alone, as the
  // part after "kind", and the size check below ties it to the bytes of pngData.
  EXPECT_EQ(request["raw_target"], "/m/api/upload?kind=head");
  EXPECT_EQ(request["headers"]["Content-Type"], std::string("multipart/form-data; boundary=") + KYRequest::boundary());
  ASSERT_EQ(request["parts"].size(), 2u);
  EXPECT_EQ(request["parts"][1]["filename"], "file");
  EXPECT_EQ(request["parts"][1]["content_type"], "image/png");
  EXPECT_EQ(request["parts"][1]["size"], image->pngData().size());
}

TEST_F(KYRequestTest, WithoutNetworkNothingIsSentAndOnlyTheEndIsTold) {
  // The setting is scoped to this test, so the later ones see the network again.
  ScopedSetting none("net.reachability", "none");
  RecordingDelegate delegate;
  KYRequest::requestWithURL(server_->url("m/api/login"), "POST", nullptr, &delegate)->connect();
  os::RunLoop::main().runUntilIdle();
  // No error event is expected: a delegate learns only that the request is over, and the user is
  // told by the toast. Code that waits for an error to clean up would miss this case, so cleanup
  // belongs in requestDidEnd.
  EXPECT_EQ(delegate.events, std::vector<std::string>{"end"});
  EXPECT_EQ(screens_.toasts(), std::vector<std::string>{"网络连接错误"});
  EXPECT_TRUE(requests().empty());
}

TEST_F(KYRequestTest, ADestroyedDelegateIsNeverCalled) {
  // Held by a unique_ptr so that it can be destroyed while the transfer is still running.
  auto delegate = std::make_unique<RecordingDelegate>();
  os::Ref<KYRequest> request = KYRequest::requestWithURL(server_->url("m/api/x"), "GET", nullptr, delegate.get());
  request->connect();
  delegate.reset();
  // The request must notice the destruction by itself, as nobody cleared the delegate on it. A
  // plain pointer kept inside would dangle here.
  EXPECT_EQ(request->delegate(), nullptr);
  // The running transfer holds the request until it has ended.
  ASSERT_TRUE(runUntil([&] { return request->statusCode() == 200 && request->retainCount() == 1; }));
  // Runs any callback still queued after the transfer has let go, which would otherwise be able to
  // reach the destroyed delegate unseen.
  os::RunLoop::main().runUntilIdle();
}

TEST_F(KYRequestTest, ARequestLetGoWhileItsServerIsSilentLivesOnItsTransferAndEndsWithTheLoader) {
  // A server that takes the connection and never answers, open for the rest of the process.
  static int silent = -1;
  silent = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(silent, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Listening is enough for the client to connect, since the kernel completes the handshake for
  // queued connections. With no accept and no reply, the transfer stays pending.
  ASSERT_EQ(::listen(silent, 4), 0);
  socklen_t length = sizeof address;
  // The address was bound with port 0, which lets the system choose a free port. The chosen one
  // has to be read back before the URL can be built.
  ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/m/api/route";

  RecordingDelegate delegate;
  os::Weak<KYRequest> weak;
  {
    // The only strong reference of the test lives in this block. After it, the weak one can tell
    // whether something else still holds the request.
    os::Ref<KYRequest> request = KYRequest::requestWithURL(url, "GET", nullptr, &delegate);
    request->connect();
    weak = os::Weak<KYRequest>(request);
  }
  os::RunLoop::main().runUntilIdle();
  // The running transfer keeps the request its owner let go of. The process then ends with the
  // transfer still running: the request must not keep its transfer alive in turn, or the two
  // outlive the loader (the sanitizer build's leak check at exit finds them).
  EXPECT_TRUE(weak.lock());
  EXPECT_TRUE(delegate.events.empty());
}

TEST_F(KYRequestTest, TheSynchronousFormReturnsObjectsBytesOrText) {
  server_->setSwitch("obj", {{"json", {{"code", 10011}}}});
  server_->setSwitch("png", {{"body", "PNG\x01bytes"}, {"content_type", "image/png"}});
  server_->setSwitch("arr", {{"json", {1, 2}}});
  server_->setSwitch("drop", {{"drop", true}});
  os::Ref<os::Object> object = KYRequest::syncRequestWithURL(server_->url("obj"), "GET", nullptr);
  EXPECT_EQ(os::toJson(object.get()), nlohmann::ordered_json({{"code", 10011}}));  // nothing filtered
  // A body that does not parse as JSON comes back as its bytes, unlike the objects and values in
  // the other cases.
  os::Ref<os::Data> bytes = os::cast<os::Data>(KYRequest::syncRequestWithURL(server_->url("png"), "GET", nullptr));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->bytes(), "PNG\x01bytes");
  // An array or a scalar is returned as the value it parses to; text only for an empty body.
  server_->setSwitch("num", {{"body", "123"}});
  server_->setSwitch("str", {{"body", "\"done\""}});
  server_->setSwitch("null", {{"body", "null"}});
  server_->setSwitch("empty", {{"body", ""}});
  EXPECT_EQ(os::toJson(KYRequest::syncRequestWithURL(server_->url("arr"), "GET", nullptr).get()),
            nlohmann::ordered_json({1, 2}));
  os::Ref<os::Number> number = os::cast<os::Number>(KYRequest::syncRequestWithURL(server_->url("num"), "GET", nullptr));
  ASSERT_TRUE(number);
  EXPECT_EQ(number->integerValue(), 123);
  os::Ref<os::String> parsed = os::cast<os::String>(KYRequest::syncRequestWithURL(server_->url("str"), "GET", nullptr));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->utf8(), "done");  // the JSON string, not the text with its quotes
  // A JSON null is an object of its own type, so a caller can tell it from the empty reference
  // that the dropped connection gives at the end of this test.
  EXPECT_TRUE(os::as<os::Null>(KYRequest::syncRequestWithURL(server_->url("null"), "GET", nullptr)));
  os::Ref<os::String> text = os::cast<os::String>(KYRequest::syncRequestWithURL(server_->url("empty"), "GET", nullptr));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->utf8(), "");
  EXPECT_FALSE(KYRequest::syncRequestWithURL(server_->url("drop"), "GET", nullptr));
}

// A reply nested past the readers' bound is a reply that is no JSON on every road: the
// asynchronous transport fails it with code 200, the synchronous one returns its bytes and the
// loaders give nothing. 512 levels still read.
TEST_F(KYRequestTest, RepliesNestedDeeperThan512LevelsAreParseErrorsOnEveryRoad) {
  // Builds balanced brackets, so nested(2) is "[[]]". The text is valid JSON at any depth, and
  // only the bound can make it fail.
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  struct Case {
    int levels;
    bool parses;
  };
  // 512 is the last depth that reads and 513 the first that is refused. The third depth is far
  // beyond the bound.
  for (const Case& c : {Case{512, true}, Case{513, false}, Case{100000, false}}) {
    SCOPED_TRACE(c.levels);
    const std::string body = nested(c.levels);
    server_->setSwitch("deep", {{"body", body}});

    RecordingDelegate delegate;
    KYRequest::requestWithURL(server_->url("deep"), "GET", nullptr, &delegate)->connect();
    ASSERT_TRUE(runUntil([&] { return delegate.ended(); }));
    os::RunLoop::main().runUntilIdle();
    // A depth that parses still brings no result event, because the top level is an array and not
    // a dictionary.
    std::vector<std::string> expected = {"response 200", "raw"};
    if (!c.parses) expected.push_back("error KRSDKErrorDomain 200 Data parse error");
    expected.push_back("end");
    EXPECT_EQ(delegate.events, expected);
    // The raw data is handed over whole before parsing, so its size matches even when the parse
    // fails.
    EXPECT_EQ(delegate.raw.size(), body.size());

    os::Ref<os::Object> sync;
    os::Ref<os::Object> loaded;
    // Both blocking loads run on one worker thread. The results are read only after join, which
    // orders the writes before the reads without a lock.
    std::thread worker([&] {
      sync = KYRequest::syncRequestWithURL(server_->url("deep"), "GET", nullptr);
      loaded = KYUtil::loadDataFromUrl(server_->url("deep"), "GET", nullptr, std::nullopt);
    });
    worker.join();
    if (c.parses) {
      EXPECT_TRUE(os::as<os::Array>(sync));
      EXPECT_TRUE(os::as<os::Array>(loaded));
    } else {
      // The synchronous form still gives the caller the unparsed bytes, while the loader and the
      // direct parse give nothing for the same body.
      os::Ref<os::Data> bytes = os::cast<os::Data>(sync);
      ASSERT_TRUE(bytes);
      EXPECT_EQ(bytes->bytes(), body);
      EXPECT_FALSE(loaded);
      EXPECT_FALSE(KYUtil::ParseJSONData(os::Data::make(body).get(), false, {}));
    }
  }
}

// The peak resident size of the process from now on (Linux: "5" written to clear_refs resets it),
// and the sizes read from /proc/self/status in bytes.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }
// Finds the line that starts with the field, skips the name and one more character, and lets stol
// pass over the padding and stop before the unit. A line "VmRSS:", a tab and "2048 kB" gives 2048
// * 1024 = 2097152. The result is 0 when the file or the line is absent.
long statusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field) + 1)) * 1024;
  }
  return 0;
}

// The reader stops at the first level too many, so a reply of 30 MiB of "[" (a document the
// whole-document reader took 9 s and 2.36 GB to build before it refused it) is refused on both
// roads without being built: generous bounds on time and on the peak resident size, which holds
// the reply itself and its copies.
TEST_F(KYRequestTest, AReplyOfThirtyMebibytesOfBracketsIsRefusedWithoutBuildingIt) {
  // 30 << 20 is 31457280 opening brackets with no closing one. The nesting bound is passed at the
  // 513th, long before the end of the text could show that the document is incomplete.
  const std::string body(std::size_t{30} << 20, '[');
  server_->setSwitch("brackets", {{"body", body}});
  resetPeakResident();
  // Taken after the peak was reset and with the body already in memory, so the final difference
  // leaves out what the test itself holds at this point.
  const long before = statusBytes("VmRSS:");
  const auto start = std::chrono::steady_clock::now();

  RecordingDelegate delegate;
  KYRequest::requestWithURL(server_->url("brackets"), "GET", nullptr, &delegate)->connect();
  ASSERT_TRUE(runUntil([&] { return delegate.ended(); }));
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"response 200", "raw",
                                                       "error KRSDKErrorDomain 200 Data parse error", "end"}));
  ASSERT_TRUE(delegate.lastError && delegate.lastError->userInfo());
  // For a parse failure the "error" entry is a text with the reason, whereas for a refused code it
  // is the whole reply as a dictionary.
  EXPECT_NE(os::stringOf(delegate.lastError->userInfo()->object("error")).find("nested deeper than 512 levels"),
            std::string::npos);
  // clear alone keeps the capacity, so shrink_to_fit is asked to give the 30 MiB back. Otherwise
  // the copy from the first road would still count towards the peak of the second.
  delegate.raw.clear();
  delegate.raw.shrink_to_fit();
  os::Ref<os::Object> sync;
  std::thread worker([&] { sync = KYRequest::syncRequestWithURL(server_->url("brackets"), "GET", nullptr); });
  worker.join();
  os::Ref<os::Data> bytes = os::cast<os::Data>(sync);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), body.size());

  // The clock covers both roads together, from before the asynchronous request to after the
  // synchronous one.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  // The peak since the reset, less the resident size at the start, must stay under 1024 << 20
  // bytes, which is 1 GiB.
  EXPECT_LT(statusBytes("VmHWM:") - before, 1024L << 20);
}

TEST(KYRequestAddressTest, SerialisationAndQueryValues) {
  os::Ref<os::Dictionary> params = os::Dictionary::make({{"a", os::String::make("x y")}, {"f", os::Data::make("z")}});
  // The address already has a query, so the parameter is joined with an ampersand. The Data value
  // under "f" is left out, as only text-like values belong in an address.
  EXPECT_EQ(KYRequest::serializeURL("https://h/p?k=1", params.get(), "GET"), "https://h/p?k=1&a=x%20y");
  // Even without parameters the separator is appended: a question mark when the address has none
  // yet, an ampersand when it has.
  EXPECT_EQ(KYRequest::serializeURL("https://h/p", nullptr, "GET"), "https://h/p?");
  EXPECT_EQ(KYRequest::serializeURL("https://h/p?k=1", nullptr, "GET"), "https://h/p?k=1&");

  struct Case {
    const char* url;
    const char* name;
    std::optional<std::string> value;
  };
  // The second row pins that "code" is not found once it first appears as the tail of "xcode",
  // even though code=2 follows. The third shows that the name may carry its own equals sign, that
  // the part after # is searched too, and that a%20b is decoded to "a b".
  const Case cases[] = {
      {"https://h/m/charge/ret?code=0", "code", "0"},
      {"https://h/m/charge/ret?xcode=1&code=2", "code", std::nullopt},
      {"https://h/page#code=a%20b&x=1", "code=", "a b"},
      {"https://h/page?x=1", "code", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KYRequest::getParamValueFromUrl(c.url, c.name), c.value) << c.url;
}

}  // namespace
