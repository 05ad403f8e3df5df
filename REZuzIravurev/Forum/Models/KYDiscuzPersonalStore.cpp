/*
 * Reads a profile reply into the store, the credits first and then the user's details. A private
 * filter decides whether a received text counts; what takes its place is either "0" or the value
 * the store already holds. One store can therefore be updated repeatedly, and a name, avatar,
 * group or date from an earlier reply survives a later one that lacks it.
 */
#include "REZuzIravurev/Forum/Models/KYDiscuzPersonalStore.h"

namespace {

os::Ref<os::Dictionary> creditEntry(const std::string& title, const std::string& count) {
  return os::Dictionary::make({{"keyName", os::String::make(title)}, {"keyCredit", os::String::make(count)}});
}

// The value's text when it is legal, else `fallback`.
std::optional<std::string> legalTextOr(const os::Ref<os::Object>& value, std::optional<std::string> fallback) {
  return KYDiscuzPersonalStore::stringIsLegal(value.get()) ? std::optional<std::string>(os::textOf(value)) : fallback;
}

}  // namespace

bool KYDiscuzPersonalStore::stringIsLegal(const os::Object* value) {
  if (!value || os::as<const os::Null>(value)) return false;
  std::string text = os::textOf(value);
  return !(text.empty() || text == "null" || text == "(null)" || text == "<null>");
}

bool KYDiscuzPersonalStore::updateWithDictionary(const os::Dictionary* reply) {
  if (!reply) return false;
  // Started afresh so that a second update doesn't append to the first one's credits.
  arrayGolds = os::Array::make();
  auto* variables = os::as<os::Dictionary>(reply->object("Variables"));
  auto* credits = variables ? os::as<os::Dictionary>(variables->object("extcredits")) : nullptr;
  if (credits) {
    for (const auto& [id, item] : *credits) {
      auto* credit = os::as<os::Dictionary>(item);
      std::string title = credit ? os::textOf(credit->object("title")) : std::string();
      // The fallback is a text, so value() has one to return: a count of "null" is stored as "0".
      std::string count = legalTextOr(credit ? credit->object("count") : nullptr, "0").value();
      arrayGolds->add(creditEntry(title, count));
      if (title == "沃券") stringCoupon = count;
      if (title == "沃爪") stringWoZhua = count;
      if (title == "银币") stringCoin = count;
    }
  }
  auto* info = variables ? os::as<os::Dictionary>(variables->object("userinfo")) : nullptr;
  auto field = [info](const char* key) { return info ? info->object(key) : nullptr; };
  // Each of these fields is its own fallback, so an illegal value leaves the old text, or none if
  // there was none.
  stringUserAvatar = legalTextOr(field("avatarurl"), stringUserAvatar);
  stringLastPuDate = legalTextOr(field("lastpost"), stringLastPuDate);
  stringLastViDate = legalTextOr(field("lastvisit"), stringLastViDate);
  stringReqDate = legalTextOr(field("regdate"), stringReqDate);
  stringUserName = legalTextOr(field("username"), stringUserName);
  stringUserGroup = legalTextOr(field("grouptitle"), stringUserGroup);
  stringCredits = legalTextOr(field("credits"), "0");
  // Added after the loop to stay last; the "0" fallback above guarantees a text to dereference.
  arrayGolds->add(creditEntry("积分", *stringCredits));
  stringOnlineTime = legalTextOr(field("oltime"), "0");
  return true;
}
