#pragma once
// Base64 with the standard alphabet and padding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os::crypto {

std::string base64Encode(std::string_view bytes);
// The same with CR LF after every 64 characters (none after the last line).
std::string base64EncodeLines(std::string_view bytes);
// CR and LF anywhere are skipped; anything else outside the alphabet, a length that is no
// multiple of four, or padding that is not at the end gives no result. Empty text gives no bytes.
std::optional<std::string> base64Decode(std::string_view text);

// Decodes arbitrary bytes and round-trips them through both encoders, checking the results (a
// fuzzing entry point: aborts on a broken invariant, never on input).
void fuzzBase64(const std::uint8_t* data, std::size_t size);

}  // namespace os::crypto
