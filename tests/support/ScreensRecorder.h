#pragma once
// A screens object for tests: installed for its scope in place of the SDK's screens, it records
// every operation asked of it, in order, and shows nothing.
#include <string>
#include <vector>

#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "REZuzIravurev/KYScreens.h"
#include "os/ui/ViewController.h"
#include "os/values/ValueConversion.h"

namespace vorta::test {

class ScreensRecorder : public KYScreens {
 public:
  struct Call {
    std::string operation;
    std::string argument;
    bool operator==(const Call&) const = default;
  };

  ScreensRecorder() : previous_(KYScreens::install(this)) {}
  ~ScreensRecorder() override { KYScreens::install(previous_); }
  ScreensRecorder(const ScreensRecorder&) = delete;
  ScreensRecorder& operator=(const ScreensRecorder&) = delete;

  void toast(const std::string& text) override { calls_.push_back({"toast", text}); }
  void showLoading(const std::string& text) override { calls_.push_back({"showLoading", text}); }
  void stopLoading() override { calls_.push_back({"stopLoading", ""}); }
  // The argument: the entries' user ids joined by "," ("none" without entries).
  void showLoginPage(const os::Ref<os::Array>& entries) override {
    std::string ids = entries ? "" : "none";
    if (entries)
      for (const os::Ref<os::Object>& entry : *entries) {
        auto* dictionary = os::as<os::Dictionary>(entry);
        if (!ids.empty()) ids += ",";
        ids += dictionary ? os::textOf(dictionary->object("userId")) : "?";
      }
    calls_.push_back({"showLoginPage", ids});
    loginEntries_ = entries;
  }
  void showAccountLoginForm(const std::string& userName) override { calls_.push_back({"showAccountLoginForm", userName}); }
  void showOutsideLogin(int type) override { calls_.push_back({"showOutsideLogin", std::to_string(type)}); }
  // Hands out the controller a test set (none by default); the record asked for is kept.
  os::Ref<os::ui::ViewController> paymentPage(const os::Ref<KyBuyInfo>& buyInfo) override {
    calls_.push_back({"paymentPage", ""});
    paymentRecords_.push_back(buyInfo);
    return paymentPage_;
  }
  void KyShowUserPrompt(bool flag) override { calls_.push_back({"KyShowUserPrompt", flag ? "1" : "0"}); }
  void enterUserSetting() override { calls_.push_back({"enterUserSetting", ""}); }
  void enterDiscuzPage() override { calls_.push_back({"enterDiscuzPage", ""}); }

  void setPaymentPage(os::Ref<os::ui::ViewController> page) { paymentPage_ = std::move(page); }
  const os::Ref<os::Array>& loginEntries() const { return loginEntries_; }
  // The records the payment pages were asked for, in order.
  const std::vector<os::Ref<KyBuyInfo>>& paymentRecords() const { return paymentRecords_; }
  // The calls of one operation, their arguments in order.
  std::vector<std::string> argumentsOf(const std::string& operation) const {
    std::vector<std::string> out;
    for (const Call& call : calls_)
      if (call.operation == operation) out.push_back(call.argument);
    return out;
  }

  const std::vector<Call>& calls() const { return calls_; }
  // The texts of the toasts, in order.
  std::vector<std::string> toasts() const {
    std::vector<std::string> texts;
    for (const Call& call : calls_)
      if (call.operation == "toast") texts.push_back(call.argument);
    return texts;
  }
  void clear() {
    calls_.clear();
    paymentRecords_.clear();
  }

 private:
  KYScreens* previous_;
  os::Ref<os::Array> loginEntries_;
  os::Ref<os::ui::ViewController> paymentPage_;
  std::vector<os::Ref<KyBuyInfo>> paymentRecords_;
  std::vector<Call> calls_;
};

}  // namespace vorta::test
