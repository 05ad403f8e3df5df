#pragma once
// The older upgrade of a temporary account inside the older settings window. The start page takes
// a phone number (an SMS code is asked for at once, then the code page checks it) or an e-mail
// address (straight on), or opens an outside account's sign-in page; the nick-name page completes
// the account on the server and opens the older my-account page, whose loaded account completes
// the session; an outside account's landing completes it at once. Every message shows in the
// page's content view for 3 s. The code and nick-name pages' back button pops the page. Main
// thread only.
#include <memory>
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "REZuzIravurev/UI/KYCountdownLabel.h"
#include "REZuzIravurev/UserCenter/KYPerfectBasicViewController.h"
#include "REZuzIravurev/UserCenter/Older/KYPerfectView.h"
#include "os/net/CookieJar.h"
#include "os/ui/TableView.h"
#include "os/ui/WebView.h"

// What the three pages on KYPerfectView share: the view made with the page's frame in the box
// (302 x 438, or 460 x 276 in any other box) and the box's landscape flag.
class KYPerfectOlderPage : public KYPerfectBasicViewController, public KYPerfectViewDelegate {
 public:
  void loadView() override;
  // The base set-up, the page's own views, then the landscape places when the box is wide.
  void viewDidLoad() override;
  virtual void addAllViews() {}
  virtual void addNewViews() {}
  // The landscape places.
  virtual void setFrame() {}

  KYPerfectView* olderView() const { return static_cast<KYPerfectView*>(perfectView()); }
  bool answersSendInfo() const override { return true; }
  bool textFieldShouldReturn(os::ui::TextField*) override {
    sendInfo(nullptr);
    return true;
  }

 protected:
  // A message of the content view: 0 error, 1 success, 2 reminder; 3 s.
  void message(const std::string& text, int type);
  // The field gives the keyboard up, telling the game the keyboard goes.
  static void dismissKeyboard(os::ui::TextField* field);
};

class KYPerfectInfoViewController : public KYPerfectOlderPage {
 public:
  void addAllViews() override;
  void addNewViews() override;
  void setFrame() override;
  void sendInfo(os::ui::Control*) override;
  // The outside-account buttons (tags 1 QQ, 2 Weibo, 3 the maker's account).
  void jumpToThridPerfect(os::ui::Control* button);
  // "切换其他账号": the account manager, then the window closes.
  void quitTouchDown(os::ui::Control*);
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;
  // The page's own checks, which its flow does not call.
  static bool validateEmail(const std::string& text);
  static bool checkTel(const std::string& text);

  const std::optional<std::string>& lastAccount() const { return lastAccount_; }
  os::ui::Button* buttonBack() const { return buttonBack_.get(); }
  os::ui::Button* buttonQQ() const { return buttonQQ_.get(); }
  os::ui::Button* buttonSina() const { return buttonSina_.get(); }
  os::ui::Button* buttonPerfect() const { return buttonPerfect_.get(); }
  os::ui::Label* labelThrid() const { return labelThrid_.get(); }

 private:
  os::Ref<os::ui::Button> buttonBack_, buttonQQ_, buttonSina_, buttonPerfect_;
  std::optional<std::string> lastAccount_;
  os::Ref<os::ui::Label> labelThrid_;
};

class KYPerfectMobileViewController : public KYPerfectOlderPage, public KYCountdownLabelDelegate {
 public:
  explicit KYPerfectMobileViewController(std::string number) : mobileNumber_(std::move(number)) {}
  static os::Ref<KYPerfectMobileViewController> initWithNumber(const std::string& number) {
    return os::make<KYPerfectMobileViewController>(number);
  }

  void addAllViews() override;
  void addNewViews() override;
  void setFrame() override;
  void rensend(os::ui::Control*);
  void sendInfo(os::ui::Control*) override;
  // "更换手机": back to the start page.
  void quitTouchDown(os::ui::Control*);
  void endCountdown() override;
  bool answersLeftTouchDown() const override { return true; }
  void leftTouchDown(os::ui::Control*) override { quitTouchDown(nullptr); }
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;

