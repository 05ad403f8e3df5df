#pragma once
// UTF-8 into the UTF-16 units of a script string. The engine's decoder gives one unit per
// character (the bitmap-font label indexes by character); script strings carry characters beyond
// U+FFFF as surrogate pairs instead, so the host decodes with the same byte rules but pairs.
#include <string>

// `length` bytes (-1: up to the zero byte). Each character's length comes from its lead byte (one
// to six bytes); a malformed character becomes U+FFFF, as does a value beyond U+10FFFF.
std::u16string jsb_utf8_to_script_units(const char* text, int length);
