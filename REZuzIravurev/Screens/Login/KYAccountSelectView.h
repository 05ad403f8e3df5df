#pragma once
// The drop-down of the remembered accounts: a field that shows the selected account (its type's
// icon and nick name) and opens a popover list of every account remembered on this device, where
// the player picks another or deletes one after a confirmation. Deleting removes only the list's
// entry and tells the delegate; the owner removes the device's record. Main thread only.
#include "REZuzIravurev/UI/KYSelectInputView.h"
#include "os/ui/AlertView.h"
#include "os/ui/TableView.h"
#include "os/ui/WeakPointer.h"
#include "os/values/Value.h"

class KYAccountSelectView;

class KYAccountSelectViewDelegate {
 public:
  virtual ~KYAccountSelectViewDelegate() = default;
  virtual void accountSelectViewDidSelectAccount(KYAccountSelectView* view, const os::Ref<os::Dictionary>& account,
                                                 int index) = 0;
  virtual void accountSelectViewDidDeleteAccount(KYAccountSelectView* view, const os::Ref<os::Dictionary>& account,
                                                 int index) = 0;
};

class KYAccountSelectView : public KYSelectInputView,
                            public os::ui::TableViewDataSource,
                            public os::ui::TableViewDelegate,
                            public os::ui::AlertViewDelegate {
 public:
  static constexpr double kRowHeight = 44;
  static constexpr double kMaxListHeight = 132;
  static constexpr int kAlertTagBase = 444;
  static constexpr const char* kCellIdentifier = "KYAccountListCell";

  KYAccountSelectView(const os::ui::Rect& frame, const os::Ref<os::Array>& accountList);

  // The type's icon: the platform's own and temporary accounts, QQ, Weibo, the maker's account;
  // none for any other type.
  static os::Ref<os::ui::Image> iconForUserType(std::int64_t userType);

  const os::Ref<os::Array>& accountList() const { return accountList_; }
  // Another list: kept, and its first entry selected and shown when it has one.
  void setAccountList(const os::Ref<os::Array>& list);
  os::ui::TableView* accountListTableView() const { return accountListTableView_; }
  os::Dictionary* selectedAccount() const { return selectedAccount_.get(); }
  // The drop-down's own delegate; the field's text-field delegate slot stays the field's, so a
  // tap keeps opening the list and never starts editing.
  KYAccountSelectViewDelegate* accountDelegate() const { return delegate_.get(); }
  void setAccountDelegate(KYAccountSelectViewDelegate* delegate) { delegate_ = delegate; }

  void setTextFieldInfoWithAccount(const os::Dictionary* account);
  os::ui::Rect leftViewRectForBounds(const os::ui::Rect& bounds) const override;
  void showPopover() override;

  // The row's delete button: the confirmation alert, tagged 444 + the row.
  void deleteAccount(os::ui::Control* sender);
  void alertViewClickedButtonAtIndex(os::ui::AlertView* alert, int index) override;
  void doDeleteAccountAtIndex(int index);

  int numberOfRows(os::ui::TableView*, int section) override;
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  double heightForRow(os::ui::TableView*, os::ui::IndexPath) override { return kRowHeight; }
  double heightForFooterInSection(os::ui::TableView*, int) override { return 1; }
  os::Ref<os::ui::View> viewForFooterInSection(os::ui::TableView* table, int) override;
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;

 private:
  os::ui::Rect listFrame(std::size_t entries) const;
  void closePopover();

  os::Ref<os::Array> accountList_;
  os::ui::TableView* accountListTableView_ = nullptr;  // held by the base as the popover's content
  os::Ref<os::Dictionary> selectedAccount_;  // an entry of the list, or none
  os::ui::WeakPointer<KYAccountSelectViewDelegate> delegate_;
};
