#pragma once
// The plugin bindings' conversions between script values and the framework's values. They report
// only what the engine or a NaN reports; the calling binding reports the rest ("Error processing
// arguments") to the script, and nothing is logged. Text is UTF-8 on the native side.
#include <jsapi.h>

#include <cstdint>
#include <memory>
#include <string>

#include "plugin/protocols/PluginParam.h"
#include "scripting/javascript/bindings/js_manual_conversions.h"
#include "tessera/platform/TextEncoding.h"

namespace pluginx {

using tessera::plugin::StringMap;

// A script string's UTF-8 copy, up to its first zero character (null after an unpaired
// surrogate): the host's string holder does exactly this.
using PluginScriptString = JSStringWrapper;
using tessera::unichar_to_utf8;
using tessera::utf16_to_utf8;

// The number truncated toward zero, saturating at the 32-bit ends; NaN reports "Error processing
// arguments" (unless an exception is pending) and fails.
bool jsval_to_int(JSContext* cx, JS::HandleValue v, int32_t* out);
bool jsval_to_long(JSContext* cx, JS::HandleValue v, long* out);
// The language's string conversion as UTF-8; fails without a report.
bool jsval_to_std_string(JSContext* cx, JS::HandleValue v, std::string* out);
// The object's own string-named properties with string values; other values fail.
bool jsval_to_string_map(JSContext* cx, JS::HandleValue v, StringMap* out);
// A new map the caller owns; an object is required.
bool jsval_to_event_param_map(JSContext* cx, JS::HandleValue v, std::unique_ptr<StringMap>* out);

// The readers the bindings name per argument: all of them read a plain string map.
inline constexpr auto& jsval_to_iap_developer_info = jsval_to_string_map;
inline constexpr auto& jsval_to_ads_developer_info = jsval_to_string_map;
inline constexpr auto& jsval_to_ads_info = jsval_to_string_map;
inline constexpr auto& jsval_to_share_developer_info = jsval_to_string_map;
inline constexpr auto& jsval_to_share_info = jsval_to_string_map;
inline constexpr auto& jsval_to_social_developer_info = jsval_to_string_map;
inline constexpr auto& jsval_to_achievement_info = jsval_to_string_map;
inline constexpr auto& jsval_to_user_developer_info = jsval_to_string_map;
inline constexpr auto& jsval_to_param_string_map = jsval_to_string_map;

JS::Value int32_to_jsval(JSContext* cx, int32_t number);
// Empty text gives an empty string (never null); null when making the string failed.
JS::Value std_string_to_jsval(JSContext* cx, const std::string& text);
JS::Value c_string_to_jsval(JSContext* cx, const char* text);
// A plain object with one enumerable, permanent string property per entry; null when it could
// not be made.
JS::Value string_map_to_jsval(JSContext* cx, const StringMap& map);

// Reports the message to the calling script (JS_ReportErrorUTF8), nothing logged.
void report(JSContext* cx, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same, unless an exception is already pending.
void report_unless_pending(JSContext* cx, const char* message);

}  // namespace pluginx
