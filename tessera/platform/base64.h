#pragma once
// Base64 decoding (standard alphabet). Characters outside the alphabet are skipped; an "=" ends
// the data.
namespace tessera {

// Decodes into a new buffer (new[]; the caller frees it with delete[]) and returns the decoded
// length. On malformed input (a lone character before "=") the result is 0 and *out is null.
int base64_decode(const unsigned char* in, unsigned int length, unsigned char** out);

// Decodes into `out`, which must hold length * 3 / 4 + 1 bytes; *outLength receives the number of
// bytes written. Returns the number of errors (0 or 1).
int base64_decode_into(const unsigned char* in, unsigned int length, unsigned char* out,
                       unsigned int* outLength);

}  // namespace tessera
