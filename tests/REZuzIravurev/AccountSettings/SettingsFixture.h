#pragma once
// The account-setting tests: the user-centre fixture (the account and forum fakes on loopback, the
// key window, the log checked for secrets) with a delegate that writes each answer of a setting
// request as one line "yes|no <result> <error> <type>" (the result: its text, "reply" for a
// dictionary, "none"), and the fake's requests by path with their parameters by name.
#include <string>
#include <vector>

#include "REZuzIravurev/UserCenter/KYMYSettingDataManager.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ProgressOverlay.h"
#include "tests/REZuzIravurev/UserCenter/UserCentreFixture.h"

namespace settingstest {

class AnswerLog : public os::Object, public KYMYSettingDataManagerDelegate {
 public:
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override {
    const std::string shown = os::as<os::String>(result) ? os::textOf(result)
                              : os::as<os::Dictionary>(result) ? "reply"
                                                               : "none";
    lines.push_back(std::string(success ? "yes " : "no ") + shown + " " + error.value_or("-") + " " +
                    std::to_string(type));
  }
  std::vector<std::string> lines;
};

class SettingsTest : public uctest::UserCentreTest {
 protected:
  // Logged in with the full account; a settings stand-in page shown in a container, holding a
  // manager with the account dictionary {"user_name": "晨星"}.
  // False: no stand-in page (the test opens the user centre itself).
  virtual bool standIn() const { return true; }
  void SetUp() override {
    uctest::UserCentreTest::SetUp();
    if (!standIn()) return;
    logIn();
    ReZuzIravurev::setNickname(std::string("晨星"));
    info = os::Dictionary::make();
    info->setText("user_name", "晨星");
    parent = KYMYSettingDataManager::make();
    parent->setAccountInfoDict(info);
    root = os::ui::ViewController::make();
    container = showContainer(root);
  }
  // Pushes `page` above the settings stand-in and shows it.
  template <class Page>
  Page* open(os::Ref<Page> page) {
    root->navigationController()->pushViewController(page, false);
    os::ui::Driver::advance(1);
    return page.get();
  }
  static void type(os::ui::TextField* field, const std::string& text) {
    field->setText("");
    ASSERT_TRUE(os::ui::Driver::tap(field));
    os::ui::Driver::typeText(text);
  }
  os::ui::ViewController* top() { return root->navigationController()->topViewController(); }
  // The page on top once it is `Page`.
  template <class Page>
  Page* topAs() {
    settleUntil([&] {
      os::ui::Driver::advance(0.05);
      return dynamic_cast<Page*>(top()) != nullptr;
    });
    os::ui::Driver::advance(1);
    return dynamic_cast<Page*>(top());
  }

  // No log line holds a password the fake received.
  void TearDown() override {
    settle();
    const std::string logs = logs_.text();
    for (const auto& request : account_->log())
      for (const auto& p : request["params"]) {
        const std::string key = p["key"];
        if (key.find("password") != std::string::npos && p["value"].get<std::string>().size() >= 4) {
          EXPECT_EQ(logs.find(p["value"].get<std::string>()), std::string::npos) << "a log line holds a password";
        }
      }
    uctest::UserCentreTest::TearDown();
  }
  // The parameters of a recorded request by name (first value wins).
  static nlohmann::json paramsOf(const nlohmann::json& request) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& p : request["params"])
      if (!out.contains(p["key"].get<std::string>())) out[p["key"].get<std::string>()] = p["value"];
    return out;
  }
  static std::vector<std::string> keysOf(const nlohmann::json& params) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : params.items()) keys.push_back(k);
    return keys;
  }
  // The code the fake last sent to an address.
  std::string codeFor(const std::string& address) {
    nlohmann::json outbox = account_->outbox();
    return outbox.contains(address) ? outbox[address]["code"].get<std::string>() : "";
  }
  // The texts of the toasts shown now (the message overlays; one with an icon carries its text
  // as details).
  static std::vector<std::string> toasts() {
    os::ui::Driver::advance(0);
    std::vector<std::string> texts;
    for (os::ui::ProgressOverlay* overlay : os::ui::Driver::shownOverlays())
      if (!overlay->labelText().empty())
        texts.push_back(overlay->labelText());
      else if (!overlay->detailsText().empty())
        texts.push_back(overlay->detailsText());
    return texts;
  }
  // Lets every toast and animation run out.
  static void letToastsGo() { os::ui::Driver::advance(5); }
  // Runs until the log holds `count` answers.
  bool answered(const AnswerLog& log, std::size_t count) {
    return settleUntil([&] { return log.lines.size() >= count; });
  }

  os::Ref<os::Dictionary> info;
  os::Ref<KYMYSettingDataManager> parent;
  os::Ref<os::ui::ViewController> root;
  os::Ref<KYSDKRootViewController> container;
};

}  // namespace settingstest
