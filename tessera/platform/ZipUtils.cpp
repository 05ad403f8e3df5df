/*
 * Inflates zlib, gzip and CCZ data into new[] buffers, holding each route to the size limit from
 * the settings. The memory route grows its buffer as zlib fills it, the gzip file route reads in
 * growing requests, and the container route allocates once, from the length in the header.
 * Scrambled containers are first XORed in place with a keystream. That keystream is the configured
 * block encrypted with the configured key, and it is cached behind a mutex until either setting
 * changes.
 */
#include "tessera/platform/ZipUtils.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "os/foundation/Settings.h"
#include "tessera/platform/FileUtils.h"

namespace tessera {

namespace {

const char* const kLimitSetting = "tessera.inflateLimit";
const char* const kKeySetting = "tessera.ccz.key";
const char* const kBlockSetting = "tessera.ccz.keystreamBlock";

constexpr unsigned int kKeystreamWords = 1024;

void markSecrets() {
    // Runs once however many threads arrive, and readKeyMaterial calls it before it reads either
    // setting.
    static std::once_flag once;
    std::call_once(once, [] {
        os::Settings::instance().markSecret(kKeySetting);
        os::Settings::instance().markSecret(kBlockSetting);
    });
}

// Grows a new[] buffer to `newSize`, keeping the first `keep` bytes.
unsigned char* growBuffer(unsigned char* old, std::size_t keep, std::size_t newSize) {
    // On failure the old buffer is left untouched and still belongs to the caller, which has to
    // free it. On success the old pointer is dead.
    unsigned char* grown = new (std::nothrow) unsigned char[newSize];
    if (!grown) return nullptr;
    if (keep) std::memcpy(grown, old, keep);
    delete[] old;
    return grown;
}

uint32_t readBigEndian32(const unsigned char* p) {
    // Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more would be
    // shifted into the sign bit. The bytes 00 01 00 00 give 65536.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t readBigEndian16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

bool parseHexWords(const std::string& text, uint32_t* words, std::size_t count) {
    // The exact length is required up front, which keeps the indexing below in range: 4 words need
    // 32 digits, 1024 need 8192. After a failure on a bad digit, `words` may be partly filled.
    if (text.size() != count * 8) return false;
    for (std::size_t w = 0; w < count; ++w) {
        uint32_t v = 0;
        for (std::size_t k = 0; k < 8; ++k) {
            char c = text[w * 8 + k];
            uint32_t d;
            if (c >= '0' && c <= '9') d = uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f') d = uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = uint32_t(c - 'A' + 10);
            else return false;
            v = (v << 4) | d;
        }
        words[w] = v;
    }
    return true;
}

struct KeyMaterial {
    std::array<uint32_t, 4> key{};
    std::vector<uint32_t> block;
};

// Succeeds only when both settings are present and well formed; on failure `out` may be partly
// filled and must not be used.
bool readKeyMaterial(KeyMaterial& out) {
    markSecrets();
    auto& settings = os::Settings::instance();
    auto key = settings.get(kKeySetting);
    auto block = settings.get(kBlockSetting);
    if (!key || !block || !block->is_string()) return false;
    if (key->is_string()) {
        if (!parseHexWords(key->get<std::string>(), out.key.data(), 4)) return false;
    } else if (key->is_array() && key->size() == 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& part = (*key)[i];
            if (!part.is_number_integer()) return false;
            long long v = part.get<long long>();
            // Accepts a 32-bit part written as signed or unsigned, so -1 and 4294967295 both give
            // 0xFFFFFFFF.
            if (v < INT32_MIN || v > static_cast<long long>(UINT32_MAX)) return false;
            out.key[i] = static_cast<uint32_t>(v);
        }
    } else {
        return false;
    }
    out.block.assign(kKeystreamWords, 0);
    return parseHexWords(block->get<std::string>(), out.block.data(), kKeystreamWords);
}

// XXTEA (Corrected Block TEA) encryption in place.
void xxteaEncrypt(uint32_t* v, unsigned int n, const std::array<uint32_t, 4>& key) {
    // Fewer than two words have no neighbour to mix with, and zero would break both the division
    // and v[n - 1].
    if (n < 2) return;
    const uint32_t delta = 0x9e3779b9;
    // Integer division: the 1024-word keystream gets 6 + 0 = 6 rounds.
    unsigned int rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    uint32_t y;
    // Captures by reference, so each call sees the current y, z and sum; the order of the
    // assignments below is part of the cipher.
    auto mx = [&](unsigned int p, unsigned int e) {
        return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
    };
    do {
        sum += delta;
        unsigned int e = (sum >> 2) & 3;
        unsigned int p;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            // The updated word becomes z for the next one, so a change spreads along the whole
            // block.
            z = v[p] += mx(p, e);
        }
        y = v[0];
        // The loop leaves p at n - 1, and the last word takes the first, already updated, word as
        // its right-hand neighbour.
        z = v[n - 1] += mx(p, e);
    } while (--rounds);
}

// The keystream is made once per key material and reused; a changed setting makes it again.
std::mutex g_keystreamMutex;
bool g_keystreamReady = false;
// The settings g_keystream was derived from, compared on each call to notice a change.
KeyMaterial g_keystreamSource;
std::vector<uint32_t> g_keystream;

bool currentKeystream(std::vector<uint32_t>& out) {
    KeyMaterial material;
    if (!readKeyMaterial(material)) return false;
    std::lock_guard<std::mutex> lock(g_keystreamMutex);
    if (!g_keystreamReady || material.key != g_keystreamSource.key || material.block != g_keystreamSource.block) {
        // Encryption works in place, so it runs on a copy; the unencrypted block is kept in
        // g_keystreamSource for the next comparison.
        g_keystream = material.block;
        xxteaEncrypt(g_keystream.data(), kKeystreamWords, material.key);
        g_keystreamSource = std::move(material);
        g_keystreamReady = true;
    }
    // The caller gets its own copy and can use it after the lock is released, even if another
    // thread rebuilds the cache.
    out = g_keystream;
    return true;
}

}  // namespace

