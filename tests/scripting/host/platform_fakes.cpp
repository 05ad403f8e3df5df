/*
 * Gives test scripts native functions that start three fake servers, read back what those servers
 * received, and play out a payment. All state hangs off the global g_fakes: platformFakes() fills
 * it on the first call, and the other functions only read or change what is there. A payment
 * travels in two steps: the client asks the installed screens for a page, which records the buy
 * info in `open`, and finishPayment() later takes that record and posts it as a notification.
 * Stopping uninstalls the screens and then drops the whole group.
 */
#include "tests/scripting/host/platform_fakes.h"

#include <memory>
#include <string>
#include <vector>

#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/KYScreens.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Settings.h"
#include "os/ui/ViewController.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "scripting/javascript/bindings/jsb_native.h"
#include "tests/support/fakes/AccountServer.h"
#include "tests/support/fakes/KitServer.h"
#include "tests/support/fakes/LogServer.h"

namespace {

constexpr const char kFakeAppKey[] = "Qm3xT8vLp2Zr7KwN4bHs9DcF6gJy1AeU";
constexpr const char kFakeKitKey[] = "9f86d081884c7d659a2feaa0c55ad015";
constexpr const char kFakeUserId[] = "27183";
constexpr const char kFakeToken[] = "tok-5f2a9c81e7";

// The kit's screens for the run: the payment pages asked for, the last one still open.
class RecordedScreens : public KYScreens {
 public:
  // Shows nothing and returns no controller; the request is only recorded. A second request before
  // finishPayment() replaces `open`, while `serials` keeps both.
  os::Ref<os::ui::ViewController> paymentPage(const os::Ref<KyBuyInfo>& buyInfo) override {
    // Absent text becomes JSON null here, so a script can tell it from an empty string; in
    // `serials` an absent serial is "".
    auto text = [](const std::optional<std::string>& t) { return t ? nlohmann::ordered_json(*t) : nlohmann::ordered_json(); };
    serials.push_back(buyInfo->cooOrderSerial().value_or(""));
    open = nlohmann::ordered_json{{"cooOrderSerial", text(buyInfo->cooOrderSerial())},
                                  {"productPrice", buyInfo->productPrice()},
                                  {"payDescription", text(buyInfo->payDescription())},
                                  {"serverId", text(buyInfo->serverId())},
                                  {"ext", text(buyInfo->ext())}};
    return nullptr;
  }
  std::vector<std::string> serials;
  // Null, its default value, means that no payment page is open.
  nlohmann::ordered_json open;
};

// Owns the servers and the screens together. KYScreens holds a bare pointer to `screens`, so that
// pointer must be uninstalled before this object goes.
struct Fakes {
  std::unique_ptr<vorta::test::AccountServer> account;
  std::unique_ptr<vorta::test::KitServer> kit;
  std::unique_ptr<vorta::test::LogServer> log;
  RecordedScreens screens;
};
std::unique_ptr<Fakes> g_fakes;

// Runs once per g_fakes lifetime. The servers come first because the settings need the URLs they
// report.
void startFakes() {
  g_fakes = std::make_unique<Fakes>();
  // The outer braces make an array and the inner ones its single object: [{"user_id": ...,
  // "token": ...}]. Both the account and kit fakes get this same list.
  nlohmann::json users = {{{"user_id", kFakeUserId}, {"token", kFakeToken}}};
  g_fakes->account = std::make_unique<vorta::test::AccountServer>(
      nlohmann::json{{"app_id", 1046}, {"key", kFakeAppKey}, {"users", users}});
  g_fakes->kit = std::make_unique<vorta::test::KitServer>(
      nlohmann::json{{"app_id", "4321"}, {"key", kFakeKitKey}, {"strict", true}, {"users", users}});
  g_fakes->log = std::make_unique<vorta::test::LogServer>();
  os::Settings& settings = os::Settings::instance();
  settings.set("platform.accountServer", g_fakes->account->url());
  settings.set("platform.logServer", g_fakes->log->url());
  settings.set("kit.server", g_fakes->kit->api());
  settings.set("platform.appId", "1046");
  settings.set("platform.appKey", kFakeAppKey);
  settings.set("kit.appId", "4321");
  settings.set("kit.appKey", kFakeKitKey);
  settings.set("device.sharedDeviceId", "5E1D0C2B-7A4F-4E2B-9C11-0D3E5F6A7B8C");
  KYScreens::install(&g_fakes->screens);

  // The account fake's user logged in on this device before: its token is kept.
  ReZuzIravurev& facade = ReZuzIravurev::defaultPlatform();
  // The facade's static user fields are filled before the two calls that store the account, since
  // saveUserInfo() is handed only the id.
  ReZuzIravurev::setUserId(std::string(kFakeUserId));
  ReZuzIravurev::setSessionId(std::string(kFakeToken));
  ReZuzIravurev::setNickname(std::string("晨星"));
  ReZuzIravurev::setUserName(std::string("player@vorta.example"));
  ReZuzIravurev::setCurrentLoginType(0);
  facade.updateAccountList();
  facade.saveUserInfo(kFakeUserId);
  // Only the id and session are cleared again, so the run begins with no current user although the
  // account was stored; nickname, user name and login type stay set.
  ReZuzIravurev::setUserId(std::nullopt);
  ReZuzIravurev::setSessionId(std::nullopt);
}

bool platformFakes(JSContext* cx, const JS::CallArgs& args) {
  // Later calls reuse the running fakes and return the same values, so scripts may call this
  // repeatedly.
  if (!g_fakes) startFakes();
  JS::RootedObject out(cx, JS_NewPlainObject(cx));
  if (!out) return false;
  // Rooted because setting a property can trigger garbage collection, which must find the new
  // string.
  JS::RootedValue value(cx);
  for (auto [key, text] : {std::pair{"account", g_fakes->account->url()}, std::pair{"kit", g_fakes->kit->api()},
                           std::pair{"log", g_fakes->log->url()}, std::pair{"userId", std::string(kFakeUserId)},
                           std::pair{"token", std::string(kFakeToken)}}) {
    value = std_string_to_jsval(cx, text);
    if (!JS_SetProperty(cx, out, key, value)) return false;
  }
  args.rval().setObject(*out);
  return true;
}

bool platformRequests(JSContext* cx, const JS::CallArgs& args) {
  std::string name;
  // The tests short-circuit from left to right, so args[0] is converted only when exactly one
  // argument was passed.
  if (!g_fakes || args.length() != 1 || !jsval_to_std_string(cx, args[0], &name) ||
      (name != "account" && name != "kit" && name != "log")) {
    JS_ReportErrorUTF8(cx, "%s", "__testHost.platformRequests(\"account\" | \"kit\" | \"log\") after platformFakes()");
    return false;
  }
  // The casts give all three branches one common type, which the conditional operator needs. The
  // name was checked above, so the last branch can only be "log".
  vorta::test::PythonFake& fake = name == "account" ? static_cast<vorta::test::PythonFake&>(*g_fakes->account)
                                  : name == "kit"   ? static_cast<vorta::test::PythonFake&>(*g_fakes->kit)
                                                    : static_cast<vorta::test::PythonFake&>(*g_fakes->log);
  args.rval().set(std_string_to_jsval(cx, fake.log().dump()));
  return true;
}

bool platformPayments(JSContext* cx, const JS::CallArgs& args) {
  // Before platformFakes() has run this yields "[]" instead of an error, unlike
  // platformRequests().
  nlohmann::json serials = g_fakes ? nlohmann::json(g_fakes->screens.serials) : nlohmann::json::array();
  args.rval().set(std_string_to_jsval(cx, serials.dump()));
  return true;
}

bool finishPayment(JSContext* cx, const JS::CallArgs& args) {
  std::string result, error;
  if (!g_fakes || g_fakes->screens.open.is_null() || args.length() != 2 || !jsval_to_std_string(cx, args[0], &result) ||
      !jsval_to_std_string(cx, args[1], &error)) {
    JS_ReportErrorUTF8(cx, "%s", "__testHost.finishPayment(result, error) with a payment page open");
    return false;
  }
  // Taking the record out before posting closes the page first: an observer that asks for a new
  // page during the post keeps its record, and a second finishPayment() without a new page is
  // refused.
  nlohmann::ordered_json buyInfo = std::exchange(g_fakes->screens.open, nullptr);
  os::NotificationCenter::defaultCenter().post(os::Notification{
      kKyCPBuyResultNotification, nullptr, {{"result", result}, {"error", error}, {"buyInfo", buyInfo}}, nullptr});
  args.rval().setUndefined();
  return true;
}

// The number after each native is the function's `length` as scripts see it. The engine does not
// enforce it, which is why the natives check args.length() themselves. JS_FS_END marks where
// JS_DefineFunctions stops.
const JSFunctionSpec kPlatformFakeFunctions[] = {
    JS_FN("platformFakes", jsb::native<platformFakes>, 0, 0),
    JS_FN("platformRequests", jsb::native<platformRequests>, 1, 0),
    JS_FN("platformPayments", jsb::native<platformPayments>, 0, 0),
    JS_FN("finishPayment", jsb::native<finishPayment>, 2, 0),
    JS_FS_END,
};

}  // namespace

// Only defines the functions; no server starts until a script calls platformFakes().
bool registerPlatformFakes(JSContext* cx, JS::HandleObject testHost) {
  return JS_DefineFunctions(cx, testHost, kPlatformFakeFunctions);
}

void stopPlatformFakes() {
  // A run whose scripts never started the fakes has nothing to undo.
  if (!g_fakes) return;
  // Must precede the reset, because the installed pointer leads into g_fakes.
  KYScreens::install(nullptr);
  g_fakes.reset();
}
