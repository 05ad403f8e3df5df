/*
 * The constructor builds the controls with their upright frames, and setupHorizontalFrame moves
 * the same controls for landscape. The table's content and both button actions come from the
 * delegate, which setDelegate connects and disconnects as one unit. The address label's text and
 * the re-send button's title are not set here and are left to the view's user, through the
 * accessors.
 */
#include "REZuzIravurev/Screens/Login/Older/KYForgetPWView.h"

#include "REZuzIravurev/Screens/Login/Older/KYLoginView.h"
#include "REZuzIravurev/UI/KYUIGenerator.h"

using os::ui::Rect;

KYForgetPWView::KYForgetPWView(const Rect& frame) : KYBaseView(frame), generator_(KYUIGenerator::kyUIGenerator()) {
  containerView_ = os::ui::View::make(Rect(0, 46, 302, 389));
  addSubview(containerView_);
  theTableView_ = KYOlderGroupedTable(Rect(10, 70, 282, 60));
  theTableView_->setScrollEnabled(false);
  containerView_->addSubview(theTableView_);
  commitBtn_ = generator_->kyButtonWithFrame(Rect(20, 155, 262, 44));
  commitBtn_->setTitle(std::string("确定"), os::ui::kControlStateNormal);
  containerView_->addSubview(commitBtn_);
  reSendBtn_ = generator_->kyButtonWithFrame(Rect(158, 214, 124, 44));
  containerView_->addSubview(reSendBtn_);
  prefixLbl_ = generator_->kyLabelWithFrame(Rect(20, 13, 121, 21));
  prefixLbl_->setText("验证码已经发往");
  containerView_->addSubview(prefixLbl_);
  contentLbl_ = generator_->kyLabelWithFrame(Rect(20, 40, 262, 21));
  containerView_->addSubview(contentLbl_);
  seperatorLine_ = os::ui::ImageView::make(Rect(0, 185, 302, 3));
  addSubview(seperatorLine_);
  // subviews() gives direct children only, so this must run after the container and the separator
  // are added. The controls inside the container do not get this mask.
  for (const os::Ref<os::ui::View>& sub : subviews())
    sub->setAutoresizingMask(os::ui::kFlexibleLeftMargin | os::ui::kFlexibleWidth | os::ui::kFlexibleRightMargin |
                             os::ui::kFlexibleTopMargin | os::ui::kFlexibleHeight | os::ui::kFlexibleBottomMargin);
}

KYForgetPWView::~KYForgetPWView() {
  delegate_ = nullptr;
  theTableView_ = nullptr;
  commitBtn_ = reSendBtn_ = nullptr;
  prefixLbl_ = contentLbl_ = nullptr;
  seperatorLine_ = nullptr;
  containerView_ = nullptr;
}

// Setting the same delegate again returns early, so no action is added twice. With null the table
// loses its source and the buttons keep no action of the old delegate.
void KYForgetPWView::setDelegate(KYForgetPWViewDelegate* delegate) {
  if (delegate_.get() == delegate) return;
  // The old delegate's actions go with it.
  if (KYForgetPWViewDelegate* old = delegate_.get()) {
    // The target must be the same object addTarget was given, so both sides use the same cast; the
    // delegate interface itself is not an os::Object.
    commitBtn_->removeTarget(dynamic_cast<os::Object*>(old), os::ui::kControlEventTouchUpInside);
    reSendBtn_->removeTarget(dynamic_cast<os::Object*>(old), os::ui::kControlEventTouchUpInside);
  }
  delegate_ = delegate;
  theTableView_->setDelegate(delegate);
  theTableView_->setDataSource(delegate);
  if (!delegate) return;
  // The delegate is read when the button is tapped: one gone by then is not called.
  os::Weak<KYForgetPWView> weak(this);
  // The buttons belong to this view and store these closures, so a strong reference to the view
  // would form a cycle and keep it alive.
  auto current = [weak]() -> KYForgetPWViewDelegate* {
    os::Ref<KYForgetPWView> self = weak.lock();
    return self ? self->delegate_.get() : nullptr;
  };
  // Asked once, when the delegate is set: a delegate that changes its answer later must be set
  // anew.
  if (delegate->respondsToCommit())
    commitBtn_->addTarget(dynamic_cast<os::Object*>(delegate),
                          [current](os::ui::Control* c, unsigned) {
                            if (KYForgetPWViewDelegate* d = current()) d->commit(c);
                          },
                          os::ui::kControlEventTouchUpInside);
  if (delegate->respondsToReSend())
    reSendBtn_->addTarget(dynamic_cast<os::Object*>(delegate),
                          [current](os::ui::Control* c, unsigned) {
                            if (KYForgetPWViewDelegate* d = current()) d->reSendBtn(c);
                          },
                          os::ui::kControlEventTouchUpInside);
}

// The buttons move to a column right of the table, both ending at x = 442. The separator lies
// outside the container: its y of 170 is 106 inside it, between the confirm button's end at 94 and
// the re-send button's start at 150.
void KYForgetPWView::setupHorizontalFrame() {
  KYBaseView::setupHorizontalFrame();
  containerView_->setFrame(Rect(0, 64, 462, 229));
  theTableView_->setFrame(Rect(10, 40, 282, 60));
  commitBtn_->setFrame(Rect(314, 50, 128, 44));
  reSendBtn_->setFrame(Rect(318, 150, 124, 44));
  prefixLbl_->setFrame(Rect(20, 13, 121, 21));
  contentLbl_->setFrame(Rect(148, 11, 293, 21));
  seperatorLine_->setFrame(Rect(0, 170, 462, 3));
}
