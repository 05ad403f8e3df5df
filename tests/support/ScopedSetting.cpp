/*
 * Saves only the Override layer's value of a key before replacing it, then puts that value back or
 * unsets the key if there was none.
 */
#include "tests/support/ScopedSetting.h"

#include <utility>

#include "os/foundation/Settings.h"

namespace vorta::test {

ScopedSetting::ScopedSetting(std::string key, nlohmann::json value)
    : key_(std::move(key)), previous_(os::Settings::instance().get(key_, os::Settings::Layer::Override)) {
  os::Settings::instance().set(key_, std::move(value));
}

ScopedSetting::~ScopedSetting() {
  if (previous_)
    os::Settings::instance().set(key_, std::move(*previous_));
  else
    os::Settings::instance().unset(key_);
}

}  // namespace vorta::test
