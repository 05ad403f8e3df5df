#pragma once
// What a server reply's "code" says, read the same way by every part of the kit.
//
// A verdict is a number with a whole value (an integer, or a real such as 0.0 that holds one) or a
// decimal text ("0", "-3", "10004"). A missing "code", a null, a boolean, an empty or other text, a
// fractional number, an array or an object is no verdict at all: the reply confirms nothing.
//
// The transport routes replies by their verdict (`isResultVerdict`): no verdict, 0, 1 and
// 10001-10010 reach the delegate as results (1 and 10001-10010 are business failures delivered as
// results), any other verdict is an error carrying it. What "no verdict" then means is each caller's
// decision: a success needs a verdict of 0 (`isSuccess`) unless the caller's flow names another
// code or reads a reply without one as the transport does.
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace os {
class Object;
class Dictionary;
}  // namespace os

namespace KYReplyVerdict {

using Verdict = std::optional<std::int64_t>;

// The verdict a "code" value holds (null pointer: the key is missing).
Verdict ofCode(const os::Object* code);
Verdict ofCode(const nlohmann::ordered_json& code);

// The verdict of a reply's "code" (a reply that is no dictionary or object has none).
Verdict of(const os::Dictionary* reply);
Verdict of(const nlohmann::ordered_json& reply);

// The transport's routing: which verdicts reach a request's delegate as results.
bool isResultVerdict(const Verdict& verdict);

// A confirmed success: a verdict of 0.
inline bool isSuccess(const Verdict& verdict) { return verdict && *verdict == 0; }

}  // namespace KYReplyVerdict
