#pragma once
// UTF-8 and UTF-16 conversions of the labels and the script host, and Unicode white-space trimming.
// UTF-16 texts are arrays or vectors of 16-bit units. Returned arrays are allocated with new[]
// and freed by the caller with delete[].
#include <vector>

namespace tessera {

// Number of units before the terminating 0.
int utf16_length(const unsigned short* units);

// Number of characters of a UTF-8 text, each character's length taken from its lead byte.
// limit < 0: up to the first zero byte; limit > 0: the whole characters within the first `limit`
// bytes (stopping at a zero byte). A character cut by the limit or by a zero byte is not counted.
int utf8_char_count(const char* text, int limit);

// Decodes the one character at `p` (a whole character, as utf8_char_count counts them): its code
// point, or 0xFFFF when it is malformed. *length receives its length in bytes, from the lead byte.
unsigned long utf8_decode_char(const unsigned char* p, int* length);

// Decodes `length` bytes of UTF-8 (-1: up to the zero byte) into a new zero-terminated array of
// exactly one unit per character: malformed characters become 0xFFFF and values above U+FFFF keep
// their low 16 bits. *count (when given) receives the number of units before the terminator.
unsigned short* utf8_to_utf16(const char* text, int length, int* count);

// Encodes UTF-16 (`length` units, -1: up to the zero unit) into a new zero-terminated UTF-8 buffer;
// surrogate pairs become one character. Null when `units` is null or holds an unpaired surrogate
// (a high surrogate cut off at the end is left out when `unitsRead` is asked for).
// *unitsRead receives the number of units the scan consumed, *bytesWritten the length in bytes.
char* utf16_to_utf8(const unsigned short* units, int length, int* unitsRead, int* bytesWritten);

// Writes the UTF-8 form of a code point (1 to 4 bytes) and returns its length; with a null buffer
// only the length.
int unichar_to_utf8(unsigned int codePoint, char* buffer);

// The units before the terminating 0.
std::vector<unsigned short> utf16_vector_from_string(const unsigned short* units);

bool is_unicode_space(unsigned short unit);
// Removes the run of white-space units at the end.
void utf16_trim_trailing_space(std::vector<unsigned short>& units);
// Index of the last element different from `unit`; -1 when there is none.
int utf16_find_last_not(const std::vector<unsigned short>& units, unsigned short unit);

}  // namespace tessera
