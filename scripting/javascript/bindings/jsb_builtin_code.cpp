#include "scripting/javascript/bindings/jsb_builtin_code.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <js/Initialization.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <vector>

#include "os/foundation/Paths.h"
#include "scripting/javascript/bindings/jsb_checked_bytes.h"
#include "tessera/base/Log.h"

namespace jsb_builtin_code {

namespace {

// "VJSB", format version, key length, payload length, CRC-32 of key and payload (little-endian),
// then the key and the engine's encoded built-in code.
constexpr char kMagic[4] = {'V', 'J', 'S', 'B'};
constexpr uint32_t kFormatVersion = 1;
constexpr size_t kHeaderSize = 20;
constexpr const char* kFileName = "/ScriptEngine/builtin-code.bin";

struct Copy {
    std::unique_ptr<uint8_t[]> bytes;  // allocated apart, so aligned as the decoder wants
    size_t size = 0;
};

// The copies handed to the engine. The engine reads a copy in place for as long as the process
// runs (until JS_ShutDown), so none is ever freed; a new one is only made when the last one was
// refused, which happens at most a few times in a process.
std::deque<Copy>& copies() {
    static auto* list = new std::deque<Copy>();  // what it holds never moves
    return *list;
}
// The copy the next context is offered; null when none is known to hold.
const Copy* s_current = nullptr;
// Whether the file was already looked at in this process.
bool s_fileRead = false;

using jsb_checked_bytes::crcOf;
using jsb_checked_bytes::getU32;
using jsb_checked_bytes::putU32;

struct BuildIdSearch {
    uintptr_t base = 0;
    std::string hex;
};

// The GNU build id note of the loaded object at `base`, in hex.
int findBuildId(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<BuildIdSearch*>(data);
    if (info->dlpi_addr != search->base) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const auto* p = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
        const uint8_t* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, p, sizeof note);
            const uint8_t* name = p + sizeof note;
            const uint8_t* desc = name + ((note.n_namesz + 3u) & ~3u);
            const uint8_t* next = desc + ((note.n_descsz + 3u) & ~3u);
            if (next > end) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                static const char digits[] = "0123456789abcdef";
                for (uint32_t k = 0; k < note.n_descsz; ++k) {
                    search->hex += digits[desc[k] >> 4];
                    search->hex += digits[desc[k] & 15];
                }
                return 1;
            }
            p = next;
        }
    }
    return 1;
}

// The whole file, or an empty copy.
Copy readAll(const std::string& path) {
    Copy file;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return file;
    const std::streamoff size = in.tellg();
    if (size <= 0) return file;
    file.bytes.reset(new uint8_t[static_cast<size_t>(size)]);
    in.seekg(0);
    if (in.read(reinterpret_cast<char*>(file.bytes.get()), size)) file.size = static_cast<size_t>(size);
    return file;
}

// Where the payload lies when the file's bytes hold a whole copy made for `key`; false otherwise.
bool checkedPayload(const Copy& file, const std::string& key, size_t* offset, size_t* length) {
    const uint8_t* bytes = file.bytes.get();
    if (file.size < kHeaderSize || std::memcmp(bytes, kMagic, 4) != 0) return false;
    if (getU32(bytes + 4) != kFormatVersion) return false;
    const uint64_t keyLength = getU32(bytes + 8);
    const uint64_t payloadLength = getU32(bytes + 12);
    if (payloadLength == 0 || kHeaderSize + keyLength + payloadLength != file.size) return false;
    if (keyLength != key.size() || std::memcmp(bytes + kHeaderSize, key.data(), key.size()) != 0) return false;
    const uint32_t crc = crcOf(bytes + kHeaderSize, static_cast<size_t>(keyLength + payloadLength));
    if (crc != getU32(bytes + 16)) return false;
    *offset = kHeaderSize + static_cast<size_t>(keyLength);
    *length = static_cast<size_t>(payloadLength);
    return true;
}

