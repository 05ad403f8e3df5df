/*
 * Turns Base64 text into bytes, either into a caller's buffer or into one allocated here. Alphabet
 * characters are looked up in a table built at compile time and gathered in groups of four, and
 * each full group yields three bytes. The allocating function sizes its buffer for the worst case
 * and hands the decoding to the other one.
 */
#include "tessera/platform/base64.h"

#include <array>
#include <cstddef>

namespace tessera {

namespace {

// Value of each byte in the alphabet, -1 for bytes outside it.
constexpr std::array<signed char, 256> makeTable() {
    std::array<signed char, 256> t{};
    for (auto& v : t) v = -1;
    // The position in this string is the decoded value, so the order must not change: 'A' gives 0
    // and '/' gives 63.
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    return t;
}

constexpr std::array<signed char, 256> kTable = makeTable();

}  // namespace

int base64_decode_into(const unsigned char* in, unsigned int length, unsigned char* out,
                       unsigned int* outLength) {
    unsigned int written = 0;
    unsigned int pending[4];
    int count = 0;
    int errors = 0;
    for (unsigned int i = 0; i < length; ++i) {
        unsigned char c = in[i];
        if (c == '=') {
            if (count == 1) {
                errors = 1;
            } else if (count == 2) {
                out[written++] = static_cast<unsigned char>((pending[0] << 2) | (pending[1] >> 4));
            } else if (count == 3) {
                // Three characters carry two bytes. "TWE=" has the values 19, 22, 4, which give 77
                // and 97, the text "Ma".
                out[written++] = static_cast<unsigned char>((pending[0] << 2) | (pending[1] >> 4));
                out[written++] = static_cast<unsigned char>(((pending[1] & 0x0F) << 4) | (pending[2] >> 2));
            }
            count = 0;
            break;
        }
        int v = kTable[c];
        // Line breaks and other foreign characters don't advance count, so a group may span them.
        if (v < 0) continue;
        pending[count++] = static_cast<unsigned int>(v);
        if (count == 4) {
            out[written++] = static_cast<unsigned char>((pending[0] << 2) | (pending[1] >> 4));
            out[written++] = static_cast<unsigned char>(((pending[1] & 0x0F) << 4) | (pending[2] >> 2));
            out[written++] = static_cast<unsigned char>(((pending[2] & 0x03) << 6) | pending[3]);
            count = 0;
        }
    }
    // Without a closing "=", a trailing partial group is dropped.
    if (outLength) *outLength = written;
    return errors;
}

int base64_decode(const unsigned char* in, unsigned int length, unsigned char** out) {
    // Sized in integers: the decoded data never exceeds three bytes per four input characters.
    size_t size = static_cast<size_t>(length) * 3 / 4 + 1;
    unsigned char* buffer = new unsigned char[size];
    unsigned int written = 0;
    if (base64_decode_into(in, length, buffer, &written) != 0) {
        // Groups decoded before the error are thrown away with the buffer.
        delete[] buffer;
        *out = nullptr;
        return 0;
    }
    *out = buffer;
    return static_cast<int>(written);
}

}  // namespace tessera
