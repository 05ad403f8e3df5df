#pragma once
// Process-wide flags of the SDK. `isTokenInvalid`: the account centre's forum sign-in found the
// session token refused, so the next login page tells the player why they must log in again.
// Main thread.

class KYSDKGlobal {
 public:
  // The one instance, made on the first call.
  static KYSDKGlobal& sharedInstance();

  bool isTokenInvalid() const { return isTokenInvalid_; }
  void setIsTokenInvalid(bool invalid) { isTokenInvalid_ = invalid; }

  // There is only the shared instance: no second one, and a copy is the instance itself.
  KYSDKGlobal(const KYSDKGlobal&) = delete;
  KYSDKGlobal& operator=(const KYSDKGlobal&) = delete;

 private:
  KYSDKGlobal() = default;
  bool isTokenInvalid_ = false;
};
