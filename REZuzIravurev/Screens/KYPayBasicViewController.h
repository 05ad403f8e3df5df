#pragma once
// The payment page: presented over the game with a purchase, it loads the account server's signed
// charge page into its web-page view, watches the navigation for the server's result address, and
// reports the outcome with kKyCPBuyResultNotification, whose object is {"result": "1" or "0",
// "error": the code text (or "-18004" when the page closed without a result), "buyInfo": the
// purchase's fields}. Each page reports at least one result: closed without one, its release
// posts "-18004". Failed cashier pages are reloaded up to three times. A logout (the facade's
// KYSessionWillEndNotice) or KYCloseSettingViewNotice closes the page through the cancel road, its
// cancel posted at once, while the session it was opened in still holds. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "REZuzIravurev/Core/KyBuyInfo.h"
#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/KYThirdPartyLoginView.h"
#include "os/foundation/NotificationCenter.h"
#include "os/values/Value.h"

class KYPayBasicViewController : public KYBaseViewController, public KYThirdPartyLoginViewDelegate {
 public:
  static constexpr int kMaxReloads = 3;
  static constexpr double kCloseDelay = 0.5;

  explicit KYPayBasicViewController(const os::Ref<KyBuyInfo>& buyInfo);
  ~KYPayBasicViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void willRotateToInterfaceOrientation(int orientation, double duration) override;

  // The charge parameters, signed: amount, appId, appOrder, channelId, ext (when set), payType,
  // platform, serverId (when set), t, token, userId, desc (when set, not signed), sign.
  os::Ref<os::Dictionary> getUploadInfo() const;
  // The charge page with the parameters in its query; nothing without network.
  void loadPayPage();
  // Whether `url` is the account server's result address (scheme, host, port and path of the
  // base + "m/charge/ret", with a code).
  static bool isResultAddress(const std::string& url);
  // "您成功支付了" + the price in yuan with two decimals + "元。".
  static std::string successText(std::uint32_t priceInFen);

  bool webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request,
                              os::ui::WebNavigationType type) override;
  void webViewDidFailLoad(os::ui::WebView* web, const os::Ref<os::Error>& error) override;
  void thirdPartyLoginDidCancel(KYThirdPartyLoginView*) override;
  void thirdPartyLoginDidRefresh(KYThirdPartyLoginView*) override {}
  // The close a logout or the SDK's close notice asks for.
  void closeFromOutside();

  // How a page shown inside another screen rather than presented closes (the older settings
  // window removes itself); a presented page is dismissed.
  void setEmbeddedClose(std::function<void()> close) { embeddedClose_ = std::move(close); }

  KyBuyInfo* buyInfoMain() const { return buyInfo_.get(); }
  KYThirdPartyLoginView* payView() const { return payView_; }
  int retryCount() const { return retryCount_; }
  const std::optional<std::string>& errorCode() const { return errorCode_; }

 private:
  void postResult(bool success, const std::string& error);

  os::Ref<KyBuyInfo> buyInfo_;
  KYThirdPartyLoginView* payView_ = nullptr;  // the page's view
  int retryCount_ = 0;
  std::optional<std::string> errorCode_;
  bool sendNoice_ = false;
  bool closeQueued_ = false;
  bool closed_ = false;
  std::function<void()> embeddedClose_;
  os::Subscriptions notices_;
};