  const std::string& mobileNumber() const { return mobileNumber_; }
  os::ui::Button* buttonResend() const { return buttonResend_.get(); }
  os::ui::Button* buttonChange() const { return buttonChange_.get(); }
  KYCountdownLabel* countdownMain() const { return countdownMain_.get(); }

 private:
  os::Ref<os::ui::Button> buttonResend_, buttonChange_;
  std::string mobileNumber_;
  os::Ref<KYCountdownLabel> countdownMain_;
};

class KYPerfectAccountViewController : public KYPerfectOlderPage,
                                       public os::ui::TableViewDataSource,
                                       public os::ui::TableViewDelegate {
 public:
  KYPerfectAccountViewController(std::string info, bool email) : mainInfo_(std::move(info)), theEmail_(email) {}
  static os::Ref<KYPerfectAccountViewController> initWithInfo(const std::string& info, bool email) {
    return os::make<KYPerfectAccountViewController>(info, email);
  }

  void addAllViews() override;
  void addNewViews() override;
  void setFrame() override;
  void sendInfo(os::ui::Control*) override;
  bool answersButtonForKeyboard() const override { return true; }
  void buttonForKeyboard(os::ui::Control*) override;
  void viewWillDisappear(bool animated) override;
  bool answersLeftTouchDown() const override { return true; }
  void leftTouchDown(os::ui::Control*) override;
  void loadingSuccess(bool success, const os::Ref<os::Object>& result, const std::optional<std::string>& error,
                      int type) override;

  int numberOfRows(os::ui::TableView*, int) override { return 2; }
  double heightForRow(os::ui::TableView*, os::ui::IndexPath) override { return 44; }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;

  const std::string& mainInfo() const { return mainInfo_; }
  bool theEmail() const { return theEmail_; }
  os::ui::TextField* textFieldPassword() const { return textFieldPassword_.get(); }
  os::ui::TableView* tableViewMain() const { return tableViewMain_.get(); }
  os::ui::Label* theLabel() const { return theLabel_.get(); }

 private:
  std::string mainInfo_;
  bool theEmail_;
  os::Ref<os::ui::TextField> textFieldPassword_;
  os::Ref<os::ui::TableView> tableViewMain_;
  os::Ref<os::ui::Label> theLabel_;
};

class KYPerfectThirdViewController : public KYDiscuzBasicViewController, public os::ui::WebViewDelegate {
 public:
  // 1 QQ, 2 Weibo, any other the maker's account.
  explicit KYPerfectThirdViewController(int type);
  static os::Ref<KYPerfectThirdViewController> initWithType(int type) { return os::make<KYPerfectThirdViewController>(type); }
  ~KYPerfectThirdViewController() override;

  void viewDidLoad() override;
  void addWebview();
  bool webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request,
                              os::ui::WebNavigationType type) override;
  void webViewDidFinishLoad(os::ui::WebView* web) override;
  void webViewDidFailLoad(os::ui::WebView* web, const os::Ref<os::Error>& error) override;
  static os::ui::ScrollView* scrollViewOfWebView(os::ui::WebView* web) { return web ? web->scrollView() : nullptr; }
  // The session becomes a full account of `typeMain` with the nick name.
  void updateInfo(const std::string& nickname);
  void viewWillDisappear(bool animated) override;

  os::ui::WebView* webViewMain() const { return webViewMain_.get(); }
  const std::string& stringName() const { return stringName_; }
  int typeMain() const { return typeMain_; }
  bool lock() const { return lock_; }
  os::net::CookieJar* cookieJar() const { return jar_.get(); }

 private:
  os::Ref<os::ui::WebView> webViewMain_;
  std::string stringName_;
  int typeMain_;
  bool lock_ = false;
  std::unique_ptr<os::net::CookieJar> jar_;
};