std::size_t ZipUtils::inflateLimit() {
    long long v = os::Settings::instance().getInt(kLimitSetting, static_cast<long long>(kDefaultInflateLimit));
    // Zero and negative settings mean the default, so the limit cannot be switched off.
    if (v <= 0) return kDefaultInflateLimit;
    // Lengths are returned as int.
    return static_cast<std::size_t>(std::min<long long>(v, INT_MAX));
}

void ZipUtils::markSecretSettings() { markSecrets(); }

bool ZipUtils::hasDescramblingKey() {
    // Checks presence and form only; it does not build the keystream or show that the key fits a
    // given file.
    KeyMaterial material;
    return readKeyMaterial(material);
}

int ZipUtils::inflateIntoBuffer(const unsigned char* in, unsigned int length, unsigned char** out,
                                unsigned int* outLength, unsigned int outLengthHint) {
    const std::size_t limit = inflateLimit();
    // The hint is capped by the limit and raised to at least 1, because doubling could never grow
    // an empty buffer.
    std::size_t size = std::max<std::size_t>(1, std::min<std::size_t>(outLengthHint, limit));
    *out = new (std::nothrow) unsigned char[size];
    if (!*out) return Z_MEM_ERROR;

    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = length;
    stream.next_out = *out;
    stream.avail_out = static_cast<uInt>(size);
    // 15 is zlib's largest window, and adding 32 makes it detect a zlib or gzip header by itself.
    int status = inflateInit2(&stream, 15 + 32);
    if (status != Z_OK) return status;

    for (;;) {
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            *outLength = static_cast<unsigned int>(size - stream.avail_out);
            inflateEnd(&stream);
            return Z_OK;
        }
        // No preset dictionary can be supplied here, so a stream that asks for one is treated as
        // corrupt.
        if (status == Z_NEED_DICT) status = Z_DATA_ERROR;
        if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
            inflateEnd(&stream);
            return status;
        }
        if (stream.avail_out != 0) {
            // Room left but no end of stream: the input ran out, so the data is cut short.
            if (stream.avail_in == 0 || status == Z_BUF_ERROR) {
                inflateEnd(&stream);
                return Z_DATA_ERROR;
            }
            continue;
        }
        // The buffer is full: double it, up to the limit.
        if (size >= limit) {
            // Exactly at the limit, only the stream's trailer may be left: accept that, and
            // nothing more.
            unsigned char probe;
            // With a limit of 100, a 100-byte result ends here with the probe byte unused, while a
            // 101-byte result writes into it and is rejected with Z_BUF_ERROR.
            stream.next_out = &probe;
            stream.avail_out = 1;
            status = inflate(&stream, Z_NO_FLUSH);
            bool ended = status == Z_STREAM_END && stream.avail_out == 1;
            inflateEnd(&stream);
            if (!ended) return Z_BUF_ERROR;
            *outLength = static_cast<unsigned int>(size);
            return Z_OK;
        }
        // A 256 KB start grows to 512 KB, 1 MB and so on; the last step is cut to the limit, so
        // the size can reach it but not pass it.
        std::size_t grown = std::min(size * 2, limit);
        unsigned char* bigger = growBuffer(*out, size, grown);
        if (!bigger) {
            inflateEnd(&stream);
            return Z_MEM_ERROR;
        }
        *out = bigger;
        // The old buffer has been freed, so zlib must be pointed into the new one, just after the
        // bytes already written. `size` still holds the old size here and may change only after
        // both fields are set.
        stream.next_out = bigger + size;
        stream.avail_out = static_cast<uInt>(grown - size);
        size = grown;
    }
}

