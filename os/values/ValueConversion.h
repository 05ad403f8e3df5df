#pragma once
// Conversions of value objects to and from JSON (nlohmann ordered_json, insertion order kept)
// and property lists (os/foundation/PropertyList: XML written, XML and binary read).
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "os/foundation/PropertyList.h"
#include "os/values/Value.h"

namespace os {

// Arrays and objects nested deeper than kMaxJsonDepth (os/foundation/PropertyList.h) are refused
// by the readers below as invalid text and by the writers as values they cannot write. Every
// conversion walks a value without recursion.

// JSON null becomes the null value; numbers keep integer, real or boolean kind. A missing value
// for a document nested deeper than kMaxJsonDepth.
Ref<Object> fromJson(const nlohmann::ordered_json& json);
// Empty for what JSON cannot hold: data, errors, other objects, non-finite reals, a missing value,
// a value nested deeper than kMaxJsonDepth.
std::optional<nlohmann::ordered_json> toJson(const Object* value);
// Parses JSON text; a missing value for empty or invalid text (also text nested deeper than
// kMaxJsonDepth, where the reader stops). The second form also tells why in `error`.
Ref<Object> parseJson(std::string_view text);
Ref<Object> parseJson(std::string_view text, std::string& error);
// Compact JSON text; empty when the value is not JSON-able (as for toJson).
std::optional<std::string> serializeJson(const Object* value);

// Dates are left out (the kit's values have no date kind).
Ref<Object> fromPlist(const PlistValue& plist);
// Empty for what a property list cannot hold: the null value, errors, other objects, a value
// nested deeper than kMaxJsonDepth.
std::optional<PlistValue> toPlist(const Object* value);
// Reads an XML or binary property list; a missing value when the bytes are not one.
Ref<Object> parsePlist(const void* bytes, std::size_t size);
// The XML form; empty when the value cannot be written.
std::optional<std::string> plistXml(const Object* value);

}  // namespace os
