/*
 * Tests a runtime that finds classes by name and calls their methods by selector string.
 * ClassBuilder registers sample classes, classNamed and create turn a name into an object, and
 * perform sends it a selector and hands back a typed Result. The sample methods append to a list
 * of strings, so a test can check which method ran, with what converted arguments and in what
 * order. A second fixture adds a hand-driven clock and the main run loop for delayed calls, timers
 * and calls posted from another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "os/runtime/Perform.h"
#include "os/runtime/Runtime.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace os;
using namespace os::runtime;

// The methods differ in parameter and return types so that each registration exercises another
// conversion between objects and plain C++ values.
class Plugin : public Object {
 public:
  std::vector<std::string> calls;
  void login() { calls.push_back("login"); }
  void loginWith(Ref<Object> arg) { calls.push_back("login:" + textOf(arg)); }
  // Records "none" when error arrives null, which is how a first argument of the wrong kind shows
  // up in the log.
  void handle(Ref<Dictionary> error, Ref<Object> object) {
    calls.push_back("handle:" + std::string(error ? "dict" : "none") + "," + textOf(object));
  }
  bool isLogined() const { return true; }
  int accountManage() { return 1; }
  std::string sessionId() const { return "token-1"; }
  Ref<Object> version() const { return String::make("2.0.1"); }
  void spend(int points) { calls.push_back("spend:" + std::to_string(points)); }
  void debug(bool on) { calls.push_back(on ? "debug:on" : "debug:off"); }
  void text(std::string s) { calls.push_back("text:" + s); }
};

class PaymentPlugin final : public Plugin {
 public:
  void pay(Ref<Dictionary> info) { calls.push_back("pay:" + (info ? stringOf(info->object("Param1")) : "none")); }
};

// Without a default constructor the class can be registered, but create() has no way to build one
// and returns null.
class NotDefaultConstructible final : public Object {
 public:
  explicit NotDefaultConstructible(int) {}
};

class RuntimeTest : public ::testing::Test {
 protected:
  // Each selector carries as many colons as its method has parameters: "login" takes none,
  // "handleAuth:userInfo:" takes two. TestPlugin is registered before the class that names it as
  // superclass.
  void SetUp() override {
    plugin_ = ClassBuilder<Plugin>("TestPlugin")
                  .conforms("InterfaceUser")
                  .method("login", &Plugin::login)
                  .method("login:", &Plugin::loginWith)
                  .method("handleAuth:userInfo:", &Plugin::handle)
                  .method("isLogined", &Plugin::isLogined)
                  .method("NdEnterAccountManage", &Plugin::accountManage)
                  .method("getSessionID", &Plugin::sessionId)
                  .method("getPluginVersion", &Plugin::version)
                  .method("spendPoints:", &Plugin::spend)
                  .method("setDebugMode:", &Plugin::debug)
                  .method("setPushAlias:", &Plugin::text)
                  .registerClass();
    payment_ = ClassBuilder<PaymentPlugin>("TestPaymentPlugin")
                   .superclass("TestPlugin")
                   .conforms("InterfaceIAP")
                   .method("payForProduct:", &PaymentPlugin::pay)
                   .registerClass();
    abstract_ = ClassBuilder<NotDefaultConstructible>("TestAbstract").registerClass();
  }

  // Handles to the registrations; resetting one withdraws its class. Members are destroyed in
  // reverse order, so payment_ goes before the plugin_ it inherits from.
  Registration plugin_, payment_, abstract_;
};

TEST_F(RuntimeTest, ClassCreatedByNameConformsToWhatItDeclaresAndInherits) {
  auto cls = classNamed("TestPaymentPlugin");
  ASSERT_TRUE(cls);
  Ref<Object> object = cls->create();
  ASSERT_TRUE(as<PaymentPlugin>(object));
  EXPECT_EQ(classOf(object.get()), cls);
  EXPECT_TRUE(conformsTo(object.get(), "InterfaceIAP"));
  EXPECT_TRUE(conformsTo(object.get(), "InterfaceUser"));  // from the superclass
  EXPECT_FALSE(conformsTo(object.get(), "InterfaceShare"));
  EXPECT_TRUE(respondsTo(object.get(), "login"));  // inherited method
  EXPECT_FALSE(conformsTo(classNamed("TestPlugin")->create().get(), "InterfaceIAP"));

  EXPECT_FALSE(classNamed("NoSuchClass"));
  EXPECT_FALSE(classNamed(""));
  // The lookup itself succeeds here, since the result is dereferenced; it is create() that yields
  // null.
  EXPECT_FALSE(classNamed("TestAbstract")->create());
  EXPECT_FALSE(conformsTo(nullptr, "InterfaceUser"));
  // A value object belongs to no registered class and answers nothing.
  EXPECT_FALSE(perform(String::make("x").get(), "login").responded());
}

TEST_F(RuntimeTest, SelectorsWithZeroOneAndTwoArgumentsDispatchApart) {
  auto object = classNamed("TestPlugin")->create();
  // p is a plain pointer that stays valid only because object holds the reference for the whole
  // test.
  auto* p = as<Plugin>(object);
  // A void method that ran gives Kind::None, which differs from the NotResponding of an unknown
  // selector.
  EXPECT_EQ(perform(p, "login").kind(), Result::Kind::None);
  EXPECT_EQ(perform(p, "login:", String::make("abc")).kind(), Result::Kind::None);
  // A null argument still counts as an argument: the one-parameter method runs and logs "login:"
  // with empty text.
  perform(p, "login:", nullptr);
  perform(p, "handleAuth:userInfo:", Dictionary::make(), String::make("obj"));
  // A string is no Dictionary, so the first parameter arrives null, yet the call still goes
  // through and logs "handle:none,obj".
  perform(p, "handleAuth:userInfo:", String::make("not a dictionary"), String::make("obj"));
  EXPECT_EQ(p->calls, (std::vector<std::string>{"login", "login:abc", "login:", "handle:dict,obj", "handle:none,obj"}));

  Result missing = perform(p, "logout");
  EXPECT_FALSE(missing.responded());
  EXPECT_EQ(missing.kind(), Result::Kind::NotResponding);
  // Reading a missing answer is allowed and gives null, 0 or an empty string, depending on the
  // form asked for.
  EXPECT_FALSE(missing.object());
  EXPECT_EQ(missing.intValue(), 0);
  EXPECT_EQ(missing.stringValue(), "");
  EXPECT_FALSE(respondsTo(p, "Login"));
  EXPECT_FALSE(perform(nullptr, "login").responded());
}

TEST_F(RuntimeTest, TypedResultsAndArgumentsConvertLikeTheKitExpects) {
  auto object = classNamed("TestPlugin")->create();
  auto* p = as<Plugin>(object);

  Result logined = perform(p, "isLogined");
  EXPECT_EQ(logined.kind(), Result::Kind::Boolean);
  EXPECT_TRUE(logined.boolValue());
  // A plain integer answer read by the object form gives no object, never a crash.
  Result manage = perform(p, "NdEnterAccountManage");
  EXPECT_EQ(manage.kind(), Result::Kind::Integer);
  EXPECT_FALSE(manage.object());
  EXPECT_EQ(manage.intValue(), 1);
  EXPECT_EQ(perform(p, "getSessionID").stringValue(), "token-1");
  // This method returns an object and getSessionID a std::string, but stringValue reads both.
  EXPECT_EQ(perform(p, "getPluginVersion").stringValue(), "2.0.1");

  perform(p, "spendPoints:", String::make("12"));
  // The fraction is cut off, not rounded: 3.9 reaches spend as 3. The string "12" above is parsed
  // to 12.
  perform(p, "spendPoints:", Number::real(3.9));
  perform(p, "setDebugMode:", Number::boolean(true));
  // Null converts to false, hence "debug:off".
  perform(p, "setDebugMode:", nullptr);
  perform(p, "setPushAlias:", String::make("alias"));
  perform(p, "setPushAlias:", Number::integer(5));  // not a string: the text parameter is empty
  EXPECT_EQ(p->calls, (std::vector<std::string>{"spend:12", "spend:3", "debug:on", "debug:off", "text:alias", "text:"}));

  auto payment = classNamed("TestPaymentPlugin")->create();
  perform(payment.get(), "payForProduct:", Dictionary::make({{"Param1", String::make("5")}}));
  EXPECT_EQ(as<Plugin>(payment)->calls, (std::vector<std::string>{"pay:5"}));
}

TEST_F(RuntimeTest, AnUnregisteredClassIsGoneByNameAndItsObjectsAnswerNothing) {
  auto object = classNamed("TestPaymentPlugin")->create();
  // The object outlives its class. Even the inherited login goes unanswered afterwards, although
  // TestPlugin is still registered.
  payment_.reset();
  EXPECT_FALSE(classNamed("TestPaymentPlugin"));
  EXPECT_FALSE(respondsTo(object.get(), "payForProduct:"));
  EXPECT_FALSE(perform(object.get(), "login").responded());
  // The name is free again.
  auto again = ClassBuilder<PaymentPlugin>("TestPaymentPlugin").registerClass();
  EXPECT_TRUE(classNamed("TestPaymentPlugin"));
}

TEST_F(RuntimeTest, MethodWhoseParametersDisagreeWithItsSelectorIsRefused) {
  // "login" has no colon but loginWith takes one parameter, so registration aborts. The death test
  // runs the statement in a child process and matches the message on its error output.
  EXPECT_DEATH(ClassBuilder<Plugin>("TestBroken").method("login", &Plugin::loginWith), "takes 1 arguments");
}

class RuntimePerformTest : public RuntimeTest {
 protected:
  // Declared before loop_, so manual time is in place before the loop is fetched.
  vorta::test::ScopedManualClock clock_;
  RunLoop& loop_ = RunLoop::main();
};

TEST_F(RuntimePerformTest, DelayedCallsRunOnTheClockAndKeepTheirTargetUntilThen) {
  Weak<Object> weak;
  {
    // The inner scope drops the test's own reference, leaving the pending call as the only thing
    // keeping the object alive.
    auto object = classNamed("TestPlugin")->create();
    weak = Weak<Object>(object);
    performAfterDelay(object, "login:", String::make("later"), 0.3);
  }
  ASSERT_TRUE(weak.lock());
  loop_.advance(0.29);
  EXPECT_TRUE(as<Plugin>(weak.lock())->calls.empty());
  {
    // Holds the object across the pass: the loop lets go of its target after the call, and calls
    // could not be read otherwise. Time now stands at 0.31, past the 0.3 delay.
    auto object = weak.lock();
    loop_.advance(0.02);
    EXPECT_EQ(as<Plugin>(object)->calls, (std::vector<std::string>{"login:later"}));
  }
  EXPECT_FALSE(weak.lock());

  auto object = classNamed("TestPlugin")->create();
  TimerId id = performAfterDelay(object, "login", nullptr, 1.0);
  loop_.cancel(id);
  // Goes well past the 1.0 delay, so an empty list proves the cancellation and not just an early
  // look.
  loop_.advance(2.0);
  EXPECT_TRUE(as<Plugin>(object)->calls.empty());
}

TEST_F(RuntimePerformTest, SelectorTimerGetsItselfAndHoldsItsTargetUntilInvalidated) {
  // The object holds its timer and the timer holds the object, a cycle that tick breaks by
  // invalidating the timer and clearing the field.
  class Countdown final : public Object {
   public:
    int left = 3;
    int ticks = 0;
    Ref<Timer> timer;
    void tick(Ref<Timer> t) {
      ++ticks;
      EXPECT_EQ(stringOf(t->userInfo()), "info");
      // Starting from 3, left becomes 2, 1, 0 and then -1, so the fourth tick is the one that
      // stops.
      if (--left < 0) {
        t->invalidate();
        timer = nullptr;
      }
    }
  };
  auto reg = ClassBuilder<Countdown>("TestCountdown").method("timeDown:", &Countdown::tick).registerClass();
  Weak<Countdown> weak;
  {
    auto c = make<Countdown>();
    weak = Weak<Countdown>(c);
    c->timer = scheduleTimer(1.0, c, "timeDown:", String::make("info"), true);
  }
  // With an interval of 1.0, ticks fall at 1, 2 and 3. The count is then 0, not yet below it, so
  // the timer still runs.
  loop_.advance(3.5);
  ASSERT_TRUE(weak.lock());
  EXPECT_EQ(weak.lock()->ticks, 3);
  loop_.advance(1.0);  // the fourth tick ends the count and invalidates
  EXPECT_FALSE(weak.lock());

  vorta::test::ScopedLogCapture logs;
  auto plain = make<Countdown>();
  // A one-shot timer with no delay and a selector the class lacks: it fires on the next pass, logs
  // the miss and ends up invalid.
  auto timer = scheduleTimer(0, plain, "noSuchSelector", nullptr, false);
  loop_.runUntilIdle();
  EXPECT_FALSE(timer->isValid());
  EXPECT_TRUE(logs.contains("does not answer noSuchSelector"));
}

TEST_F(RuntimePerformTest, PerformOnMainFromAWorkerWaitsUntilTheLoopRanIt) {
  auto object = classNamed("TestPlugin")->create();
  // Written by the worker and read by the main thread, hence atomic.
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    performOnMain(object, "login:", String::make("worker"), true);
    returned = true;
  });
  // The worker stays blocked until the main thread runs its pass.
  EXPECT_TRUE(loop_.runUntil([&] { return !as<Plugin>(object)->calls.empty(); }, 10.0));
  // The loop stops once the call has run, which may be before the worker has set returned; joining
  // first makes the next check reliable.
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(as<Plugin>(object)->calls, (std::vector<std::string>{"login:worker"}));

  // Without waiting, even on the main thread the call is queued for a later pass.
  performOnMain(object, "login", nullptr, false);
  // Still only the worker's entry; the second one appears after the loop runs.
  EXPECT_EQ(as<Plugin>(object)->calls.size(), 1u);
  loop_.runUntilIdle();
  EXPECT_EQ(as<Plugin>(object)->calls.size(), 2u);
}

}  // namespace