int ZipUtils::ccInflateMemoryWithHint(const unsigned char* in, unsigned int length, unsigned char** out,
                                      unsigned int outLengthHint) {
    unsigned int outLength = 0;
    *out = nullptr;
    int status = inflateIntoBuffer(in, length, out, &outLength, outLengthHint);
    if (status != Z_OK) {
        // inflateIntoBuffer leaves its partial buffer behind on failure, and it is released here.
        // A result of 0 with *out not null therefore means valid data that inflated to nothing.
        delete[] *out;
        *out = nullptr;
        return 0;
    }
    return static_cast<int>(outLength);
}

int ZipUtils::ccInflateMemory(const unsigned char* in, unsigned int length, unsigned char** out) {
    return ccInflateMemoryWithHint(in, length, out, 256 * 1024);
}

int ZipUtils::ccInflateGZipFile(const char* path, unsigned char** out) {
    *out = nullptr;
    if (!path) return -1;
    gzFile file = gzopen(path, "rb");
    if (!file) return -1;

    const std::size_t limit = inflateLimit();
    // One byte of room above the limit tells a file of exactly the limit from a larger one.
    std::size_t request = std::min<std::size_t>(512 * 1024, limit + 1);
    std::size_t total = 0;
    unsigned char* buffer = new (std::nothrow) unsigned char[request];
    if (!buffer) {
        gzclose(file);
        return -1;
    }
    bool failed = false;
    for (;;) {
        int n = gzread(file, buffer + total, static_cast<unsigned int>(request));
        if (n < 0) {
            failed = true;
            break;
        }
        total += static_cast<std::size_t>(n);
        // Past this test total is at most the limit, so the next request is at least 1 byte and
        // the final cast to int fits.
        if (total > limit) {
            failed = true;
            break;
        }
        if (n == 0 || static_cast<std::size_t>(n) < request) break;
        // The buffer grows by the next request and keeps what was read: 512 KB, then 1.5 MB, then
        // 3.5 MB, until the limit cuts the request down.
        request = std::min(request * 2, limit + 1 - total);
        unsigned char* bigger = growBuffer(buffer, total, total + request);
        if (!bigger) {
            failed = true;
            break;
        }
        buffer = bigger;
    }
    gzclose(file);
    if (failed) {
        delete[] buffer;
        return -1;
    }
    *out = buffer;
    return static_cast<int>(total);
}

