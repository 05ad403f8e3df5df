#pragma once
// The order loader: one signed request "m/api/myOrder" to the account server; the orders come
// under the reply's "restult", a refusal's text under "result". It can also be the data source of
// an order table of its own, one older order cell a row. Its delegate is held weakly; a request
// that ends without any answer (no network, HTTP 404, a reply that is no object) counts as the
// failure "网络连接错误". Main thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Core/KYRequest.h"
#include "os/ui/TableView.h"
#include "os/ui/WeakPointer.h"

class KYMyOrdersDataManagerDelegate {
 public:
  virtual ~KYMyOrdersDataManagerDelegate() = default;
  virtual void loadingEndSuccess(bool success, const std::optional<std::string>& message) = 0;
};

class KYMyOrdersDataManager : public os::Object, public KYRequestDelegate, public os::ui::TableViewDataSource {
 public:
  static os::Ref<KYMyOrdersDataManager> make() { return os::make<KYMyOrdersDataManager>(); }
  KYMyOrdersDataManager() = default;
  ~KYMyOrdersDataManager() override;

  KYMyOrdersDataManagerDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYMyOrdersDataManagerDelegate* delegate) { delegate_ = delegate; }
  // Sends the signed request (nothing goes out without a network).
  void startLoading();
  // The orders of the last successful reply; none before one.
  const os::Ref<os::Array>& arrayMain() const { return arrayMain_; }
  bool isTransverse() const { return isTransverse_; }
  void setIsTransverse(bool transverse) { isTransverse_ = transverse; }
  KYRequest* pwrequest() const { return pwrequest_.get(); }

  void requestDidFinishLoadingWithResult(KYRequest& request, const os::Ref<os::Dictionary>& result) override;
  void requestDidFailWithError(KYRequest& request, const os::Ref<os::Error>& error) override;
  void requestDidEnd(KYRequest& request) override;

  int numberOfRows(os::ui::TableView*, int) override;
  os::Ref<os::ui::TableViewCell> cellForRow(os::ui::TableView* table, os::ui::IndexPath path) override;

 private:
  void tell(bool success, const std::optional<std::string>& message);

  os::Ref<os::Array> arrayMain_;
  os::ui::WeakPointer<KYMyOrdersDataManagerDelegate> delegate_;
  bool isTransverse_ = false;
  bool answered_ = false;
  os::Ref<KYRequest> pwrequest_;
};
