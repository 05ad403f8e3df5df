/*
 * Builds the plugin classes the tests load by name and keeps the list of calls they receive. Most
 * methods are generated by one helper that writes the call as text and returns a fixed answer; the
 * few handwritten ones report results back through the protocol wrappers, as a real plugin would.
 * The wrappers find the protocol object from the native passed to them, so each report hands over
 * the plugin itself. Classes are registered once per process, while the call list lasts until a
 * caller clears it.
 */
#include "tests/plugin/support/TestPlugins.h"

#include <mutex>

#include "os/runtime/Runtime.h"
#include "plugin/protocols/ResultWrappers.h"

namespace plugin_test {

namespace {

using os::Ref;
using os::runtime::ClassBuilder;
using os::runtime::Result;

// One C++ type per class name: the runtime finds an object's class by its dynamic type.
template <int N>
class TestPlugin : public os::Object {
 public:
  // Kept per object, so a newly loaded plugin starts logged out. Only the user plugin's methods
  // use it.
  bool logined = false;
};

using UserPlugin = TestPlugin<0>;
using SharePlugin = TestPlugin<1>;
using PayUserPlugin = TestPlugin<2>;
using AdsPlugin = TestPlugin<3>;
using AnalyticsPlugin = TestPlugin<4>;
using SocialPlugin = TestPlugin<5>;
using PlainObject = TestPlugin<6>;

// args must hold at least count entries and is not read when count is 0. A null entry is written
// as nil, as in TestAnalyticsPlugin.logEvent:withParam:("ev", nil).
void record(const std::string& cls, const std::string& selector, std::size_t count, const Ref<os::Object>* args) {
  std::string line = cls + "." + selector + "(";
  for (std::size_t i = 0; i < count; ++i) {
    if (i) line += ", ";
    line += render(args[i].get());
  }
  calls().push_back(line + ")");
}

// A builder whose every listed selector records its arguments and answers `answer`.
template <class T>
ClassBuilder<T>& recording(ClassBuilder<T>& builder, const std::string& cls, const std::vector<std::string>& selectors,
                           Result answer = Result::none()) {
  for (const auto& selector : selectors) {
    // The lambda captures copies because it runs long after this loop and its strings are gone.
    builder.method(selector, std::function<Result(T&, const Ref<os::Object>*)>(
                                 [cls, selector, answer](T&, const Ref<os::Object>* args) {
                                   // The method receives a bare pointer without a length, so the
                                   // count has to come from the selector: showAds:position: gives
                                   // 2 and queryPoints gives 0.
                                   record(cls, selector, os::runtime::selectorArity(selector), args);
                                   return answer;
                                 }));
  }
  return builder;
}

// The call is recorded as well as answered, so asking for "half" also adds TestUserPlugin.half()
// to calls().
template <class T>
void answer(ClassBuilder<T>& builder, const std::string& cls, const std::string& selector, Result result) {
  recording(builder, cls, {selector}, result);
}

// Adds both reporters whatever interface the class adopts, so a plugin can also report a result of
// a kind its protocol object does not handle. These methods leave no line in calls().
template <class T>
void reporters(ClassBuilder<T>& builder) {
  builder.method("reportAsUser:", std::function<Result(T&, const Ref<os::Object>*)>([](T& self, const Ref<os::Object>* a) {
    tessera::plugin::UserWrapper::onActionResult(&self, os::intValue(a[0]), "reported");
    return Result::none();
  }));
  builder.method("reportAsShare:", std::function<Result(T&, const Ref<os::Object>*)>([](T& self, const Ref<os::Object>* a) {
    tessera::plugin::ShareWrapper::onShareResult(&self, os::intValue(a[0]), "shared");
    return Result::none();
  }));
}

// Built during static initialisation, so registerTestPlugins must not be called from another
// file's static initialiser, where this list might still be empty.
const std::vector<std::string> kCommon = {"setDebugMode:", "configDeveloperInfo:", "m", "m:"};

// Each block holds one builder, whose C++ type and class name must stay paired: two classes
// sharing a type could not be told apart by the runtime.
std::vector<os::Registration> registerAll() {
  std::vector<os::Registration> out;
  {
    ClassBuilder<UserPlugin> b("TestUserPlugin");
    b.conforms("InterfaceUser");
    recording(b, "TestUserPlugin", kCommon);
    answer(b, "TestUserPlugin", "answer", Result::integer(42));
    answer(b, "TestUserPlugin", "half", Result::real(0.5));
    answer(b, "TestUserPlugin", "yes", Result::boolean(true));
    answer(b, "TestUserPlugin", "word", Result::object(os::String::make("text")));
    answer(b, "TestUserPlugin", "getSessionID", Result::object(os::String::make("session-1")));
    answer(b, "TestUserPlugin", "getSDKVersion", Result::object(os::String::make("sdk-1")));
    answer(b, "TestUserPlugin", "getPluginVersion", Result::object(os::String::make("plugin-1")));
    b.method("login", std::function<Result(UserPlugin&, const Ref<os::Object>*)>([](UserPlugin& self, const Ref<os::Object>*) {
      // The call is recorded and the flag set before the report, so a listener that asks during
      // the callback already sees the user logged in.
      calls().push_back("TestUserPlugin.login()");
      self.logined = true;
      tessera::plugin::UserWrapper::onActionResult(&self, 0, "success");
      return Result::none();
    }));
    b.method("logout", std::function<Result(UserPlugin&, const Ref<os::Object>*)>([](UserPlugin& self, const Ref<os::Object>*) {
      calls().push_back("TestUserPlugin.logout()");
      self.logined = false;
      // As with login, the flag changes first, so a listener called from here finds isLogined
      // false.
      tessera::plugin::UserWrapper::onActionResult(&self, 2, "logout");
      return Result::none();
    }));
    // Reads the flag without recording, so checking the state does not disturb an expected call
    // list.
    b.method("isLogined", std::function<Result(UserPlugin&, const Ref<os::Object>*)>(
                              [](UserPlugin& self, const Ref<os::Object>*) { return Result::boolean(self.logined); }));
    reporters(b);
    out.push_back(b.registerClass());
  }
  {
    ClassBuilder<SharePlugin> b("TestSharePlugin");
    b.conforms("InterfaceShare");
    recording(b, "TestSharePlugin", kCommon);
    recording(b, "TestSharePlugin", {"share:"});
    reporters(b);
    out.push_back(b.registerClass());
  }
  {
    ClassBuilder<PayUserPlugin> b("TestPayUserPlugin");
    // The user interface is named first on purpose of the check: a protocol object for payment
    // then shows the factory's order at work, not this one.
    b.conforms("InterfaceUser").conforms("InterfaceIAP");
    recording(b, "TestPayUserPlugin", kCommon);
    recording(b, "TestPayUserPlugin", {"payForProduct:"});
    // Separate from payForProduct:, which only records. A payment therefore stays open until a
    // test calls this with the code it wants reported.
    b.method("finishPay:", std::function<Result(PayUserPlugin&, const Ref<os::Object>*)>(
                               [](PayUserPlugin& self, const Ref<os::Object>* a) {
                                 tessera::plugin::IAPWrapper::onPayResult(&self, os::intValue(a[0]), "paid");
                                 return Result::none();
                               }));
    reporters(b);
    out.push_back(b.registerClass());
  }
  {
    ClassBuilder<AdsPlugin> b("TestAdsPlugin");
    b.conforms("InterfaceAds");
    recording(b, "TestAdsPlugin", kCommon);
    recording(b, "TestAdsPlugin", {"showAds:position:", "hideAds:", "queryPoints", "spendPoints:"});
    b.method("reportPoints:", std::function<Result(AdsPlugin&, const Ref<os::Object>*)>(
                                  [](AdsPlugin& self, const Ref<os::Object>* a) {
                                    // The argument becomes the points, while the ads result after
                                    // it has a fixed code. Tests rely on this order: an argument
                                    // of 7 gives points 7, then "1 ads".
                                    tessera::plugin::AdsWrapper::onPlayerGetPoints(&self, os::intValue(a[0]));
                                    tessera::plugin::AdsWrapper::onAdsResult(&self, 1, "ads");
                                    return Result::none();
                                  }));
    out.push_back(b.registerClass());
  }
  {
    ClassBuilder<AnalyticsPlugin> b("TestAnalyticsPlugin");
    b.conforms("InterfaceAnalytics");
    recording(b, "TestAnalyticsPlugin", kCommon);
    recording(b, "TestAnalyticsPlugin",
              {"startSession:", "stopSession", "setSessionContinueMillis:", "setCaptureUncaughtException:",
               "logError:withMsg:", "logEvent:", "logEvent:withParam:", "logTimedEventBegin:", "logTimedEventEnd:"});
    out.push_back(b.registerClass());
  }
  {
    ClassBuilder<SocialPlugin> b("TestSocialPlugin");
    // This interface has no protocol object in the factory, so loading the class by name fails
    // although the class itself exists.
    b.conforms("InterfaceSocial");
    recording(b, "TestSocialPlugin", kCommon);
    out.push_back(b.registerClass());
  }
  {
    ClassBuilder<PlainObject> b("TestPlainObject");
    // With no conforms() call the class is known to the runtime but is not a plugin, which
    // separates this failure from that of an unknown name.
    recording(b, "TestPlainObject", {"m"});
    out.push_back(b.registerClass());
  }
  return out;
}

}  // namespace

void registerTestPlugins() {
  static std::once_flag once;
  // Later calls do nothing. The static vector holds the registrations for the rest of the process,
  // across every restart of the plugin manager.
  std::call_once(once, [] { static std::vector<os::Registration> classes = registerAll(); });
}

// Created on first use and returned by reference, so callers clear the one shared list. No lock
// guards it; calls and checks belong on one thread.
std::vector<std::string>& calls() {
  static std::vector<std::string> lines;
  return lines;
}

// Dictionaries are rendered recursively, so nested values follow the same format. Text is not
// escaped: a quote inside a string appears as it is.
std::string render(const os::Object* value) {
  if (value == nullptr) return "nil";
  if (auto* s = dynamic_cast<const os::String*>(value)) return "\"" + s->utf8() + "\"";
  if (auto* n = dynamic_cast<const os::Number*>(value)) {
    // Boolean is tested first, since booleans are held in the same Number type. False comes out as
    // "bool 0" and the integer 4 as "int 4".
    const char* kind = n->isBoolean() ? "bool " : n->isReal() ? "real " : "int ";
    return kind + n->description();
  }
  if (auto* d = dynamic_cast<const os::Dictionary*>(value)) {
    std::string out = "{";
    bool first = true;
    // Entries are written in the dictionary's own iteration order, so expected lines must list the
    // keys in that order.
    for (const auto& [key, member] : *d) {
      if (!first) out += ", ";
      first = false;
      out += key + ": " + render(member.get());
    }
    return out + "}";
  }
  return value->description();
}

}  // namespace plugin_test
