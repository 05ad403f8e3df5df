#include "os/values/ValueConversion.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "os/foundation/PropertyList.h"

namespace os {

using Json = nlohmann::ordered_json;

Ref<Object> fromJson(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null:
      return Null::null();
    case Json::value_t::boolean:
      return Number::boolean(json.get<bool>());
    case Json::value_t::number_integer:
      return Number::integer(json.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      auto u = json.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Number::real(static_cast<double>(u));
      return Number::integer(static_cast<std::int64_t>(u));
    }
    case Json::value_t::number_float:
      return Number::real(json.get<double>());
    case Json::value_t::string:
      return String::make(json.get<std::string>());
    case Json::value_t::array: {
      auto a = Array::make();
      for (const auto& item : json) a->add(fromJson(item));
      return a;
    }
    case Json::value_t::object: {
      auto d = Dictionary::make();
      for (auto it = json.begin(); it != json.end(); ++it) d->set(it.key(), fromJson(it.value()));
      return d;
    }
    default:
      return nullptr;
  }
}

std::optional<Json> toJson(const Object* value) {
  if (!value) return std::nullopt;
  if (dynamic_cast<const Null*>(value)) return Json(nullptr);
  if (auto* s = dynamic_cast<const String*>(value)) return Json(s->utf8());
  if (auto* n = dynamic_cast<const Number*>(value)) {
    switch (n->kind()) {
      case Number::Kind::Boolean:
        return Json(n->boolValue());
      case Number::Kind::Integer:
        return Json(n->integerValue());
      case Number::Kind::Real:
        if (!std::isfinite(n->doubleValue())) return std::nullopt;
        return Json(n->doubleValue());
    }
  }
  if (auto* a = dynamic_cast<const Array*>(value)) {
    Json out = Json::array();
    for (const auto& item : *a) {
      auto j = toJson(item.get());
      if (!j) return std::nullopt;
      out.push_back(std::move(*j));
    }
    return out;
  }
  if (auto* d = dynamic_cast<const Dictionary*>(value)) {
    Json out = Json::object();
    for (const auto& [key, item] : *d) {
      auto j = toJson(item.get());
      if (!j) return std::nullopt;
      out[key] = std::move(*j);
    }
    return out;
  }
  return std::nullopt;
}

Ref<Object> parseJson(std::string_view text) {
  if (text.empty()) return nullptr;
  Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return nullptr;
  return fromJson(json);
}

std::optional<std::string> serializeJson(const Object* value) {
  auto json = toJson(value);
  if (!json) return std::nullopt;
  // Invalid UTF-8 in a string is replaced rather than thrown.
  return json->dump(-1, ' ', false, Json::error_handler_t::replace);
}

Ref<Object> fromPlist(const PlistValue& plist) {
  using T = PlistValue::Type;
  switch (plist.type()) {
    case T::String:
      return String::make(plist.stringValue());
    case T::Integer:
      return Number::integer(plist.integerValue());
    case T::Real:
      return Number::real(plist.realValue());
    case T::Boolean:
      return Number::boolean(plist.booleanValue());
    case T::Date:
      return nullptr;
    case T::Data:
      return Data::make(plist.dataValue());
    case T::Array: {
      auto a = Array::make();
      for (const auto& item : plist.arrayValue())
        if (auto v = fromPlist(item)) a->add(std::move(v));
      return a;
    }
    case T::Dictionary: {
      auto d = Dictionary::make();
      for (const auto& [key, item] : plist.dictionaryValue()) d->set(key, fromPlist(item));
      return d;
    }
  }
  return nullptr;
}

std::optional<PlistValue> toPlist(const Object* value) {
  if (!value) return std::nullopt;
  if (auto* s = dynamic_cast<const String*>(value)) return PlistValue::string(s->utf8());
  if (auto* n = dynamic_cast<const Number*>(value)) {
    switch (n->kind()) {
      case Number::Kind::Boolean:
        return PlistValue::boolean(n->boolValue());
      case Number::Kind::Integer:
        return PlistValue::integer(n->integerValue());
      case Number::Kind::Real:
        return PlistValue::real(n->doubleValue());
    }
  }
  if (auto* d = dynamic_cast<const Data*>(value)) return PlistValue::data(d->bytes());
  if (auto* a = dynamic_cast<const Array*>(value)) {
    PlistValue out = PlistValue::array();
    for (const auto& item : *a) {
      auto p = toPlist(item.get());
      if (!p) return std::nullopt;
      out.append(std::move(*p));
    }
    return out;
  }
  if (auto* d = dynamic_cast<const Dictionary*>(value)) {
    PlistValue out = PlistValue::dictionary();
    for (const auto& [key, item] : *d) {
      auto p = toPlist(item.get());
      if (!p) return std::nullopt;
      out.dictionaryValue().emplace_back(key, std::move(*p));
    }
    return out;
  }
  return std::nullopt;
}

Ref<Object> parsePlist(const void* bytes, std::size_t size) {
  auto plist = PropertyList::parse(bytes, size);
  if (!plist) return nullptr;
  return fromPlist(*plist);
}

std::optional<std::string> plistXml(const Object* value) {
  auto plist = toPlist(value);
  if (!plist) return std::nullopt;
  std::string xml = PropertyList::toXml(*plist);
  if (xml.empty()) return std::nullopt;
  return xml;
}

}  // namespace os
