#pragma once
// A screens object for tests: installed for its scope in place of the SDK's screens, it records
// every operation asked of it, in order, and shows nothing.
#include <string>
#include <vector>

#include "REZuzIravurev/KYScreens.h"

namespace vorta::test {

class ScreensRecorder : public KYScreens {
 public:
  struct Call {
    std::string operation;
    std::string argument;
    bool operator==(const Call&) const = default;
  };

  ScreensRecorder() : previous_(KYScreens::install(this)) {}
  ~ScreensRecorder() override { KYScreens::install(previous_); }
  ScreensRecorder(const ScreensRecorder&) = delete;
  ScreensRecorder& operator=(const ScreensRecorder&) = delete;

  void toast(const std::string& text) override { calls_.push_back({"toast", text}); }
  void showLoading(const std::string& text) override { calls_.push_back({"showLoading", text}); }
  void stopLoading() override { calls_.push_back({"stopLoading", ""}); }

  const std::vector<Call>& calls() const { return calls_; }
  // The texts of the toasts, in order.
  std::vector<std::string> toasts() const {
    std::vector<std::string> texts;
    for (const Call& call : calls_)
      if (call.operation == "toast") texts.push_back(call.argument);
    return texts;
  }
  void clear() { calls_.clear(); }

 private:
  KYScreens* previous_;
  std::vector<Call> calls_;
};

}  // namespace vorta::test
