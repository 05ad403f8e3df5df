#pragma once
// Conversions of value objects to and from JSON (nlohmann ordered_json, insertion order kept)
// and property lists (os/foundation/PropertyList: XML written, XML and binary read).
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "os/values/Value.h"

namespace os {

class PlistValue;

// Arrays and objects nested deeper than this are refused by the JSON readers below as invalid
// text: a reply from outside can never make a reader or a release recurse without end.
inline constexpr std::size_t kMaxJsonDepth = 512;

// JSON null becomes the null value; numbers keep integer, real or boolean kind. A missing value
// for a document nested deeper than kMaxJsonDepth.
Ref<Object> fromJson(const nlohmann::ordered_json& json);
// Empty for what JSON cannot hold: data, errors, other objects, non-finite reals, a missing value.
std::optional<nlohmann::ordered_json> toJson(const Object* value);
// Parses JSON text; a missing value for empty or invalid text (also text nested deeper than
// kMaxJsonDepth).
Ref<Object> parseJson(std::string_view text);
// Compact JSON text; empty when the value is not JSON-able.
std::optional<std::string> serializeJson(const Object* value);

// Dates are left out (the kit's values have no date kind).
Ref<Object> fromPlist(const PlistValue& plist);
// Empty for what a property list cannot hold: the null value, errors, other objects.
std::optional<PlistValue> toPlist(const Object* value);
// Reads an XML or binary property list; a missing value when the bytes are not one.
Ref<Object> parsePlist(const void* bytes, std::size_t size);
// The XML form; empty when the value cannot be written.
std::optional<std::string> plistXml(const Object* value);

}  // namespace os