int ZipUtils::ccInflateCCZFile(const char* name, unsigned char** out) {
    if (!name) return -1;
    unsigned long size = 0;
    unsigned char* data = FileUtils::getInstance()->getFileData(name, "rb", &size);
    if (!data || size == 0) {
        delete[] data;
        return -1;
    }
    const std::size_t kHeader = 16;
    // Usable only while `data` is still owned, that is, up to the delete[] that follows
    // uncompress.
    auto fail = [&]() {
        delete[] data;
        return -1;
    };
    // The size test comes first so that the 16 header bytes can be read. Bytes 0 to 3 are the
    // signature, 4 to 5 the compression type, 6 to 7 the version and 12 to 15 the inflated length;
    // the stream follows.
    if (size < kHeader || data[0] != 'C' || data[1] != 'C' || data[2] != 'Z') return fail();
    uint16_t compressionType = readBigEndian16(data + 4);
    uint16_t version = readBigEndian16(data + 6);
    if (data[3] == '!') {
        if (version > 2 || compressionType != 0) return fail();
    } else if (data[3] == 'p') {
        if (version != 0 || compressionType != 0) return fail();
        std::vector<uint32_t> keystream;
        // Tested here because ccDecodeEncodedPvr reports nothing and leaves the words as they are
        // when it has no keystream.
        if (!currentKeystream(keystream)) return fail();
        // Words in the file's own byte order, as the scrambling tool wrote them.
        std::size_t words = (size - 12) / 4;
        // Copying into a real word array avoids reading a byte buffer through a word pointer. Up
        // to three bytes after the last whole word stay as they are: a 31-byte file has 19 bytes
        // from offset 12, which make 4 words and 3 untouched bytes.
        std::vector<unsigned int> buf(words);
        std::memcpy(buf.data(), data + 12, words * 4);
        ccDecodeEncodedPvr(buf.data(), static_cast<int>(words));
        std::memcpy(data + 12, buf.data(), words * 4);
    } else {
        return fail();
    }

    // Must come after the descrambling, since the scrambled range starts at byte 12 and so
    // includes this length.
    uint32_t length = readBigEndian32(data + 12);
    // Checked before the allocation, so a wrong length in the header cannot ask for more memory
    // than the limit allows.
    if (length > inflateLimit()) return fail();
    unsigned char* inflated = new (std::nothrow) unsigned char[std::max<uint32_t>(length, 1)];
    if (!inflated) return fail();
    // Goes in as the room available and comes back as the number of bytes written.
    uLongf produced = length;
    int status = uncompress(inflated, &produced, data + kHeader, size - kHeader);
    delete[] data;
    // A stream shorter than the header says would leave uninitialised bytes in the result.
    if (status != Z_OK || produced != length) {
        delete[] inflated;
        *out = nullptr;
        return -1;
    }
    *out = inflated;
    return static_cast<int>(length);
}

void ZipUtils::ccDecodeEncodedPvr(unsigned int* data, int wordCount) {
    std::vector<uint32_t> keystream;
    if (!data || wordCount <= 0 || !currentKeystream(keystream)) return;
    const unsigned int n = static_cast<unsigned int>(wordCount);
    unsigned int head = std::min(n, 512u);
    // XOR with the same keystream undoes itself, so a second call restores the words.
    for (unsigned int i = 0; i < head; ++i) data[i] ^= keystream[i];
    unsigned int k = 512;
    // After the first 512 words only every 64th is changed, each with the next keystream word. For
    // 600 words these are 512 and 576, with keystream words 512 and 513. The index wraps after
    // 1023, so word 33280 uses keystream word 0.
    for (unsigned int i = 512; i < n; i += 64) {
        data[i] ^= keystream[k];
        if (++k >= kKeystreamWords) k = 0;
    }
}

}  // namespace tessera
