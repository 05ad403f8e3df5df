/*
 * Converts a notification's payload to JSON and back; fromJson starts from a default object and
 * replaces just the fields whose JSON type fits.
 */
#include "KyUniversalPlatformKit/KYUCallBackObject.h"

nlohmann::ordered_json KYUCallBackObject::toJson() const {
  // Each pair begins with a string, so the nested braces make a JSON object and not an array.
  return nlohmann::ordered_json{{"code", code_}, {"message", message_}, {"object", object_}};
}

KYUCallBackObject KYUCallBackObject::fromJson(const nlohmann::ordered_json& json) {
  KYUCallBackObject callback;
  if (!json.is_object()) return callback;
  if (auto it = json.find("code"); it != json.end() && it->is_number_integer()) callback.code_ = it->get<std::int32_t>();
  if (auto it = json.find("message"); it != json.end() && it->is_string()) callback.message_ = it->get<std::string>();
  if (auto it = json.find("object"); it != json.end()) callback.object_ = *it;
  return callback;
}
