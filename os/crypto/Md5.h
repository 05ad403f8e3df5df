#pragma once
// MD5 digests written as 32 hexadecimal digits (the kit's signatures and cache file names).
#include <string>
#include <string_view>

namespace os::crypto {

enum class HexCase { Lower, Upper };

// The 16 raw digest bytes of `bytes`.
std::string md5(std::string_view bytes);
std::string md5Hex(std::string_view bytes, HexCase hexCase = HexCase::Lower);
// The digest of a text as the kit takes it: its UTF-8 bytes up to the first zero byte.
std::string md5HexOfText(std::string_view text, HexCase hexCase = HexCase::Lower);

std::string toHex(std::string_view bytes, HexCase hexCase = HexCase::Lower);

}  // namespace os::crypto
