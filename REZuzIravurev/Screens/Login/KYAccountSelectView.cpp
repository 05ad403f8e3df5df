/*
 * One array feeds both the field and the table in the popover, and a row number is an index into
 * it. A pick goes through didSelectRow to the field and then to the delegate. A deletion goes
 * through deleteAccount, the alert and doDeleteAccountAtIndex, with the row carried along as a
 * tag. The table is built at the first opening, reused by later ones and given up when the last
 * entry is deleted.
 */
#include "REZuzIravurev/Screens/Login/KYAccountSelectView.h"

#include <algorithm>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/Utility/KYUIKitHelper.h"
#include "os/device/Profile.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"

using os::Ref;
using os::ui::Rect;

KYAccountSelectView::KYAccountSelectView(const Rect& frame, const Ref<os::Array>& accountList)
    : KYSelectInputView(frame) {
  Ref<os::ui::ImageView> icon = os::ui::ImageView::make(Rect(0, 0, 30, 44));
  // Centering keeps the picture at its own size instead of stretching it over the 30 x 44 slot.
  icon->setContentMode(os::ui::ContentMode::Center);
  setLeftView(icon);
  setLeftViewMode(os::ui::TextFieldViewMode::Always);
  // Through the setter, which selects and shows the first entry.
  setAccountList(accountList ? accountList->copy() : os::Array::make());
}

Ref<os::ui::Image> KYAccountSelectView::iconForUserType(std::int64_t userType) {
  switch (userType) {
    case 0:
    case -1: return KYResourceBundle::image("bbs_setting_tarvo_icon.png");
    case 1: return KYResourceBundle::image("bbs_setting_qq_icon.png");
    case 2: return KYResourceBundle::image("bbs_setting_sina_icon.png");
    case 3: return KYResourceBundle::image("bbs_setting_kyrano_icon.png");
    // The callers treat null differently: the field keeps the icon it has, a list cell clears its
    // own.
    default: return nullptr;
  }
}

void KYAccountSelectView::setAccountList(const Ref<os::Array>& list) {
  // Passing the array already held changes neither the selection nor the text.
  if (list == accountList_) return;
  // The array is kept as passed, not copied, and later deletions remove entries from this same
  // object. The constructor passes a copy for that reason to hold its own.
  accountList_ = list;
  if (accountList_ && accountList_->count() > 0) {
    selectedAccount_ = os::cast<os::Dictionary>(accountList_->at(0));
    setTextFieldInfoWithAccount(selectedAccount_.get());
  }
}

// Null empties the text but leaves the icon alone.
void KYAccountSelectView::setTextFieldInfoWithAccount(const os::Dictionary* account) {
  setText(account ? os::stringOf(account->object("nickName")) : std::string());
  auto* icon = dynamic_cast<os::ui::ImageView*>(leftView());
  if (!icon || !account) return;
  // The old picture is replaced only when the type has one, so the left slot does not go blank.
  if (Ref<os::ui::Image> image = iconForUserType(ReZuzIravurev::loginTypeOf(account->object("userType").get())))
    icon->setImage(image);
}

Rect KYAccountSelectView::leftViewRectForBounds(const Rect& bounds) const {
  // The base decides height, width and vertical place; only the left margin is fixed here.
  Rect r = KYSelectInputView::leftViewRectForBounds(bounds);
  r.origin.x = 5;
  return r;
}

Rect KYAccountSelectView::listFrame(std::size_t entries) const {
  // Two entries give 88 points and three give 132. Five would need 220, so the height stops at 132
  // and the rest is reached by scrolling.
  return Rect(0, 0, frame().size.width, std::min(kRowHeight * static_cast<double>(entries), kMaxListHeight));
}

void KYAccountSelectView::showPopover() {
  if (!popoverContentView()) {
    Ref<os::ui::TableView> table = os::ui::TableView::make(listFrame(accountList_->count()));
    table->setDataSource(this);
    table->setDelegate(this);
    table->setBackgroundColor(os::ui::Color::clear());
    // Separator insets exist from iOS 7 on, so the call is kept from older systems. Zero insets
    // let the lines start at the table's edge.
    if (os::device::current().systemVersionNumber() > 6.1) table->setSeparatorInset(os::ui::EdgeInsets{});
    setPopoverContentView(table);
    // A plain pointer beside the base's reference: whoever drops the content view must clear this
    // one too, as the deletion of the last entry does.
    accountListTableView_ = table.get();
  }
  // Comes last, because the base opens the popover with the content view set above.
  KYSelectInputView::showPopover();
}

void KYAccountSelectView::closePopover() {
  if (os::ui::PopoverView* popover = popoverView()) popover->dismiss(true);
}

int KYAccountSelectView::numberOfRows(os::ui::TableView*, int) {
  return accountList_ ? static_cast<int>(accountList_->count()) : 0;
}