const Copy* keep(Copy copy) {
    copies().push_back(std::move(copy));
    return &copies().back();
}

// Written through the project's atomic writer (a temporary file renamed over the old one), so no
// reader sees half a copy; a copy cut short anyway fails its check and is made again.
bool writeFile(const std::string& path, const std::string& key, const uint8_t* payload, size_t length) {
    if (length > UINT32_MAX || key.size() > UINT32_MAX) return false;
    std::vector<uint8_t> file(kHeaderSize + key.size() + length);
    uint8_t* header = file.data();
    std::memcpy(header, kMagic, 4);
    putU32(header + 4, kFormatVersion);
    putU32(header + 8, static_cast<uint32_t>(key.size()));
    putU32(header + 12, static_cast<uint32_t>(length));
    std::memcpy(header + kHeaderSize, key.data(), key.size());
    std::memcpy(header + kHeaderSize + key.size(), payload, length);
    putU32(header + 16, crcOf(header + kHeaderSize, key.size() + length));
    return os::writeFileAtomically(path, file.data(), file.size(), 0600);
}

// Called by the engine with the code it has just compiled: kept for the later contexts and
// written for the next runs. Failing to write it changes nothing for this context.
bool keepCompiled(JSContext*, JS::SelfHostedCache compiled) {
    Copy copy;
    copy.bytes.reset(new uint8_t[compiled.size()]);
    copy.size = compiled.size();
    std::memcpy(copy.bytes.get(), compiled.data(), compiled.size());
    s_current = keep(std::move(copy));
    const std::string path = file_path();
    if (!writeFile(path, engine_key(), s_current->bytes.get(), s_current->size))
        tessera::log("ScriptingCore: the engine's built-in code cannot be kept in %s", path.c_str());
    return true;
}

// The copy to offer: the one in memory, else the file's once per process.
const Copy* offer() {
    if (s_current || s_fileRead) return s_current;
    s_fileRead = true;
    Copy file = readAll(file_path());
    size_t offset = 0, length = 0;
    if (file.size == 0 || !checkedPayload(file, engine_key(), &offset, &length)) return nullptr;
    // The payload moved to the front of its buffer, whose start is aligned.
    std::memmove(file.bytes.get(), file.bytes.get() + offset, length);
    file.size = length;
    s_current = keep(std::move(file));
    return s_current;
}

}  // namespace

std::string file_path() { return os::Paths::instance().caches() + kFileName; }

std::string engine_key() {
    static const std::string key = [] {
        std::string identity;
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&JS_NewContext), &info) != 0 && info.dli_fname) {
            BuildIdSearch search;
            search.base = reinterpret_cast<uintptr_t>(info.dli_fbase);
            // dlpi_addr is the load bias; for a shared library it equals the base dladdr gives.
            dl_iterate_phdr(findBuildId, &search);
            if (!search.hex.empty()) {
                identity = "build-id " + search.hex;
            } else {
                struct stat st {};
                if (::stat(info.dli_fname, &st) == 0)
                    identity = std::string(info.dli_fname) + " " + std::to_string(st.st_size) + " " +
                               std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
            }
        }
        return identity + " / " + JS_GetImplementationVersion();
    }();
    return key;
}

bool init(JSContext* cx, bool* offeredCopy) {
    const Copy* copy = offer();
    *offeredCopy = copy != nullptr;
    JS::SelfHostedCache cache = copy ? JS::SelfHostedCache(copy->bytes.get(), copy->size) : JS::SelfHostedCache();
    if (JS::InitSelfHostedCode(cx, cache, keepCompiled)) return true;
    if (copy && s_current == copy) {
        // It checked but the engine would not have it: neither this process nor the next offers it.
        s_current = nullptr;
        std::remove(file_path().c_str());
    }
    return false;
}

void forget_in_memory() {
    s_current = nullptr;
    s_fileRead = false;
}

}  // namespace jsb_builtin_code
