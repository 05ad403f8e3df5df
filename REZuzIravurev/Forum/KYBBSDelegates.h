#pragma once
// The delegates of the forum's data managers and datasources. A manager holds its delegate
// weakly (an os::Object behind it is seen when it goes) and calls only the callbacks the
// delegate implements: each callback is an interface of its own, which a delegate takes on or
// not.
#include <optional>
#include <string>

#include "os/values/Value.h"

class KYBBSBaseDataManager;
class KYBBSBaseDatasource;
class KYDiscuzBasicDataManager;
class KYBBSPostSetting;

// What a manager's delegate is; by itself it answers nothing.
class KYBBSDelegate {
 public:
  virtual ~KYBBSDelegate() = default;
};

class KYBBSBaseDataManagerDelegate : public virtual KYBBSDelegate {
 public:
  // The result of a request: the reply (none on failure) or the error text.
  virtual void loadingSuccess(KYBBSBaseDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                              const std::optional<std::string>& error) = 0;
};

class KYDiscuzBasicDataManagerDelegate : public virtual KYBBSDelegate {
 public:
  virtual void loadingSuccess(KYDiscuzBasicDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                              const std::optional<std::string>& error) = 0;
};

class KYBBSBaseDatasourceDelegate : public virtual KYBBSDelegate {
 public:
  // The result of a request: the reply's variables as a setting (none on failure) or the error.
  virtual void loadingSuccess(KYBBSBaseDatasource& datasource, bool success, const os::Ref<KYBBSPostSetting>& result,
                              const std::optional<std::string>& error) = 0;
};

// Asked for when a datasource starts a request of its own (a favourite's delete).
class KYBBSLoadingViewDelegate : public virtual KYBBSDelegate {
 public:
  virtual void showLoadingView() = 0;
};