Ref<os::ui::TableViewCell> KYAccountSelectView::cellForRow(os::ui::TableView* table, os::ui::IndexPath path) {
  Ref<os::ui::TableViewCell> cell = table->dequeueReusableCell(kCellIdentifier);
  // Only what is equal for all rows is set up here; what depends on the row is written below on
  // every use.
  if (!cell) {
    cell = os::ui::TableViewCell::make(os::ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(2);
    cell->setBackgroundColor(os::ui::Color::clear());
    cell->textLabel()->setFont(os::ui::Font::system(17));
    Ref<os::ui::Button> remove = os::ui::Button::make(os::ui::ButtonType::Custom, Rect(0, 0, 44, 44));
    remove->setImage(KYResourceBundle::image("login_delete_accessory.png"), os::ui::kControlStateNormal);
    // The handler captures no row, since a cell moves between rows. It passes the button on, and
    // deleteAccount reads the row from its tag.
    remove->addTarget(this, [this](os::ui::Control* sender, unsigned) { deleteAccount(sender); },
                      os::ui::kControlEventTouchUpInside);
    cell->setAccessoryView(remove);
  }
  auto* entry = os::as<os::Dictionary>(accountList_->at(static_cast<std::size_t>(path.row)));
  // Must be renewed on every use: a reused cell still carries the tag of its former row, and the
  // wrong account would be offered for deletion.
  cell->accessoryView()->setTag(path.row);
  cell->textLabel()->setText(entry ? os::stringOf(entry->object("nickName")) : std::string());
  // A type without an icon shows none, also in a reused cell.
  cell->imageView()->setImage(entry ? iconForUserType(ReZuzIravurev::loginTypeOf(entry->object("userType").get()))
                                    : nullptr);
  return cell;
}

Ref<os::ui::View> KYAccountSelectView::viewForFooterInSection(os::ui::TableView* table, int) {
  Ref<os::ui::View> footer = os::ui::View::make(Rect(0, 0, table->frame().size.width, 1));
  footer->setBackgroundColor(os::ui::Color::clear());
  return footer;
}

void KYAccountSelectView::didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) {
  table->deselectRow(path, true);
  Ref<os::Dictionary> entry = os::cast<os::Dictionary>(accountList_->at(static_cast<std::size_t>(path.row)));
  closePopover();
  // Picking the account already shown just closes the list; the delegate hears nothing.
  if (entry == selectedAccount_) return;
  // Selection and field change before the delegate is called, so a delegate that reads
  // selectedAccount() gets the new entry.
  selectedAccount_ = entry;
  setTextFieldInfoWithAccount(entry.get());
  if (KYAccountSelectViewDelegate* d = delegate_.get()) d->accountSelectViewDidSelectAccount(this, entry, path.row);
}

void KYAccountSelectView::deleteAccount(os::ui::Control* sender) {
  Ref<os::ui::AlertView> alert = os::ui::AlertView::make(
      "", "确定要删除此账号在本设备上的登录记录？（不会删除账号本身）", this, std::string("取消"), {"删除"});
  alert->setTag(sender->tag() + kAlertTagBase);
  alert->show();
}

void KYAccountSelectView::alertViewClickedButtonAtIndex(os::ui::AlertView* alert, int index) {
  // Index 1 is the delete button, after cancel at 0. Row 2 was stored as tag 446, and 446 - 444
  // gives 2 again.
  if (index == 1) doDeleteAccountAtIndex(alert->tag() - kAlertTagBase);
}

void KYAccountSelectView::doDeleteAccountAtIndex(int index) {
  // The row comes back from an alert that was answered later, so it is checked against the list as
  // it is now.
  if (index < 0 || static_cast<std::size_t>(index) >= accountList_->count()) return;
  // Taken before the removal: the entry is still needed for the comparison and the delegate after
  // the array has let go of it.
  Ref<os::Dictionary> entry = os::cast<os::Dictionary>(accountList_->at(static_cast<std::size_t>(index)));
  accountList_->removeAt(static_cast<std::size_t>(index));
  KYAccountSelectViewDelegate* d = delegate_.get();
  if (accountList_->count() > 0) {
    if (accountListTableView_) {
      Rect r = accountListTableView_->frame();
      // Going from three entries to two shrinks the table from 132 to 88 points; from five to four
      // it stays at 132.
      r.size.height = std::min(kRowHeight * static_cast<double>(accountList_->count()), kMaxListHeight);
      accountListTableView_->setFrame(r);
      // Rows after the deleted one have moved up by one, and reloading gives their buttons the
      // matching tags.
      accountListTableView_->reloadData();
    }
    // The deletion is reported first, with the index the entry had, and only then a replacement
    // selection.
    if (d) d->accountSelectViewDidDeleteAccount(this, entry, index);
    if (entry == selectedAccount_) {
      selectedAccount_ = os::cast<os::Dictionary>(accountList_->at(0));
      setTextFieldInfoWithAccount(selectedAccount_.get());
      // The delegate is fetched again because the call above may have cleared or changed it.
      if ((d = delegate_.get())) d->accountSelectViewDidSelectAccount(this, selectedAccount_, 0);
    }
    return;
  }
  // With no entry left the popover closes first, then lets go of the table, and the base and the
  // plain pointer follow. The next opening builds a new table.
  closePopover();
  if (os::ui::PopoverView* popover = popoverView()) popover->setContentView(nullptr);
  setPopoverContentView(nullptr);
  accountListTableView_ = nullptr;
  selectedAccount_ = nullptr;
  setText(std::string());
  if (d) d->accountSelectViewDidDeleteAccount(this, entry, index);
}
