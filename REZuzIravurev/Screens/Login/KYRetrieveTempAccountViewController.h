#pragma once
// The page that recovers a temporary account from its UID and recovery code: the input rules,
// the restore through the login manager, and afterwards the choice between entering the game
// and completing the account in the account centre. Main thread only.
#include <string>

#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/Screens/Login/KYRetrieveTempAccountView.h"
#include "os/ui/AlertView.h"

class KYRetrieveTempAccountViewController : public KYBaseViewController,
                                            public KYRetrieveTempAccountViewDelegate,
                                            public os::ui::AlertViewDelegate {
 public:
  KYRetrieveTempAccountViewController();

  KYRetrieveTempAccountView* retrieveTempAccountView() const { return view_; }

  void loadView() override;
  void viewDidLoad() override;
  void deviceOrientationDidChange() override;

  void submitWithUID(const std::string& uid, const std::string& retrieveCode) override;
  // The first failing rule's message shown; true when both texts are acceptable.
  bool checkUID(const std::string& uid, const std::string& recoveryCode);
  // The login manager's callback.
  void retrieveEnd(const os::Ref<os::Dictionary>& result);
  void alertViewClickedButtonAtIndex(os::ui::AlertView* alert, int index) override;
  void kyTopBarButtonDidTapped(int index) override;
  bool textFieldShouldReturn(os::ui::TextField* field) override;

  static void registerRuntimeClass();

 private:
  KYRetrieveTempAccountView* view_ = nullptr;  // the page's view owns it
};
