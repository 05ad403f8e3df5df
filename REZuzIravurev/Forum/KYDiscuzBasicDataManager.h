#pragma once
// The base of the older forum's data managers (and of the account binding manager, which keeps
// only its start, its hand-off and its delegate). Requests go like the current forum's managers'
// (the cookie is asked for on the worker); the reply goes to check without the envelope's
// messages being read.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSRequestBase.h"

class KYDiscuzBasicDataManager : public KYBBSRequestBase {
 public:
  static os::Ref<KYDiscuzBasicDataManager> initWithUrl(std::string url) {
    return os::make<KYDiscuzBasicDataManager>(std::move(url));
  }
  explicit KYDiscuzBasicDataManager(std::string url) : KYBBSRequestBase(std::move(url)) {}

  // Main thread: starts a request and returns at once.
  virtual void startLoadWithDictionary(const os::Dictionary* dictionary) { startRequest(dictionary, false, std::nullopt); }
  void endLoding(const os::Ref<os::Object>& reply) override;

 protected:
  virtual bool check(const os::Dictionary&) { return true; }
};
