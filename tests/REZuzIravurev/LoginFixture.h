#pragma once
// The login family against the loopback account server: a server that knows a token-only user and
// a full account with a password, the account server's address set, a visible first window, the
// SDK's login notifications collected, and a callback target the manager can call by selector.
// At the end no log line may hold the password, the tokens, the recovery codes or new passwords.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/runtime/Runtime.h"
#include "os/ui/Application.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/Window.h"
#include "tests/REZuzIravurev/AccountServerFixture.h"
#include "tests/support/ScopedSetting.h"

namespace vorta::test {

// A callback target: records the arguments of each call.
class Target : public os::Object {
 public:
  void done(os::Ref<os::Dictionary> result) { calls.push_back({result, nullptr}); }
  void handleAuth(os::Ref<os::Dictionary> result, os::Ref<os::Dictionary> account) {
    calls.push_back({result, account});
  }
  struct Call {
    os::Ref<os::Dictionary> first, second;
  };
  std::vector<Call> calls;
};

class LoginServerTest : public AccountServerTest {
 protected:
  void SetUp() override {
    AccountServerTest::SetUp();
    server_.reset();
    server_ = std::make_unique<AccountServer>(nlohmann::json{
        {"app_id", kTestAppId},
        {"key", kTestAppKey},
        {"remind", true},
        {"users",
         {{{"user_id", kTestUserId}, {"token", kTestToken}},
          {{"user_id", 31415}, {"token", "tok-full-31415"}, {"account", "player@vorta.example"},
           {"password", kPassword}, {"nick", "晨星"}, {"source", 0}}}}});
    accountServer_ = std::make_unique<ScopedSetting>("platform.accountServer", server_->url());
    deviceId_ = std::make_unique<ScopedSetting>("device.sharedDeviceId", "5E1D0C2B-7A4F-4E2B-9C11-0D3E5F6A7B8C");
    window_ = os::ui::Window::make();
    window_->makeKeyAndVisible();
    for (const char* name : {kKyCPLoginNotification, kKyCPCheckNotification, kKyCPResetPasswordNotification,
                             kKyCPRegisterNotification})
      subscriptions_.add(os::NotificationCenter::defaultCenter().observe(
          name, nullptr, [this](const os::Notification& n) { posted_.push_back(n); }));
  }

  void TearDown() override {
    std::string logs = logs_.text();
    for (const std::string& secret : {std::string(kPassword), std::string("tok-full-31415")})
      EXPECT_EQ(logs.find(secret), std::string::npos) << "a log line holds a secret value";
    for (const auto& request : requests())
      for (const auto& param : request["params"])
        if (param["key"] == "recovery_code" || param["key"] == "new_password") {
          EXPECT_EQ(logs.find(param["value"].get<std::string>()), std::string::npos);
        }
    AccountServerTest::TearDown();
  }

  nlohmann::json waitForRequests(std::size_t count) {
    nlohmann::json log;
    runUntil([&] {
      log = server_->log();
      return log.size() >= count;
    });
    return log;
  }

  bool overlayShown() const {
    for (os::ui::ProgressOverlay* overlay : os::ui::ProgressOverlay::overlaysOf(window_.get()))
      if (overlay->isShowing()) return true;
    return false;
  }

  static os::Registration registerTarget() {
    return os::runtime::ClassBuilder<Target>("LoginServerTestTarget")
        .method("done:", &Target::done)
        .method("handleAuth:userInfo:", &Target::handleAuth)
        .registerClass();
  }

  static constexpr const char* kPassword = "s3cret-Pass!";
  std::unique_ptr<ScopedSetting> accountServer_, deviceId_;
  os::Ref<os::ui::Window> window_;
  os::Subscriptions subscriptions_;
  std::vector<os::Notification> posted_;
  os::Registration targetClass_ = registerTarget();
  os::Ref<Target> target_ = os::make<Target>();
};

}  // namespace vorta::test
