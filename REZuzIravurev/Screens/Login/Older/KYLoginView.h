#pragma once
// The older generation's account form: a grouped table in a container, filled by its delegate
// (which is also the table's data source and delegate). No current screen opens it.
#include "REZuzIravurev/UI/KYBaseView.h"
#include "os/ui/TableView.h"
#include "os/ui/WeakPointer.h"

class KYLoginViewDelegate : public os::ui::TableViewDataSource, public os::ui::TableViewDelegate {};

// The older forms' grouped table: clear, without a background view, rows 44 high, section
// headers and footers 10 high (titled or not).
os::Ref<os::ui::TableView> KYOlderGroupedTable(const os::ui::Rect& frame);

class KYLoginView : public KYBaseView {
 public:
  explicit KYLoginView(const os::ui::Rect& frame);
  ~KYLoginView() override;

  KYLoginViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYLoginViewDelegate* delegate);
  void setupHorizontalFrame() override;

  os::ui::View* containerView() const { return containerView_.get(); }
  os::ui::TableView* theTableView() const { return theTableView_.get(); }

 private:
  os::ui::WeakPointer<KYLoginViewDelegate> delegate_;
  os::Ref<os::ui::View> containerView_;
  os::Ref<os::ui::TableView> theTableView_;
};
