#pragma once
// The older generation's verification-code form: a short grouped table, the confirm and re-send
// buttons, the "code sent to" caption with the address, and a separator line. No current screen
// opens it.
#include "REZuzIravurev/UI/KYBaseView.h"
#include "REZuzIravurev/UI/KYButton.h"
#include "REZuzIravurev/UI/KYLabel.h"
#include "os/ui/ImageView.h"
#include "os/ui/TableView.h"
#include "os/ui/WeakPointer.h"

class KYUIGenerator;

// The table's source and delegate; the two buttons' actions are optional.
class KYForgetPWViewDelegate : public os::ui::TableViewDataSource, public os::ui::TableViewDelegate {
 public:
  virtual bool respondsToCommit() const { return false; }
  virtual void commit(os::ui::Control*) {}
  virtual bool respondsToReSend() const { return false; }
  virtual void reSendBtn(os::ui::Control*) {}
};

class KYForgetPWView : public KYBaseView {
 public:
  explicit KYForgetPWView(const os::ui::Rect& frame);
  ~KYForgetPWView() override;

  KYForgetPWViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYForgetPWViewDelegate* delegate);
  void setupHorizontalFrame() override;

  os::ui::View* containerView() const { return containerView_.get(); }
  os::ui::TableView* theTableView() const { return theTableView_.get(); }
  KYButton* commitBtn() const { return commitBtn_.get(); }
  KYButton* reSendBtn() const { return reSendBtn_.get(); }
  KYLabel* prefixLbl() const { return prefixLbl_.get(); }
  KYLabel* contentLbl() const { return contentLbl_.get(); }
  os::ui::ImageView* seperatorLine() const { return seperatorLine_.get(); }

 private:
  KYUIGenerator* generator_;
  os::ui::WeakPointer<KYForgetPWViewDelegate> delegate_;
  os::Ref<os::ui::View> containerView_;
  os::Ref<os::ui::TableView> theTableView_;
  os::Ref<KYButton> commitBtn_, reSendBtn_;
  os::Ref<KYLabel> prefixLbl_, contentLbl_;
  os::Ref<os::ui::ImageView> seperatorLine_;
};
