#pragma once
// A setting overridden for the scope: the override it replaced (or none) is back when the scope
// ends, also when an assertion left the test early.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace vorta::test {

class ScopedSetting {
 public:
  ScopedSetting(std::string key, nlohmann::json value);
  ~ScopedSetting();
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  std::string key_;
  std::optional<nlohmann::json> previous_;
};

}  // namespace vorta::test
