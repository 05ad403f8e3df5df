#pragma once
// The outside-account bindings of the signed-in account: whether it is bound to a QQ and to a
// Sina Weibo account, asked of the account server on a detached thread, and the removal of a
// binding after a confirmation; an unbound platform's row opens its OAuth binding page. Main
// thread only, except the manager's request.
#include <optional>
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYProTopBar.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/AlertView.h"
#include "os/ui/TableView.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

inline constexpr const char KYUserBindingThirdPartySuccessNotice[] = "KYUserBindingThirdPartySuccessNotice";

// One platform's entry: bound or not, and the outside account's name.
class KYBindingThirdData : public os::Object {
 public:
  bool isBanding = false;
  std::string stringBindingName;
};

class KYBindingThirdDataManagerDelegate {
 public:
  virtual ~KYBindingThirdDataManagerDelegate() = default;
  virtual void loadingSuccess(bool success, const os::Ref<os::Dictionary>& result, const std::optional<std::string>& error) = 0;
};

// Type 0 queries the bindings ("queryBindRelation"), type 1 removes one ("unBindRelation"); both
// unsigned POSTs with appId, userId and token. The reply is handled on the main thread under the
// type in force then; a reply after the delegate is gone is dropped.
class KYBindingThirdDataManager : public os::Object {
 public:
  static constexpr int kQuery = 0;
  static constexpr int kRemove = 1;

  explicit KYBindingThirdDataManager(std::string url) : stringLoadingURL_(std::move(url)) {}

  void setStringLoadingURL(std::string url) { stringLoadingURL_ = std::move(url); }
  const std::string& stringLoadingURL() const { return stringLoadingURL_; }
  void setType(int type) { type_ = type; }
  int type() const { return type_; }
  void setDelegate(KYBindingThirdDataManagerDelegate* delegate) { delegate_ = delegate; }
  // The three entries by binding type: 0 QQ, 1 a filler, 2 Weibo.
  const os::Ref<os::Array>& arrayMain() const { return arrayMain_; }

  // Main thread: the fields (none: an empty set) completed and sent from a detached thread.
  void startLoadWithDictionary(const os::Dictionary* dictionary);
  void resetLoaingInfo(os::Dictionary& info) const;
  void endLoding(const os::Ref<os::Object>& reply);

 private:
  std::string stringLoadingURL_;
  int type_ = kQuery;
  os::ui::WeakPointer<KYBindingThirdDataManagerDelegate> delegate_;
  os::Ref<os::Array> arrayMain_ = os::Array::make();
};

class KYBindingThirdPartyCell : public os::ui::TableViewCell {
 public:
  explicit KYBindingThirdPartyCell(std::string reuseIdentifier);
  void layoutSubviews() override;
  os::ui::Label* detailLabel() const { return detailLabel_.get(); }

 private:
  os::Ref<os::ui::Label> detailLabel_;
  os::Ref<os::ui::View> separator_, selectedInset_;
};

class KYBindingThirdPartyViewDelegate : public KYProTopBarDelegate, public os::ui::TableViewDelegate {};

class KYBindingThirdPartyView : public KYBaseView, public os::ui::TableViewDataSource {
 public:
  static os::Ref<KYBindingThirdPartyView> kyBindingThirdPartyView();
  KYBindingThirdPartyView();

  void setDelegate(KYBindingThirdPartyViewDelegate* delegate);
  void setThirdParyInfos(const os::Ref<os::Array>& infos);
  os::ui::TableView* tableView() const { return tableView_.get(); }
  KYProTopBar* topBar() const { return topBar_.get(); }

  int numberOfRows(os::ui::TableView*, int) override { return 2; }
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;

 protected:
  os::ui::WeakPointer<KYBindingThirdPartyViewDelegate> delegate_;
  os::Ref<KYProTopBar> topBar_;
  os::Ref<os::ui::TableView> tableView_;
  os::Ref<os::Array> thirdParyInfos_;
};

class KYBindingThirdPartyViewIphone : public KYBindingThirdPartyView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYBindingThirdPartyViewIpad : public KYBindingThirdPartyView {
 public:
  void layoutWithInterfaceOrientation(int orientation) override;
};

class KYBindingThirdViewController : public KYBaseViewController,
                                     public KYBindingThirdPartyViewDelegate,
                                     public KYBindingThirdDataManagerDelegate,
                                     public os::ui::AlertViewDelegate {
 public:
  KYBindingThirdViewController();

  void loadView() override;
  void viewDidLoad() override;
  void viewDidUnload() override { bindingThirdPartyView_ = nullptr; }
  void deviceOrientationDidChange() override;
  void kyTopBarButtonDidTapped(int index) override;
  double heightForRow(os::ui::TableView*, os::ui::IndexPath) override { return 50; }
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  void alertViewClickedButtonAtIndex(os::ui::AlertView* alert, int index) override;

  void loadBindingData();
  void userBindingChanged() { loadBindingData(); }
  void loadingSuccess(bool success, const os::Ref<os::Dictionary>& result, const std::optional<std::string>& error) override;

  KYBindingThirdDataManager* dataManagerMain() const { return dataManagerMain_.get(); }
  KYBindingThirdPartyView* bindingThirdPartyView() const { return bindingThirdPartyView_.get(); }
  int typeMain() const { return typeMain_; }

 protected:
  ~KYBindingThirdViewController() override;

 private:
  os::Ref<KYBindingThirdDataManager> dataManagerMain_;
  int typeMain_ = 0;
  os::Ref<KYBindingThirdPartyView> bindingThirdPartyView_;
  os::Subscription bindingChanged_;
};
